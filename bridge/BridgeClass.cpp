/*
 * Passes the game's wishes for advertisements, sharing and rating to the host class. The public
 * methods go through call_host, which resets the stored flags tied to a request before making the
 * Java call. Static initialization also hands the two video calls to the game code, which can then
 * reach them through the registered table.
 */
#include "bridge/BridgeClass.h"

#include <string>

#include "bridge/host_config.h"
#include "engine/system/java.h"
#include "engine/system/leaving.h"
#include "engine/system/store.h"
#include "game/globals.h"
#include "game/navigation.h"
#include "game/progress_keys.h"

namespace {

void put(const char* key, bool value) {
    engine::store().set_bool(key, value);
    engine::store().flush();
}

// Work of a scene being left calls no host (engine/system/leaving.h), so it records no call
// either: its status keys would wait for an answer that never comes.
void call_host(const char* method, void (*record)() = nullptr) {
    if (engine::leaving_scene_at_work()) return;
    // Recording comes before the call, so the reset cannot overwrite an answer to it.
    if (record) record();
    engine::java::call_static_void(host_config::kHostClass, method, "()V");
}

}  // namespace

void BridgeClass::requestFullScreenAd() {
    call_host("requestNewInterstitial", [] { put(progress::kFullScreenAdStatus, false); });
}

void BridgeClass::showFullScreenAd() { call_host("ShowFullScreenAd"); }

void BridgeClass::requestRewardedVideo() {
    call_host("requestNewRewardedVideo", [] {
        put(progress::kRewardedVideoAdStatus, false);
        put(progress::kIsVideoCompleted, false);
    });
}

void BridgeClass::showRewardedVideo() {
    call_host("ShowRewardedVideo", [] {
        Show_Reward_Ad = true;
        put(progress::kIsVideoClosed, false);
        put(progress::kIsVideoCompleted, false);
    });
}

void BridgeClass::shareImage() { call_host("openShare"); }

void BridgeClass::rateUs() { call_host("RateUs"); }

namespace {
constexpr game::Host_Calls kHostCalls{&BridgeClass::showRewardedVideo, &BridgeClass::requestRewardedVideo};
// The comma expression exists to run set_host_calls during static initialization; its value is
// just true.
const bool kHostCallsRegistered = (game::set_host_calls(kHostCalls), true);
}  // namespace
