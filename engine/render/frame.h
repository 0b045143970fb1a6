// One frame of the running program as pixels.
#pragma once

#include "engine/core/math.h"
#include "engine/render/framebuffer.h"

namespace engine {

// The frame's size in whole pixels: the view's frame_size (768 x 1024 unless a backend drew
// at its window's or canvas's pixel size).
PixelSize frame_pixels();

// Clears fb to opaque black, sized to frame_pixels(), and draws the director's current frame
// into it: the design space (768 x 1024) scaled to the whole frame (exact fit).
void render_frame(Framebuffer& fb);

// Hooks the page-turn, fade and slide transitions into the director; the backends call it
// once at start-up.
void install_transition_painter();

}  // namespace engine
