// Where the window's frames come from: the engine's software renderer, drawing the
// director's scene into one framebuffer of the frame's pixel size, again only where something
// changed.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/damage.h"
#include "engine/render/framebuffer.h"

namespace engine {

class Scene;

class FrameSource {
public:
    // Hooks the transition drawing into the director; once, before the game launches.
    void install();
    // Brings the frame up to date; the pixels (frame_pixels(), R G B A bytes) stay valid until
    // the next call. Only the damaged rectangles are drawn again.
    const std::uint32_t* render();
    // Where the last render() changed the frame: the whole frame after a full redraw, nothing
    // when no change could be seen.
    const std::vector<PixelRect>& damage() const { return damage_.rects(); }
    bool whole() const { return damage_.whole(); }
    // Whether the picture may differ from the last one rendered: something that shows changed,
    // a transition runs, or another scene is showing. False means render() would give the same pixels.
    bool needs_render() const;
    int width() const { return fb_.width(); }
    int height() const { return fb_.height(); }
    const Framebuffer& framebuffer() const { return fb_; }

private:
    Framebuffer fb_;
    DamageTracker damage_;
    bool rendered_ = false;
    bool rendered_in_transition_ = false;
    std::uint64_t rendered_count_ = 0;
    const Scene* rendered_scene_ = nullptr;
};

}  // namespace engine
