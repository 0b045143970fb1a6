// One frame of the running program as pixels.
#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/render/framebuffer.h"
#include "engine/render/renderer.h"

namespace engine {

// The frame's size in whole pixels: the view's frame_size (768 x 1024 unless a backend drew
// at its window's or canvas's pixel size).
PixelSize frame_pixels();
// Pixels per design unit of a framebuffer holding the frame (exact fit).
Vec2 frame_scale(const Framebuffer& fb);

// Sizes fb to frame_pixels() and draws the director's current frame into it over opaque black
// (not cleared where an opaque node covers the whole frame): the design space (768 x 1024)
// scaled to the whole frame (exact fit).
void render_frame(Framebuffer& fb);

// Draws the director's current frame again inside `rects` only; fb holds the frame before and
// keeps it everywhere else. Each rectangle is cleared (unless one of `covers` holds it, see
// opaque_covers) and drawn under a limit, so the result equals render_frame's pixel for pixel.
void render_frame_parts(Framebuffer& fb, const std::vector<PixelRect>& rects, const std::vector<PixelRect>& covers);

// Hooks the page-turn, fade and slide transitions into the director; the backends call it
// once at start-up.
void install_transition_painter();

}  // namespace engine
