// Where the window's frames come from: the engine's software renderer, drawing the
// director's scene into one framebuffer of the frame's pixel size.
#pragma once

#include <cstdint>

#include "engine/render/framebuffer.h"

namespace engine {

class Scene;

class FrameSource {
public:
    // Hooks the transition drawing into the director; once, before the game launches.
    void install();
    // Draws the current frame; the pixels (frame_pixels(), R G B A bytes) stay valid until the next call.
    const std::uint32_t* render();
    // Whether the picture may differ from the last one rendered: something drawn changed, a
    // transition runs, or another scene is showing. False means render() would give the same pixels.
    bool needs_render() const;
    int width() const { return fb_.width(); }
    int height() const { return fb_.height(); }

private:
    Framebuffer fb_;
    bool rendered_ = false;
    bool rendered_in_transition_ = false;
    std::uint64_t rendered_count_ = 0;
    const Scene* rendered_scene_ = nullptr;
};

}  // namespace engine
