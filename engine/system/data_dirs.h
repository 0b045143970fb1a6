// Where the game's own data (the asset pack, the level scripts) lives. It is found from the
// executable's place, never from a path compiled in, so a build, an installed copy and a copy
// moved to another folder all find theirs.
#pragma once

#include <string>

namespace engine {

// The folder holding the running executable ("" when the system cannot tell).
std::string executable_dir();

// The first existing folder of: <exe dir>/NAME (a build: the pack beside the game),
// <exe dir>/../NAME (test and benchmark programs one folder down in a build) and
// <exe dir>/../share/shaadi-saga/NAME (installed). When none exists, the first of them, so
// that a message names where it was looked for.
std::string find_data_dir(const std::string& name);

}  // namespace engine
