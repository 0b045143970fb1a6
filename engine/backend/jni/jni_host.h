// The JNI side of the Java-call facility: the JavaVM the native library was loaded into.
#pragma once

#include <jni.h>

namespace engine::jni {

// The VM stored by JNI_OnLoad, or nullptr.
JavaVM* vm();
// The calling thread's environment, attaching the thread if needed; nullptr without a VM.
// `attached` says whether this call attached it (the caller then detaches it).
JNIEnv* env_for_this_thread(bool& attached);
// Clears a pending Java exception; true if there was one.
bool clear_exception(JNIEnv* env);

}  // namespace engine::jni
