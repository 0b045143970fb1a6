// Calling static Java methods of the host activity.
//
// With a JavaVM (a phone, or a desktop JVM that loaded the native library) the JNI backend
// installs itself as the VM caller and calls are real JNI. Without one, a fallback host
// registered by the game (a simulated host on desktop) answers the same method names.
// Every call is traced as "host_call" {class, method, signature, via}. A call that finds no
// class or method does nothing and reports false; it never throws and never leaves a Java
// exception pending. Work of a scene being left calls nothing (engine/system/leaving.h) and
// reports false.
#pragma once

#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace engine::java {

using Arg = std::variant<bool, int, float, std::string>;
using Caller = std::function<bool(const std::string& class_path, const std::string& method,
                                  const std::string& signature, const std::vector<Arg>& args)>;

// The backend's real JNI caller; an empty function removes it.
void set_vm_caller(Caller c);
bool has_vm();
// The host that answers when there is no JavaVM; an empty function removes it.
void set_fallback_host(Caller c);
bool has_fallback_host();

bool call_static_void_args(const std::string& class_path, const std::string& method,
                           const std::string& signature, const std::vector<Arg>& args);

template <class... A>
bool call_static_void(const std::string& class_path, const std::string& method, const std::string& signature,
                      A&&... args) {
    return call_static_void_args(class_path, method, signature, std::vector<Arg>{Arg(std::forward<A>(args))...});
}

}  // namespace engine::java
