// The executable's main loop: parses the command line, then runs the game headless or in
// the desktop window.
#pragma once

#include "engine/backend/headless/session.h"

namespace engine {

int run_main(int argc, char** argv, Session::AppFactory factory);

}  // namespace engine
