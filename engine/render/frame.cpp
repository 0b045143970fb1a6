/*
 * Renders one frame, matching the target to the director's window size first.
 */
#include "engine/render/frame.h"

#include "engine/core/director.h"
#include "engine/render/renderer.h"

namespace engine {

void render_frame(Framebuffer& fb) {
    Size s = director().win_size();
    const int w = int(s.width), h = int(s.height);
    // Reallocates only when the size differs; the clear below wipes old pixels either way.
    if (fb.width() != w || fb.height() != h) fb.resize(w, h);
    fb.clear(pack_rgba(0, 0, 0, 255));
    Renderer r(fb);
    director().render(r);
}

}  // namespace engine
