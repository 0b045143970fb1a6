/*
 * Cuts a subtree's picture into tiles shown at separate opacities. While a grid is set, visit()
 * draws the subtree into a scratch image the size of the target, then blends the pixels back at
 * the same coordinates, weighted by the opacity of the tile under each pixel centre. Effects only
 * change the tile table; the next visit() reads it. Without a grid, drawing falls through to
 * Node::visit().
 */
#include "engine/fx/grid_node.h"

#include <algorithm>
#include <cmath>

#include "engine/core/director.h"
#include "engine/render/raster.h"
#include "engine/render/renderer.h"

namespace engine {

namespace {

constexpr float kEps = 1e-6f;

// The tile index of a node-space coordinate, or -1 outside [0, count).
inline int tile_index(float v, float inv_tile, int count) {
    // With 4 columns over 200 points inv_tile is 0.02, so 130 gives 2.6 and tile 2, while 200
    // gives 4 and therefore -1.
    const float f = std::floor(v * inv_tile);
    // The range is tested as float, before the cast, because converting a float too large for int
    // is undefined.
    return f >= 0 && f < float(count) ? int(f) : -1;
}

}  // namespace

GridNode* GridNode::create() { return make<GridNode>(); }

bool GridNode::init() {
    set_anchor_point({0, 0});
    set_content_size(director().win_size());
    return true;
}

void GridNode::set_grid(int columns, int rows) {
    // has_grid() tests cols_ > 0, so the lower bound of 1 also guarantees that the grid is on
    // after this call, even for set_grid(0, 0).
    cols_ = std::max(1, columns);
    rows_ = std::max(1, rows);
    tiles_.assign(std::size_t(cols_) * std::size_t(rows_), 255);
}

void GridNode::clear_grid() {
    cols_ = rows_ = 0;
    tiles_.clear();
    scratch_ = Framebuffer();
}

std::uint8_t GridNode::tile_opacity(int column, int row) const {
    if (column < 0 || column >= cols_ || row < 0 || row >= rows_) return 255;
    // Tiles are stored row by row: with 3 columns, column 1 of row 2 is entry 7.
    return tiles_[std::size_t(row) * std::size_t(cols_) + std::size_t(column)];
}

void GridNode::set_tile_opacity(int column, int row, std::uint8_t opacity) {
    if (column < 0 || column >= cols_ || row < 0 || row >= rows_) return;
    tiles_[std::size_t(row) * std::size_t(cols_) + std::size_t(column)] = opacity;
}

void GridNode::set_row_opacity(int row, std::uint8_t opacity) {
    if (row < 0 || row >= rows_) return;
    std::fill_n(tiles_.begin() + std::ptrdiff_t(row) * cols_, cols_, opacity);
}

bool GridNode::all_hidden() const {
    // all_of is true for an empty table, so without the has_grid() test a node with no grid would
    // count as hidden.
    return has_grid() && std::all_of(tiles_.begin(), tiles_.end(), [](std::uint8_t o) { return o == 0; });
}

void GridNode::visit(Renderer& r, const Affine& parent_world, std::uint8_t parent_opacity) {
    if (!visible()) return;
    if (!has_grid()) {
        Node::visit(r, parent_world, parent_opacity);
        return;
    }
    const Size size = content_size();
    // Besides saving the capture, this keeps the divisions by width and height further down away
    // from zero.
    if (all_hidden() || size.width <= 0 || size.height <= 0) return;

    Framebuffer& target = r.target();
    const Affine P = r.to_rows() * (parent_world * node_to_parent());  // node space to row space
    // A transform flattened to nothing, such as a scale of 0, has no usable inverse and covers no
    // pixels.
    if (std::fabs(P.determinant()) < 1e-12f) return;

    // The target pixels whose centres can fall inside the node's rectangle.
    const Rect bounds = P.apply(Rect(0, 0, size.width, size.height));
    const PixelRect clip = r.clip();
    // Pixel x has its centre at x + 0.5. Bounds from 10.2 to 20.4 give x0 = ceil(9.7) = 10 and x1
    // = floor(19.9) + 1 = 20, so the last pixel is 19, centred at 19.5. The upper ends are
    // exclusive.
    PixelRect area{std::max(clip.x0, int(std::ceil(bounds.min_x() - 0.5f))),
                   std::max(clip.y0, int(std::ceil(bounds.min_y() - 0.5f))),
                   std::min(clip.x1, int(std::floor(bounds.max_x() - 0.5f)) + 1),
                   std::min(clip.y1, int(std::floor(bounds.max_y() - 0.5f)) + 1)};
    if (area.empty()) return;  // parked off-screen: no capture at all

    if (scratch_.width() != target.width() || scratch_.height() != target.height())
        scratch_.resize(target.width(), target.height());
    const int n = area.x1 - area.x0;
    // Only the area about to be drawn and read is cleared; without this, the previous frame's
    // pixels would show through.
    for (int j = area.y0; j < area.y1; ++j) std::fill_n(scratch_.row(j) + area.x0, n, 0u);

    r.push_target(scratch_, r.scale());
    r.push_pixel_clip(area);
    // The subtree gets the original transform and opacity, so both are already in the scratch
    // pixels and the copy below applies the tile opacity alone.
    Node::visit(r, parent_world, parent_opacity);
    r.pop_clip();
    r.pop_target();

    const Affine Pinv = P.inverse();  // row space to node space
    const float inv_w = float(cols_) / size.width, inv_h = float(rows_) / size.height;
    // With no cross terms, the tile column depends on x alone and the tile row on y alone. Any
    // other transform, quarter turns included, takes the per-pixel path.
    const bool axis_aligned = std::fabs(Pinv.b) < kEps && std::fabs(Pinv.c) < kEps;
    if (axis_aligned) {
        column_of_.resize(std::size_t(n));
        for (int i = 0; i < n; ++i)
            column_of_[std::size_t(i)] = tile_index(Pinv.a * (float(area.x0 + i) + 0.5f) + Pinv.tx, inv_w, cols_);
        // The same tile columns in every row: their runs are found once.
        column_run_starts_.clear();
        for (int i = 0; i < n; ++i)
            if (i == 0 || column_of_[std::size_t(i)] != column_of_[std::size_t(i - 1)]) column_run_starts_.push_back(i);
        // The closing n ends the last run: columns -1 -1 0 0 0 1 give starts 0, 2, 5, 6.
        column_run_starts_.push_back(n);
    }

    for (int j = area.y0; j < area.y1; ++j) {
        const float yc = float(j) + 0.5f;
        const std::uint32_t* src = scratch_.row(j) + area.x0;
        std::uint32_t* dst = target.row(j) + area.x0;
        const int tile_row = axis_aligned ? tile_index(Pinv.d * yc + Pinv.ty, inv_h, rows_) : 0;
        if (axis_aligned && tile_row < 0) continue;
        const std::uint8_t* row_tiles = tiles_.data() + std::size_t(std::max(tile_row, 0)) * std::size_t(cols_);

        auto opacity_at = [&](int i) -> int {
            if (axis_aligned) {
                const int c = column_of_[std::size_t(i)];
                return c < 0 ? 0 : row_tiles[c];
            }
            const Vec2 p = Pinv.apply(Vec2(float(area.x0 + i) + 0.5f, yc));
            const int c = tile_index(p.x, inv_w, cols_), t = tile_index(p.y, inv_h, rows_);
            return c < 0 || t < 0 ? 0 : tiles_[std::size_t(t) * std::size_t(cols_) + std::size_t(c)];
        };
        auto blend_run = [&](int from, int to, int opacity) {
            if (opacity <= 0) return;
            const std::uint8_t a = std::uint8_t(opacity);
            // The opacity goes to all four channels because premultiplied colour has to shrink
            // together with its alpha.
            raster::blend_span(dst + from, src + from, to - from, {a, a, a, a}, BlendFunc::normal());
        };
        // Runs of equal tile opacity go through the blend loop in one piece.
        if (axis_aligned) {
            int start = 0, current = opacity_at(0);
            // Opacity can change only where the tile column does, so only run starts are examined.
            // The first start is already in current, and the closing n is left to the final
            // blend_run.
            for (std::size_t k = 1; k + 1 < column_run_starts_.size(); ++k) {
                const int i = column_run_starts_[k], o = opacity_at(i);
                if (o == current) continue;
                blend_run(start, i, current);
                start = i;
                current = o;
            }
            blend_run(start, n, current);
            continue;
        }
        int start = 0, current = opacity_at(0);
        for (int i = 1; i <= n; ++i) {
            // At i == n the value -1 differs from every opacity, which forces the last run out.
            const int o = i < n ? opacity_at(i) : -1;
            if (o == current) continue;
            blend_run(start, i, current);
            start = i;
            current = o;
        }
    }
}

}  // namespace engine
