#include "engine/backend/headless/stop_request.h"

#include <csignal>
#include <initializer_list>

namespace engine {

namespace {
// The handler only raises this flag; everything else happens on the main thread.
volatile std::sig_atomic_t g_stop_signal = 0;
extern "C" void request_stop(int sig) { g_stop_signal = sig; }
}  // namespace

void catch_stop_requests() {
    struct sigaction sa {};
    sa.sa_handler = request_stop;
    sigemptyset(&sa.sa_mask);
    // A save interrupted half way would only be retried: let the calls resume instead.
    sa.sa_flags = SA_RESTART;
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        // A signal the parent chose to ignore stays ignored (nohup, a background job's ^C).
        struct sigaction was {};
        if (sigaction(sig, nullptr, &was) == 0 && was.sa_handler == SIG_IGN) continue;
        sigaction(sig, &sa, nullptr);
    }
}

int stop_request() { return g_stop_signal; }

const char* signal_name(int sig) {
    switch (sig) {
        case SIGTERM: return "TERM";
        case SIGINT: return "INT";
        case SIGHUP: return "HUP";
        default: return "a signal";
    }
}

}  // namespace engine
