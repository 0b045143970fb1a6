#include "bridge/Host_Callbacks.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <mutex>

#include "game/globals.h"
#include "game/progress_keys.h"
#include "engine/core/director.h"
#include "engine/system/host.h"
#include "engine/system/log.h"
#include "engine/system/store.h"
#include "engine/system/trace.h"

namespace host_callbacks {

namespace {

// The store and the trace belong to the main thread: everything but the atomic flag goes
// through the director's queue. A callback raised again before the main thread ran it only
// updates the waiting one (latest value, one more raise counted), so a flood from the host
// costs one run and one store write a frame, and the queue cannot grow with it.
struct Waiting {
    std::string value;
    std::function<void()> effect;
    int raises = 0;
};
std::mutex g_waiting_mutex;
std::map<std::string, Waiting> g_waiting;

void run_waiting(const char* name) {
    Waiting w;
    {
        std::lock_guard<std::mutex> lock(g_waiting_mutex);
        auto it = g_waiting.find(name);
        if (it == g_waiting.end()) return;  // already run by an earlier wake-up
        w = std::move(it->second);
        g_waiting.erase(it);
    }
    if (w.raises > 1)
        engine::trace().emit("host_callback", {{"name", name}, {"value", w.value}, {"count", w.raises}});
    else
        engine::trace().emit("host_callback", {{"name", name}, {"value", w.value}});
    if (w.effect) w.effect();
}

void on_main(const char* name, std::string value, std::function<void()> effect) {
    std::lock_guard<std::mutex> lock(g_waiting_mutex);
    Waiting& w = g_waiting[name];
    w.value = std::move(value);
    w.effect = std::move(effect);
    ++w.raises;
    engine::director().post_latest(name, [name] { run_waiting(name); });
}

std::function<void()> put(const char* key, bool value) {
    return [key, value] {
        engine::store().set_bool(key, value);
        engine::store().flush();
    };
}

const char* flag_text(bool b) { return b ? "true" : "false"; }

}  // namespace

bool parse_flag(const std::string& v) { return v == "true" || v == "1" || v == "yes"; }

void callCheckFullScreenAdStatus() {
    on_main("callCheckFullScreenAdStatus", "", put(progress::kFullScreenAdStatus, true));
}

void callCheckRewardedVideoAdStatus() {
    on_main("callCheckRewardedVideoAdStatus", "", put(progress::kRewardedVideoAdStatus, true));
}

void callSetRewardedVideoClosed(bool closed) {
    on_main("callSetRewardedVideoClosed", flag_text(closed), closed ? put(progress::kIsVideoClosed, true) : nullptr);
}

void callSetRewardedVideoCompleted(bool completed) {
    if (completed) Complete_Ad = true;
    on_main("callSetRewardedVideoCompleted", flag_text(completed),
            completed ? put(progress::kIsVideoCompleted, true) : nullptr);
}

void callScaleMyView(float ratio) {
    on_main("callScaleMyView", std::to_string(ratio), [ratio] {
        engine::store().set_float(progress::kAdScaleRatio, ratio);
        engine::store().flush();
    });
}

void callSetAppType(const std::string& type) { on_main("callSetAppType", type, nullptr); }

void callBackOnKeyBack() {
    on_main("callBackOnKeyBack", "", [] { engine::director().end(0); });
}

void register_all() {
    using engine::register_host_callback;
    register_host_callback("callCheckFullScreenAdStatus", [](const std::string&) { callCheckFullScreenAdStatus(); });
    register_host_callback("callCheckRewardedVideoAdStatus",
                           [](const std::string&) { callCheckRewardedVideoAdStatus(); });
    register_host_callback("callSetRewardedVideoClosed",
                           [](const std::string& v) { callSetRewardedVideoClosed(parse_flag(v)); });
    register_host_callback("callSetRewardedVideoCompleted",
                           [](const std::string& v) { callSetRewardedVideoCompleted(parse_flag(v)); });
    register_host_callback("callScaleMyView", [](const std::string& v) {
        errno = 0;
        char* end = nullptr;
        const float f = std::strtof(v.c_str(), &end);
        // A ratio that is not a finite number would poison the store: the callback is dropped.
        if (v.empty() || *end || errno || !std::isfinite(f)) {
            engine::director().post_latest("callScaleMyView: ignored", [v] {
                engine::log("callScaleMyView: ignoring ratio '%s'", v.c_str());
            });
            return;
        }
        callScaleMyView(f);
    });
    register_host_callback("callSetAppType", [](const std::string& v) { callSetAppType(v); });
    register_host_callback("callBackOnKeyBack", [](const std::string&) { callBackOnKeyBack(); });
}

}  // namespace host_callbacks
