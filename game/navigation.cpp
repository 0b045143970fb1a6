#include "game/navigation.h"

#include <cstdio>
#include <cstdlib>

namespace game {

namespace {

// Set from other files' static initialisers: constant-initialised, so always null before them.
constinit const Navigation* g_navigation = nullptr;
constinit const Host_Calls* g_host_calls = nullptr;

[[noreturn]] void missing(const char* what) {
    std::fprintf(stderr, "internal error: no %s registered\n", what);
    std::abort();
}

}  // namespace

void set_navigation(const Navigation& n) { g_navigation = &n; }
void set_host_calls(const Host_Calls& h) { g_host_calls = &h; }

const Navigation& navigation() {
    if (!g_navigation) missing("navigation");
    return *g_navigation;
}

const Host_Calls& host_calls() {
    if (!g_host_calls) missing("host calls");
    return *g_host_calls;
}

}  // namespace game
