// The desktop window: SDL2 video, input and SDL_mixer audio around a session.
#pragma once

#include "engine/backend/headless/session.h"

namespace engine {

// Runs the session in a window until it is done; returns the exit status.
int run_window(Session& session);

}  // namespace engine
