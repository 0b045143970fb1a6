// One frame of the running program as pixels.
#pragma once

#include "engine/render/framebuffer.h"

namespace engine {

// Clears fb to opaque black, sized to the design resolution (768 x 1024), and draws the
// director's current frame into it.
void render_frame(Framebuffer& fb);

// Hooks the page-turn, fade and slide transitions into the director; the backends call it
// once at start-up.
void install_transition_painter();

}  // namespace engine
