// What the window shows outside a screen's squashed layer: the screen's own surround picture
// (its backdrop carried on to the window's top and bottom edges), drawn unsquashed over the
// whole window behind everything else the layer holds, so nothing the screen places near
// its edges falls into an empty band.
#pragma once

#include <string>

#include "engine/core/node.h"
#include "engine/render/sprite.h"

// Adds `image` to `layer` (a screen squashed by Activity_Scene::kSquash, or about to be) as
// its surround and returns it. The sprite cancels the squash and fills the window.
engine::Sprite* Add_Surround(engine::Node* layer, const std::string& image);

// Shows `image` in a surround made by Add_Surround (a screen whose backdrop changes).
void Set_Surround(engine::Sprite* surround, const std::string& image);

constexpr int kSurroundZ = -1000;
