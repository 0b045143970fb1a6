#include "engine/render/frame.h"

#include <algorithm>

#include "engine/core/director.h"
#include "engine/render/damage.h"

namespace engine {

namespace {
const std::uint32_t kBlack = pack_rgba(0, 0, 0, 255);

// The one place the director's frame is drawn into the screen framebuffer, whole or in parts.
void draw_director_frame(Renderer& r) { director().render(r); }
}  // namespace

void render_frame(Framebuffer& fb) {
    Size s = director().win_size();
    const int w = int(s.width), h = int(s.height);
    if (fb.width() != w || fb.height() != h) fb.resize(w, h);
    // A transition draws its scenes in places of its own: their covers do not hold then.
    const bool plain = director().transition() == nullptr;
    if (!plain || !covered({0, 0, w, h}, opaque_covers(director().running_scene(), Affine::identity(), w, h)))
        fb.clear(kBlack);
    Renderer r(fb);
    draw_director_frame(r);
}

void render_frame_parts(Framebuffer& fb, const std::vector<PixelRect>& rects, const std::vector<PixelRect>& covers) {
    Renderer r(fb);
    for (const PixelRect& part : rects) {
        const PixelRect p{std::max(part.x0, 0), std::max(part.y0, 0), std::min(part.x1, fb.width()),
                          std::min(part.y1, fb.height())};
        if (p.empty()) continue;
        if (!covered(p, covers))
            for (int y = p.y0; y < p.y1; ++y) std::fill(fb.row(y) + p.x0, fb.row(y) + p.x1, kBlack);
        r.set_limit(p);
        draw_director_frame(r);
    }
}

}  // namespace engine
