/*
 * Routes static Java calls to whichever of two installed callers is present, the VM's first and
 * the fallback host's second. One mutex guards both slots, and each call is traced with the route
 * it took.
 */
#include "engine/system/java.h"

#include <mutex>

#include "engine/system/leaving.h"
#include "engine/system/trace.h"

namespace engine::java {

namespace {
// Installed once from JNI_OnLoad (any thread) and read on the main thread.
std::mutex g_mutex;
// Being a function-local static, the slot is constructed on first use, however early a caller is
// installed.
Caller& vm() {
    static Caller c;
    return c;
}
Caller& fallback() {
    static Caller c;
    return c;
}
}  // namespace

void set_vm_caller(Caller c) {
    std::lock_guard<std::mutex> lock(g_mutex);
    vm() = std::move(c);
}

bool has_vm() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return static_cast<bool>(vm());
}

void set_fallback_host(Caller c) {
    std::lock_guard<std::mutex> lock(g_mutex);
    fallback() = std::move(c);
}

bool has_fallback_host() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return static_cast<bool>(fallback());
}

bool call_static_void_args(const std::string& class_path, const std::string& method, const std::string& signature,
                           const std::vector<Arg>& args) {
    if (leaving_scene_at_work()) return false;
    Caller c;
    const char* via = "none";
    {
        // The caller is copied under the lock and run after its release, so it may itself install
        // or query callers without deadlocking on this non-recursive mutex.
        std::lock_guard<std::mutex> lock(g_mutex);
        if (vm()) {
            c = vm();
            via = "jvm";
        } else if (fallback()) {
            c = fallback();
            via = "fallback";
        }
    }
    trace().emit("host_call", {{"class", class_path}, {"method", method}, {"signature", signature}, {"via", via}});
    return c ? c(class_path, method, signature, args) : false;
}

}  // namespace engine::java
