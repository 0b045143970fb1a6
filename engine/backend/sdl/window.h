// The desktop window: SDL2 video, input and SDL_mixer audio around a session.
#pragma once

#include "engine/backend/headless/session.h"

namespace engine {

// Boots the session and runs it in a window until it is done or the window is closed;
// returns the exit status.
int run_window(Session& session);

}  // namespace engine
