// Scene transitions drawn from offscreen pictures of the two scenes.
//  fade           out fades to black over the first half, in fades up over the second
//  slide_in_right in slides over out from the right edge
//  page_forward   the out page peels off from the right edge towards the left, showing in
//  page_backward  the in page is laid back down from the left edge towards the right
#include <algorithm>

#include "engine/core/director.h"
#include "engine/render/frame.h"
#include "engine/render/renderer.h"

namespace engine {
namespace {

class TransitionPainter {
public:
    void operator()(Renderer& r, const ActiveTransition& t) {
        const Size win = director().win_size();
        w_ = win.width;
        h_ = win.height;
        const float p = std::clamp(t.progress(), 0.0f, 1.0f);
        snapshot(t.out.get(), out_, r);
        snapshot(t.in.get(), in_, r);
        r.fill_rect(Rect(0, 0, w_, h_), {0, 0, 0, 255});
        switch (t.kind) {
            case TransitionKind::fade:
                if (p < 0.5f) show(r, out_, 0, std::uint8_t(255 * (1 - 2 * p) + 0.5f));
                else show(r, in_, 0, std::uint8_t(255 * (2 * p - 1) + 0.5f));
                break;
            case TransitionKind::slide_in_right:
                show(r, out_, 0, 255);
                show(r, in_, w_ * (1 - p), 255);
                break;
            case TransitionKind::page_forward: page(r, out_, in_, p); break;
            case TransitionKind::page_backward: page(r, in_, out_, 1 - p); break;
            case TransitionKind::none: show(r, in_, 0, 255); break;
        }
    }

private:
    // At the screen's pixel size and scale, so a transition is as sharp as the scenes.
    void snapshot(Scene* s, Framebuffer& fb, Renderer& screen) {
        const Framebuffer& like = screen.target();
        if (fb.width() != like.width() || fb.height() != like.height()) fb.resize(like.width(), like.height());
        fb.clear(pack_rgba(0, 0, 0, 255));
        if (!s) return;
        Renderer r(fb, screen.scale());
        s->visit(r, Affine::identity(), 255);
    }

    void show(Renderer& r, const Framebuffer& fb, float x, std::uint8_t opacity, bool mirrored = false,
              Color3B tint = Color3B::white()) {
        Quad q;
        q.image = &fb;
        q.world = Affine::translation(x, 0);
        q.size = {w_, h_};
        q.opacity = opacity;
        q.flip_x = mirrored;
        q.tint = tint;
        r.draw(q);
    }

    // `top` is peeled back to the fold line at (1 - amount) of the width, showing `under`;
    // the peeled part shows its back, mirrored about the fold and shaded like paper.
    void page(Renderer& r, const Framebuffer& top, const Framebuffer& under, float amount) {
        const float fold = w_ * (1 - amount);
        show(r, under, 0, 255);
        r.push_clip(Rect(0, 0, fold, h_));
        show(r, top, 0, 255);
        r.pop_clip();
        const float back_left = std::max(0.0f, 2 * fold - w_);
        if (fold - back_left >= 1) {
            r.push_clip(Rect(back_left, 0, fold - back_left, h_));
            show(r, top, 2 * fold - w_, 255, true, {190, 185, 175});
            r.pop_clip();
            // A soft shadow on the uncovered page along the fold.
            const float shadow = std::min(24.0f, w_ - fold);
            r.fill_rect(Rect(fold, 0, shadow, h_), {0, 0, 0, 90});
        }
    }

    float w_ = 0, h_ = 0;
    Framebuffer out_, in_;
};

}  // namespace

void install_transition_painter() {
    auto painter = std::make_shared<TransitionPainter>();
    director().set_transition_painter([painter](Renderer& r, const ActiveTransition& t) { (*painter)(r, t); });
}

}  // namespace engine
