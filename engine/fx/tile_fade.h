// Tile effects on a grid node (grid_node.h).
#pragma once

#include "engine/action/action.h"

namespace engine {

// The target grid node is cut into columns x rows tiles that fade out row by row, the bottom
// row first and the top row last: a band a fifth of the node's height high, in which rows are
// part-way faded, sweeps up the node over the duration. At the end every tile is hidden, and
// the node stays so (the grid stays on) until grid_off() or GridNode::clear_grid().
// On a node that is not a grid node the action only takes its time.
ActionPtr tiles_fade_out_up(float duration, int columns, int rows);

// At once: the grid node draws plainly again.
ActionPtr grid_off();

// A row's opacity at fraction t of a fade-out-up over `rows` rows (row 0 at the bottom).
std::uint8_t fade_out_up_opacity(int row, int rows, float t);

}  // namespace engine
