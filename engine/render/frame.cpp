/*
 * Sizes the caller's framebuffer to the frame and has the director draw into it through a renderer
 * scaled separately in x and y.
 */
#include "engine/render/frame.h"

#include <cmath>

#include "engine/core/director.h"
#include "engine/render/renderer.h"

namespace engine {

PixelSize frame_pixels() {
    const Size f = director().view().frame_size;
    return {std::max(1, int(std::lround(f.width))), std::max(1, int(std::lround(f.height)))};
}

void render_frame(Framebuffer& fb) {
    const PixelSize px = frame_pixels();
    // Resizing reallocates the pixels, so the buffer is kept while the size stays the same.
    if (fb.width() != px.w || fb.height() != px.h) fb.resize(px.w, px.h);
    fb.clear(pack_rgba(0, 0, 0, 255));
    const Size design = director().win_size();
    Renderer r(fb, {float(px.w) / design.width, float(px.h) / design.height});
    director().render(r);
}

}  // namespace engine
