// The software renderer: draws affine-transformed textured quads into the current target
// (the screen or a canvas), inside the current clip rectangle.
//
// Node space has y up with the origin at the bottom-left of the target; framebuffer rows
// count down from the top. A target may hold more pixels than world units (a frame drawn at
// a window's pixel size, a canvas at the art's scale): each target has its scale. A pixel (i, j) is covered when its centre (i + 0.5, j + 0.5) in
// row space falls inside the quad; covered pixels take a bilinear sample of the image.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/blend.h"
#include "engine/render/framebuffer.h"
#include "engine/render/raster.h"

namespace engine {

class Texture;

// Restricts a quad to part of its node rectangle (progress timers). Local coordinates are the
// node's own (y up, 0..content size).
class QuadMask {
public:
    virtual ~QuadMask() = default;
    virtual bool covers(Vec2 local) const = 0;
};

struct Quad {
    const Framebuffer* image = nullptr;
    Affine world;  // node space to world
    Size size;     // the node-space rectangle (0, 0, size) the image is stretched over
    Color3B tint;
    std::uint8_t opacity = 255;
    BlendFunc blend = BlendFunc::normal();
    bool flip_x = false, flip_y = false;
    const QuadMask* mask = nullptr;
    // Optional per-row summary of the image (Texture::row_kinds), for skipping and copying.
    const std::uint8_t* row_kinds = nullptr;
};

struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // half-open, rows from the top
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};

class Renderer {
public:
    // scale: pixels of the target per world unit on each axis.
    explicit Renderer(Framebuffer& screen, Vec2 scale = {1, 1});

    Framebuffer& target() { return *targets_.back().fb; }
    // Drawing goes to fb until the matching pop; clipping starts afresh on the new target.
    void push_target(Framebuffer& fb, Vec2 scale = {1, 1});
    void pop_target();
    std::size_t target_depth() const { return targets_.size(); }

    // Clip rectangles in world space (of the current target); each one intersects the last.
    void push_clip(const Rect& world);
    void pop_clip();
    PixelRect clip() const { return targets_.back().clips.back(); }
    // Narrows the clip to a rectangle of target pixels.
    void push_pixel_clip(PixelRect r);
    // The current target's pixels per world unit, and its world space to rows (y down).
    Vec2 scale() const { return targets_.back().scale; }
    Affine to_rows() const;

    void draw(const Quad& q);
    void draw_textured_quad(const Texture& tex, const Affine& world, Size size, Color3B tint, std::uint8_t opacity,
                            BlendFunc blend = BlendFunc::normal(), bool flip_x = false, bool flip_y = false);
    // An axis-aligned world rectangle of one straight colour.
    void fill_rect(const Rect& world, Color4B colour, BlendFunc blend = BlendFunc::normal());

    // Counters since construction, for benchmarks and diagnostics.
    std::uint64_t quads_drawn() const { return quads_; }
    std::uint64_t pixels_drawn() const { return pixels_; }

private:
    struct Target {
        Framebuffer* fb;
        Vec2 scale;
        std::vector<PixelRect> clips;
    };
    void blend_run(std::uint32_t* dst, const std::uint32_t* src, int n, const Quad& q);
    PixelRect pixels_of(const Rect& world) const;
    std::vector<Target> targets_;
    std::vector<std::uint32_t> line_;
    std::vector<std::uint32_t> columns_;  // scratch of the scaled-row fetch
    raster::ScaledRowPlan scaled_plan_;   // the scaled-row fetch's columns, kept across a quad's rows
    std::vector<std::uint8_t> cover_;
    std::uint64_t quads_ = 0, pixels_ = 0;
};

}  // namespace engine
