// Where the window's frames come from: the engine's software renderer, drawing the
// director's scene into one design-sized framebuffer.
#pragma once

#include <cstdint>

#include "engine/render/framebuffer.h"

namespace engine {

class FrameSource {
public:
    // Hooks the transition drawing into the director; once, before the game launches.
    void install();
    // Draws the current frame; the pixels (design size, R G B A bytes) stay valid until the next call.
    const std::uint32_t* render();
    int width() const { return fb_.width(); }
    int height() const { return fb_.height(); }

private:
    Framebuffer fb_;
};

}  // namespace engine
