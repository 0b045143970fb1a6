// A node whose drawing can be cut into a grid of tiles, each shown with its own opacity.
//
// Without a grid the node draws its subtree like any other node. With a grid on, the subtree
// is first drawn into a scratch image as large as the current target, then copied onto the
// target tile by tile. The tiles divide the node's own rectangle (0, 0, content size) in node
// space, so they follow the node's transform; nothing of the subtree outside that rectangle
// is shown while the grid is on. Row 0 is the bottom row, column 0 the left column.
//
// Tile effects (tile_fade.h) switch the grid on and drive the tiles' opacities over time.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/node.h"
#include "engine/render/framebuffer.h"

namespace engine {

class GridNode : public Node {
public:
    // Window-sized, anchored at its bottom-left corner.
    static GridNode* create();
    bool init() override;

    // Switches the grid on with every tile fully shown; sizes below 1 count as 1.
    void set_grid(int columns, int rows);
    // Back to plain drawing; the scratch image is given back.
    void clear_grid();
    bool has_grid() const { return cols_ > 0; }
    int columns() const { return cols_; }
    int rows() const { return rows_; }

    // Opacity of one tile; 255 without a grid or outside it.
    std::uint8_t tile_opacity(int column, int row) const;
    void set_tile_opacity(int column, int row, std::uint8_t opacity);
    void set_row_opacity(int row, std::uint8_t opacity);
    // With a grid on and every tile at 0 there is nothing to draw.
    bool all_hidden() const;

    void visit(Renderer& r, const Affine& parent_world, std::uint8_t parent_opacity) override;

private:
    int cols_ = 0, rows_ = 0;
    std::vector<std::uint8_t> tiles_;  // rows_ x cols_, bottom row first
    Framebuffer scratch_;
    std::vector<int> column_of_;  // per target column of the drawn area: the tile column, or -1
    std::vector<int> column_run_starts_;  // where column_of_ changes, and n at the end
};

}  // namespace engine
