#include "bridge/BridgeClass.h"

#include <string>

#include "bridge/host_config.h"
#include "engine/system/java.h"
#include "engine/system/store.h"
#include "game/globals.h"
#include "game/navigation.h"
#include "game/progress_keys.h"

namespace {

void put(const char* key, bool value) {
    engine::store().set_bool(key, value);
    engine::store().flush();
}

void call_host(const char* method) { engine::java::call_static_void(host_config::kHostClass, method, "()V"); }

}  // namespace

void BridgeClass::requestFullScreenAd() {
    put(progress::kFullScreenAdStatus, false);
    call_host("requestNewInterstitial");
}

void BridgeClass::showFullScreenAd() { call_host("ShowFullScreenAd"); }

void BridgeClass::requestRewardedVideo() {
    put(progress::kRewardedVideoAdStatus, false);
    put(progress::kIsVideoCompleted, false);
    call_host("requestNewRewardedVideo");
}

void BridgeClass::showRewardedVideo() {
    Show_Reward_Ad = true;
    put(progress::kIsVideoClosed, false);
    put(progress::kIsVideoCompleted, false);
    call_host("ShowRewardedVideo");
}

void BridgeClass::shareImage() { call_host("openShare"); }

void BridgeClass::rateUs() { call_host("RateUs"); }

namespace {
constexpr game::Host_Calls kHostCalls{&BridgeClass::showRewardedVideo, &BridgeClass::requestRewardedVideo};
const bool kHostCallsRegistered = (game::set_host_calls(kHostCalls), true);
}  // namespace
