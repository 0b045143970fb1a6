#include "engine/system/url.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <thread>

#include "engine/system/log.h"
#include "engine/system/trace.h"

extern char** environ;

namespace engine {

namespace {
std::function<void(const std::string&)>& opener() {
    static std::function<void(const std::string&)> f;
    return f;
}
}  // namespace

void set_url_opener(std::function<void(const std::string&)> o) { opener() = std::move(o); }

void open_url(const std::string& url) {
    trace().emit("url", {{"url", url}});
    if (opener()) opener()(url);
}

bool spawn_url_opener(const std::string& url) {
    // Only web addresses go to the opener: anything else could name a local program or file.
    if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0 && url.rfind("market://", 0) != 0) {
        report("refusing to open a non-web address: %s", url.c_str());
        return false;
    }
    pid_t pid = 0;
    const char* argv[] = {"xdg-open", url.c_str(), nullptr};
    // The address is one argument of an exec'd program, never parsed by a shell.
    int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ);
    if (rc != 0) {
        report("could not start xdg-open for %s", url.c_str());
        return false;
    }
    // A waiter of its own reaps it whenever it ends (xdg-open may outlive the press by far):
    // the frame loop never blocks, and no finished opener is left as a zombie.
    std::thread([pid] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

}  // namespace engine
