#include "engine/backend/sdl/frame_source.h"

#include "engine/core/director.h"
#include "engine/core/redraw.h"
#include "engine/render/frame.h"

namespace engine {

void FrameSource::install() { install_transition_painter(); }

bool FrameSource::needs_render() const {
    const PixelSize s = frame_pixels();
    // The frame after a transition's last one shows the plain scene: it differs too.
    return !rendered_ || rendered_in_transition_ || redraw_count() != rendered_count_ || director().transition() != nullptr ||
           director().running_scene() != rendered_scene_ || fb_.width() != s.w || fb_.height() != s.h;
}

const std::uint32_t* FrameSource::render() {
    render_frame(fb_);
    // Taken after drawing: what the drawing itself set (a transition placing its scenes) is in the picture.
    rendered_ = true;
    rendered_count_ = redraw_count();
    rendered_scene_ = director().running_scene();
    rendered_in_transition_ = director().transition() != nullptr;
    return fb_.data();
}

}  // namespace engine
