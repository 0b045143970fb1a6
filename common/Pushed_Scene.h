// Scenes a level pushes over its own scene for a while (the dot connect over the date, the
// ritual close-ups over the mandap). Each pops itself once when done; the covered scene then
// carries on where it was paused.
#pragma once

#include "engine/core/director.h"

namespace Pushed_Scene {

// Pushes `scene` over the scene `layer` is shown in, when that scene is still the one in
// front; a leave already under way (the back key, a panel button) owns the scene change and
// the push is dropped. True when pushed.
bool Push_Over(const engine::Node* layer, engine::Scene* scene, engine::TransitionKind kind, float seconds);

// Pops the scene `layer` is shown in, the first time only (`popped` remembers it), and not
// while a leave is under way: popping as well would pop the scene that leave already dropped.
// True when popped.
bool Pop_Once(const engine::Node* layer, bool& popped);

}  // namespace Pushed_Scene
