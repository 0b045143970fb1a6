#include "engine/backend/sdl/frame_source.h"

#include "engine/render/frame.h"

namespace engine {

void FrameSource::install() { install_transition_painter(); }

const std::uint32_t* FrameSource::render() {
    render_frame(fb_);
    return fb_.data();
}

}  // namespace engine
