#include "engine/render/frame.h"

#include <algorithm>
#include <cmath>

#include "engine/core/director.h"
#include "engine/render/damage.h"

namespace engine {

namespace {
const std::uint32_t kBlack = pack_rgba(0, 0, 0, 255);
}  // namespace

PixelSize frame_pixels() {
    const Size f = director().view().frame_size;
    return {std::max(1, int(std::lround(f.width))), std::max(1, int(std::lround(f.height)))};
}

Vec2 frame_scale(const Framebuffer& fb) {
    const Size design = director().win_size();
    return {float(fb.width()) / design.width, float(fb.height()) / design.height};
}

void render_frame(Framebuffer& fb) {
    const PixelSize px = frame_pixels();
    if (fb.width() != px.w || fb.height() != px.h) fb.resize(px.w, px.h);
    const Vec2 k = frame_scale(fb);
    // A transition draws its scenes in places of its own: their covers do not hold then.
    const bool plain = director().transition() == nullptr;
    if (!plain || !covered({0, 0, px.w, px.h}, opaque_covers(director().running_scene(), Affine::scaling(k.x, k.y),
                                                             px.w, px.h)))
        fb.clear(kBlack);
    Renderer r(fb, k);
    director().render(r);
}

void render_frame_parts(Framebuffer& fb, const std::vector<PixelRect>& rects, const std::vector<PixelRect>& covers) {
    Renderer r(fb, frame_scale(fb));
    for (const PixelRect& part : rects) {
        const PixelRect p{std::max(part.x0, 0), std::max(part.y0, 0), std::min(part.x1, fb.width()),
                          std::min(part.y1, fb.height())};
        if (p.empty()) continue;
        if (!covered(p, covers))
            for (int y = p.y0; y < p.y1; ++y) std::fill(fb.row(y) + p.x0, fb.row(y) + p.x1, kBlack);
        r.set_limit(p);
        director().render(r);
    }
}

}  // namespace engine
