/*
 * Makes static void Java calls on behalf of the engine. JNI_OnLoad keeps the VM and the host
 * class, then registers call_static_void with engine::java. Each call borrows an environment for
 * its thread, resolves the class and method, converts the arguments and reports whether Java ran
 * without an exception. Whatever a call acquires, it gives back before returning: local references
 * first, then the thread attachment.
 */
#include "engine/backend/jni/jni_host.h"

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "engine/system/java.h"

#ifndef SAGA_HOST_CLASS
#define SAGA_HOST_CLASS "org/shaadisaga/HostActivity"
#endif

namespace engine::jni {

namespace {

std::atomic<JavaVM*> g_vm{nullptr};
// The host class found while loading: later calls from native threads cannot see the app's
// classes through FindClass on a phone (it uses the system class loader there).
std::mutex g_class_mutex;
jclass g_host_class = nullptr;

// Holds a class for one call. The cached host class is a shared global reference and is only
// borrowed; a class found here is a local reference the destructor deletes. If the lookup fails,
// cls stays null with the exception cleared.
struct ClassRef {
    JNIEnv* env;
    jclass cls = nullptr;
    bool local = false;
    ClassRef(JNIEnv* e, const std::string& path) : env(e) {
        {
            std::lock_guard<std::mutex> lock(g_class_mutex);
            if (g_host_class && path == SAGA_HOST_CLASS) cls = g_host_class;
        }
        if (!cls) {
            cls = env->FindClass(path.c_str());
            local = cls != nullptr;
            if (!cls) clear_exception(env);
        }
    }
    ~ClassRef() {
        if (local) env->DeleteLocalRef(cls);
    }
};

// The case numbers follow the order of java::Arg's alternatives: bool, int, float, string. On
// failure, locals still holds the strings made so far, so the caller must release them either way.
bool to_jvalues(const std::vector<java::Arg>& args, JNIEnv* env, std::vector<jvalue>& out,
                std::vector<jobject>& locals) {
    for (const auto& a : args) {
        jvalue v{};
        switch (a.index()) {
            case 0: v.z = std::get<bool>(a) ? JNI_TRUE : JNI_FALSE; break;
            case 1: v.i = std::get<int>(a); break;
            case 2: v.f = std::get<float>(a); break;
            case 3: {
                jstring s = env->NewStringUTF(std::get<std::string>(a).c_str());
                if (!s) {
                    clear_exception(env);
                    return false;
                }
                locals.push_back(s);
                v.l = s;
                break;
            }
        }
        out.push_back(v);
    }
    return true;
}

bool call_static_void(const std::string& class_path, const std::string& method, const std::string& signature,
                      const std::vector<java::Arg>& args) {
    bool attached = false;
    JNIEnv* env = env_for_this_thread(attached);
    if (!env) return false;
    bool ok = false;
    {
        // This scope ends before the detach below, because the ClassRef destructor still needs a
        // valid env.
        ClassRef cls(env, class_path);
        if (cls.cls) {
            jmethodID id = env->GetStaticMethodID(cls.cls, method.c_str(), signature.c_str());
            if (!id) {
                clear_exception(env);  // NoSuchMethodError: the host lacks the method
            } else {
                std::vector<jvalue> values;
                std::vector<jobject> locals;
                if (to_jvalues(args, env, values, locals)) {
                    env->CallStaticVoidMethodA(cls.cls, id, values.empty() ? nullptr : values.data());
                    // An exception thrown by the Java method counts as a failed call. It is
                    // cleared because few JNI functions may run while one is pending.
                    ok = !clear_exception(env);
                }
                // A native thread that stays attached has no return to Java that would free these,
                // so they would pile up.
                for (jobject o : locals) env->DeleteLocalRef(o);
            }
        }
    }
    // Detaches only what this call attached; a thread that was already attached keeps its
    // environment for its other users.
    if (attached) g_vm.load()->DetachCurrentThread();
    return ok;
}

}  // namespace

JavaVM* vm() { return g_vm.load(); }

JNIEnv* env_for_this_thread(bool& attached) {
    attached = false;
    JavaVM* v = g_vm.load();
    if (!v) return nullptr;
    void* env = nullptr;
    const jint rc = v->GetEnv(&env, JNI_VERSION_1_6);
    if (rc == JNI_OK) return static_cast<JNIEnv*>(env);
    if (rc != JNI_EDETACHED) return nullptr;
    if (v->AttachCurrentThread(&env, nullptr) != JNI_OK) return nullptr;
    attached = true;
    return static_cast<JNIEnv*>(env);
}

bool clear_exception(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}

}  // namespace engine::jni

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    void* raw = nullptr;
    if (vm->GetEnv(&raw, JNI_VERSION_1_6) != JNI_OK) return JNI_ERR;
    auto* env = static_cast<JNIEnv*>(raw);
    engine::jni::g_vm.store(vm);
    if (jclass cls = env->FindClass(SAGA_HOST_CLASS)) {
        std::lock_guard<std::mutex> lock(engine::jni::g_class_mutex);
        // The local reference dies when JNI_OnLoad returns, so only a global one can be kept for
        // later calls and other threads.
        engine::jni::g_host_class = static_cast<jclass>(env->NewGlobalRef(cls));
        env->DeleteLocalRef(cls);
    } else {
        engine::jni::clear_exception(env);  // the host class may load later; calls look it up then
    }
    // Registered last, once the VM that call_static_void depends on is stored.
    engine::java::set_vm_caller(&engine::jni::call_static_void);
    return JNI_VERSION_1_6;
}

extern "C" JNIEXPORT void JNICALL JNI_OnUnload(JavaVM* vm, void*) {
    // Unregistered first, mirroring the load order, before the class and VM are dropped.
    engine::java::set_vm_caller(nullptr);
    void* raw = nullptr;
    if (vm->GetEnv(&raw, JNI_VERSION_1_6) == JNI_OK) {
        std::lock_guard<std::mutex> lock(engine::jni::g_class_mutex);
        if (engine::jni::g_host_class) static_cast<JNIEnv*>(raw)->DeleteGlobalRef(engine::jni::g_host_class);
        engine::jni::g_host_class = nullptr;
    }
    engine::jni::g_vm.store(nullptr);
}
