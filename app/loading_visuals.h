// How the loading screen's pictures are made; kept apart so the screen's logic does not
// depend on which drawing nodes exist.
#pragma once

#include <string>

#include "engine/core/node.h"

namespace loading_visuals {

// A sprite of the file, added to parent at z and placed at `at`.
engine::Node* sprite(engine::Node* parent, const std::string& file, engine::Vec2 at, int z = 0);
// A horizontal bar filling from its left edge, at 0 %.
engine::Node* bar(engine::Node* parent, const std::string& file, engine::Vec2 at);
// Fills the bar to `percent` over `seconds`.
void fill_bar(engine::Node* bar, float seconds, float percent);
// The bar's fill in percent.
float bar_percent(engine::Node* bar);

}  // namespace loading_visuals
