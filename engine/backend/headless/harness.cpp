/*
 * Resets the shared engine state, opens a store file and then drives the game through the director
 * with fixed ticks, touches and the back key. Design positions go through design_to_view and end
 * in the same three view calls, which hand them to the dispatcher as touch 0. The director and the
 * store are shared by the whole process, so two harnesses must not live at the same time.
 */
#include "engine/backend/headless/harness.h"

#include <unistd.h>

#include <cmath>
#include <cstdlib>

#include "engine/backend/headless/session.h"
#include "engine/system/log.h"
#include "engine/system/store.h"

namespace engine {

Harness::Harness(std::string store_path) : store_path_(std::move(store_path)) {
    reset_engine_state();
    set_log_quiet(true);
    if (store_path_.empty()) {
        char tmpl[] = "/tmp/saga-store-XXXXXX";
        int fd = ::mkstemp(tmpl);
        if (fd >= 0) ::close(fd);
        ::unlink(tmpl);
        store_path_ = tmpl;
        own_store_ = true;
    }
    store().open(store_path_);
    // A test's store lives in a temporary file for one test: syncing every save to the disk
    // (about 170 at each launch) would only slow the tests down.
    store().set_syncing(false);
}

Harness::~Harness() {
    reset_engine_state();
    // A store whose path the caller gave stays on disk, so a later harness can open it again.
    if (own_store_)
        for (const char* suffix : {"", ".old", ".tmp", ".old.tmp", ".damaged", ".lock"}) ::unlink((store_path_ + suffix).c_str());
}

void Harness::tick(int frames) {
    for (int i = 0; i < frames; ++i) director().tick(kFrame);
}

void Harness::advance(double seconds) {
    // Rounds up to whole frames: 0.51 s is 30.6 and gives 31. The small subtraction keeps a
    // product that lands a rounding error above a whole number from costing an extra frame.
    int frames = static_cast<int>(std::ceil(seconds * 60.0 - 1e-6));
    tick(std::max(frames, 0));
}

void Harness::down(float x, float y) { down_view(design_to_view({x, y})); }
void Harness::move(float x, float y) { move_view(design_to_view({x, y})); }
void Harness::up(float x, float y) { up_view(design_to_view({x, y})); }
void Harness::down_view(Vec2 p) { director().dispatcher().touch_began(0, p); }
void Harness::move_view(Vec2 p) { director().dispatcher().touch_moved(0, p); }
void Harness::up_view(Vec2 p) { director().dispatcher().touch_ended(0, p); }

void Harness::tap(float x, float y) {
    down(x, y);
    tick();
    up(x, y);
    tick();
}

void Harness::drag(float x1, float y1, float x2, float y2, double seconds) {
    down(x1, y1);
    // A drag of 0.25 s takes 15 frames; the minimum of one keeps the division below valid for a
    // drag of 0 s.
    const int frames = std::max(1, static_cast<int>(std::lround(seconds * 60)));
    for (int i = 1; i <= frames; ++i) {
        tick();
        const float t = float(i) / float(frames);
        move(x1 + (x2 - x1) * t, y1 + (y2 - y1) * t);
    }
    // The last move, at t = 1, has already reached the end point, and the lift follows it with no
    // tick between them.
    up(x2, y2);
    tick();
}

// Press and release arrive together and no frame is run here; the caller ticks when the game has
// to advance.
void Harness::back() {
    director().dispatcher().key_pressed(KeyCode::back);
    director().dispatcher().key_released(KeyCode::back);
}

}  // namespace engine
