// Scenes a level pushes over its own scene for a while (the dot connect over the date, the
// ritual close-ups over the mandap). The level pushes them with director().push_scene; each
// pops itself once when done; the covered scene then carries on where it was paused.
#pragma once

#include "engine/core/director.h"

namespace Pushed_Scene {

// Pops the running scene, the first time only (`popped` remembers it). A scene being left
// (the back key, a panel button) pops nothing: the director refuses its scene changes.
// True when popped.
bool Pop_Once(bool& popped);

}  // namespace Pushed_Scene
