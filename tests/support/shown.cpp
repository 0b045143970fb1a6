/*
 * Renders the running scene with and without the given nodes and reduces the differing pixels to a
 * count, a mean colour and bounds.
 */
#include "tests/support/shown.h"

#include <algorithm>

#include "engine/render/frame.h"
#include "engine/render/pixel.h"

namespace test_support {

Shown Shown_By(engine::Node* node) { return Shown_By(std::vector<engine::Node*>{node}); }

Shown Shown_By(const std::vector<engine::Node*>& nodes) {
    engine::Framebuffer with, without;
    engine::render_frame(with);
    std::vector<bool> was;
    for (engine::Node* n : nodes) {
        // Saved so that nodes already hidden stay hidden afterwards. List each node once: a repeat
        // would save false and end up hidden.
        was.push_back(n->visible());
        n->set_visible(false);
    }
    engine::render_frame(without);
    for (std::size_t i = 0; i < nodes.size(); ++i) nodes[i]->set_visible(was[i]);
    Shown s;
    s.x0 = with.width(), s.y0 = with.height();
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x) {
            const std::uint32_t p = with.at(x, y);
            if (p == without.at(x, y)) continue;
            ++s.pixels;
            s.r += engine::pixel_r(p), s.g += engine::pixel_g(p), s.b += engine::pixel_b(p);
            s.x0 = std::min(s.x0, x), s.y0 = std::min(s.y0, y);
            // The upper bounds are exclusive: a lone pixel at (3, 5) gives x 3 to 4 and y 5 to 6.
            s.x1 = std::max(s.x1, x + 1), s.y1 = std::max(s.y1, y + 1);
        }
    // Avoids dividing by zero and drops the inverted starting bounds.
    if (s.pixels == 0) return Shown{};
    s.r /= s.pixels, s.g /= s.pixels, s.b /= s.pixels;
    return s;
}

int Pixels_Differing(const engine::Framebuffer& a, const engine::Framebuffer& b) {
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) n += a.at(x, y) != b.at(x, y);
    return n;
}

}  // namespace test_support
