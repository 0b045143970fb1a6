/*
 * Locates data folders by asking Linux's /proc for the running program's path and trying places
 * relative to it.
 */
#include "engine/system/data_dirs.h"

#include <climits>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

std::string executable_dir() {
    char buf[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return "";
    // readlink writes no terminating zero, so the length must come from its result.
    std::string path(buf, std::size_t(n));
    const auto slash = path.rfind('/');
    // For a program directly under the root, the slash itself is kept, giving "/" rather than an
    // empty string.
    return slash == std::string::npos ? "" : path.substr(0, slash == 0 ? 1 : slash);
}

std::string find_data_dir(const std::string& name) {
    const std::string exe = executable_dir();
    if (exe.empty()) return name;
    const std::string candidates[] = {exe + "/" + name, exe + "/../" + name, exe + "/../share/shaadi-saga/" + name};
    for (const auto& c : candidates) {
        struct stat st {};
        if (::stat(c.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return c;
    }
    return candidates[0];
}

}  // namespace engine
