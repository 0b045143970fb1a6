#include "engine/backend/sdl/window.h"

#include <cstdio>

namespace engine {

int run_window(Session& session) {
    std::fprintf(stderr, "the desktop window is not available in this build; use --headless\n");
    return 2;
}

}  // namespace engine
