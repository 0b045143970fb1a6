/*
 * Keeps a table of callbacks by name behind one mutex, so registering, raising and listing may
 * happen on different threads.
 */
#include "engine/system/host.h"

#include <map>
#include <mutex>

namespace engine {

namespace {
std::mutex g_mutex;
std::map<std::string, HostCallback>& table() {
    static std::map<std::string, HostCallback> t;
    return t;
}
}  // namespace

void register_host_callback(const std::string& name, HostCallback fn) {
    std::lock_guard<std::mutex> lock(g_mutex);
    // A second registration under the same name replaces the first.
    table()[name] = std::move(fn);
}

bool raise_host_callback(const std::string& name, const std::string& value) {
    // Copied out and called after the lock is released: a callback may register or raise others,
    // which would deadlock on this non-recursive mutex.
    HostCallback fn;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        auto it = table().find(name);
        if (it == table().end()) return false;
        fn = it->second;
    }
    fn(value);
    return true;
}

std::vector<std::string> host_callback_names() {
    std::lock_guard<std::mutex> lock(g_mutex);
    std::vector<std::string> out;
    for (auto& [k, v] : table()) out.push_back(k);
    return out;
}

void clear_host_callbacks() {
    std::lock_guard<std::mutex> lock(g_mutex);
    table().clear();
}

}  // namespace engine
