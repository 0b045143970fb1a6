// Test-only native entry points (org.shaadisaga.TestShim) beside the game's native library:
// boot the game inside the JVM, drive its main loop and each bridge call, read its state.
#include <jni.h>

#include <map>
#include <memory>
#include <string>

#include "app/AppDelegate.h"
#include "game/globals.h"
#include "bridge/BridgeClass.h"
#include "bridge/host_config.h"
#include "engine/backend/headless/session.h"
#include "engine/core/director.h"
#include "engine/system/java.h"
#include "engine/system/log.h"
#include "engine/system/store.h"
#include "engine/system/trace.h"

namespace {

// Empty until boot fills it and again after shutdown. Booting twice in a row replaces the
// delegate, the new one being built before the old one is destroyed.
std::unique_ptr<AppDelegate> g_app;

// A null string, or one the JVM cannot hand over, becomes the empty string. The characters are
// copied first because the pointer is no longer valid once released.
std::string to_string(JNIEnv* env, jstring s) {
    if (!s) return {};
    const char* chars = env->GetStringUTFChars(s, nullptr);
    if (!chars) return {};
    std::string out(chars);
    env->ReleaseStringUTFChars(s, chars);
    return out;
}

}  // namespace

#define SHIM(name) Java_org_shaadisaga_TestShim_##name

extern "C" {

JNIEXPORT jboolean JNICALL SHIM(boot)(JNIEnv* env, jclass, jstring store_path) {
    // Native statics outlive a single test in the JVM, so both resets come before the store is
    // opened and the delegate is built.
    engine::reset_engine_state();
    engine::set_log_quiet(true);
    reset_globals();
    engine::store().open(to_string(env, store_path));
    g_app = std::make_unique<AppDelegate>();
    return g_app->did_finish_launching() && engine::java::has_vm() ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL SHIM(tick)(JNIEnv*, jclass, jint frames) {
    // Game time moves in fixed steps whatever the real clock says: 60 frames make about one
    // second. Zero or a negative count does nothing.
    for (jint i = 0; i < frames; ++i) engine::director().tick(1.0f / 60.0f);
}

JNIEXPORT jboolean JNICALL SHIM(callBridge)(JNIEnv* env, jclass, jstring name) {
    static const std::map<std::string, void (*)()> calls = {
        {"requestFullScreenAd", &BridgeClass::requestFullScreenAd},
        {"showFullScreenAd", &BridgeClass::showFullScreenAd},
        {"requestRewardedVideo", &BridgeClass::requestRewardedVideo},
        {"showRewardedVideo", &BridgeClass::showRewardedVideo},
        {"shareImage", &BridgeClass::shareImage},
        {"rateUs", &BridgeClass::rateUs},
    };
    // The name must match a key exactly, case included; a null name is looked up as the empty
    // string and finds nothing. True means only that the call was made.
    auto it = calls.find(to_string(env, name));
    if (it == calls.end()) return JNI_FALSE;
    it->second();
    return JNI_TRUE;
}

JNIEXPORT jboolean JNICALL SHIM(callMissing)(JNIEnv* env, jclass) {
    // All three calls run before the results are joined, so one failing does not skip the others.
    // The exception check matters because an exception left pending would be thrown in the Java
    // caller on return.
    const bool missing_method = !engine::java::call_static_void(host_config::kHostClass, "noSuchMethod", "()V");
    const bool missing_class = !engine::java::call_static_void("org/shaadisaga/NoSuchClass", "RateUs", "()V");
    const bool wrong_signature = !engine::java::call_static_void(host_config::kHostClass, "RateUs", "(I)V", 1);
    return missing_method && missing_class && wrong_signature && !env->ExceptionCheck() ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jboolean JNICALL SHIM(completeAd)(JNIEnv*, jclass) { return Complete_Ad ? JNI_TRUE : JNI_FALSE; }

JNIEXPORT jboolean JNICALL SHIM(showRewardAd)(JNIEnv*, jclass) { return Show_Reward_Ad ? JNI_TRUE : JNI_FALSE; }

JNIEXPORT jstring JNICALL SHIM(storeValue)(JNIEnv* env, jclass, jstring key) {
    const std::string k = to_string(env, key);
    // Asking has() first tells a missing key from one stored with an empty value.
    const std::string v = engine::store().has(k) ? engine::store().get_string(k) : "<absent>";
    return env->NewStringUTF(v.c_str());
}

JNIEXPORT jint JNICALL SHIM(hostCallbackCount)(JNIEnv* env, jclass, jstring name) {
    const std::string n = to_string(env, name);
    jint count = 0;
    for (auto& e : engine::trace().of_type("host_callback"))
        if (e.get("name") == n) ++count;
    return count;
}

JNIEXPORT jboolean JNICALL SHIM(ended)(JNIEnv*, jclass) { return engine::director().ended() ? JNI_TRUE : JNI_FALSE; }

JNIEXPORT jint JNICALL SHIM(exitStatus)(JNIEnv*, jclass) { return engine::director().exit_status(); }

JNIEXPORT jstring JNICALL SHIM(sceneName)(JNIEnv* env, jclass) {
    return env->NewStringUTF(engine::scene_class_name(engine::director().running_scene()).c_str());
}

JNIEXPORT void JNICALL SHIM(shutdown)(JNIEnv*, jclass) {
    // The delegate goes first, so its destructor still runs against the engine state it used.
    g_app.reset();
    engine::reset_engine_state();
}

}  // extern "C"
