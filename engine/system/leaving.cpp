#include "engine/system/leaving.h"

#include <atomic>

namespace engine {

namespace {
// Set on the main thread only; atomic because a host thread may ask.
std::atomic<bool> g_leaving{false};
}  // namespace

bool leaving_scene_at_work() { return g_leaving.load(std::memory_order_relaxed); }
void set_leaving_scene_at_work(bool on) { g_leaving.store(on, std::memory_order_relaxed); }

}  // namespace engine
