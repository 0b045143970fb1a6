// The host activity's native callbacks. Their exported names follow the Java native-method
// convention for the activity's class path, fixed at build time (SAGA_JNI_PREFIX is that
// path mangled, e.g. Java_org_shaadisaga_HostActivity_). Each hands its value to the
// callback the game registered under the same name; it may run on any Java thread.
#include <jni.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/system/host.h"

#ifndef SAGA_JNI_PREFIX
#define SAGA_JNI_PREFIX Java_org_shaadisaga_HostActivity_
#endif
#define SAGA_JNI_JOIN2(a, b) a##b
#define SAGA_JNI_JOIN(a, b) SAGA_JNI_JOIN2(a, b)
#define SAGA_NATIVE(name) SAGA_JNI_JOIN(SAGA_JNI_PREFIX, name)

namespace {
void raise(const char* name, const std::string& value = "") { engine::raise_host_callback(name, value); }
const char* flag(jboolean b) { return b ? "true" : "false"; }
}  // namespace

extern "C" {

JNIEXPORT void JNICALL SAGA_NATIVE(callCheckFullScreenAdStatus)(JNIEnv*, jclass) {
    raise("callCheckFullScreenAdStatus");
}

JNIEXPORT void JNICALL SAGA_NATIVE(callCheckRewardedVideoAdStatus)(JNIEnv*, jclass) {
    raise("callCheckRewardedVideoAdStatus");
}

JNIEXPORT void JNICALL SAGA_NATIVE(callSetRewardedVideoClosed)(JNIEnv*, jclass, jboolean closed) {
    raise("callSetRewardedVideoClosed", flag(closed));
}

JNIEXPORT void JNICALL SAGA_NATIVE(callSetRewardedVideoCompleted)(JNIEnv*, jclass, jboolean completed) {
    raise("callSetRewardedVideoCompleted", flag(completed));
}

JNIEXPORT void JNICALL SAGA_NATIVE(callScaleMyView)(JNIEnv*, jclass, jfloat ratio) {
    char buf[32];
    // A float prints back exactly with 9 significant digits.
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(ratio));
    raise("callScaleMyView", std::isfinite(ratio) ? buf : "nan");
}

JNIEXPORT void JNICALL SAGA_NATIVE(callSetAppType)(JNIEnv*, jclass, jint type) {
    raise("callSetAppType", std::to_string(type));
}

JNIEXPORT void JNICALL SAGA_NATIVE(callBackOnKeyBack)(JNIEnv*, jclass) { raise("callBackOnKeyBack"); }

}  // extern "C"
