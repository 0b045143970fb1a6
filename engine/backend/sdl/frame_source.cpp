#include "engine/backend/sdl/frame_source.h"

#include "engine/core/director.h"

namespace engine {

void FrameSource::install() {}

const std::uint32_t* FrameSource::render() {
    const Size d = director().view().design_size;
    pixels_.assign(std::size_t(d.width) * std::size_t(d.height), 0xff804020u);
    return pixels_.data();
}

}  // namespace engine
