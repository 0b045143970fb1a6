// What the bowl shows where the scene places its parts: the powder of each pour rises inside
// the bowl where the player sees it, and neither the powder nor the stirred paste shows
// anywhere outside the bowl's outline.
#include <vector>

#include "tests/haldi/haldi_fixture.h"

namespace haldi_test {
namespace {

using engine::Framebuffer;
using engine::Node;

class Bowl_Look : public Making {
protected:
    // The frame with only these of the layer's children shown (the rest hidden meanwhile).
    Framebuffer Only(std::vector<Node*> shown) {
        std::vector<std::pair<Node*, bool>> was;
        for (Node* n : view()->children()) {
            was.push_back({n, n->visible()});
            n->set_visible(std::find(shown.begin(), shown.end(), n) != shown.end());
        }
        Framebuffer f;
        engine::render_frame(f);
        for (auto& [n, v] : was) n->set_visible(v);
        return f;
    }
    Framebuffer Bowl_Parts(bool powder, bool paste) {
        std::vector<Node*> shown = {view()->Background, view()->Bowl_Back, view()->Bowl_Front};
        if (powder) shown.push_back(view()->Powder);
        if (paste) shown.push_back(view()->Paste);
        return Only(shown);
    }
    // Pixels where `a` and `b` differ.
    static std::vector<bool> Differ(const Framebuffer& a, const Framebuffer& b) {
        std::vector<bool> d(std::size_t(a.width()) * a.height());
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) d[std::size_t(y) * a.width() + x] = a.pixel(x, y) != b.pixel(x, y);
        return d;
    }
    // The bowl's outline on the screen: where its back or front covers the backdrop, grown by
    // a pixel for the edges' blending.
    std::vector<bool> Outline() {
        const Framebuffer bare = Only({view()->Background});
        const Framebuffer bowl = Bowl_Parts(false, false);
        const std::vector<bool> d = Differ(bare, bowl);
        const int w = bare.width(), hgt = bare.height();
        std::vector<bool> grown(d.size());
        for (int y = 0; y < hgt; ++y)
            for (int x = 0; x < w; ++x)
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int u = x + dx, v = y + dy;
                        if (u >= 0 && v >= 0 && u < w && v < hgt && d[std::size_t(v) * w + u]) grown[std::size_t(y) * w + x] = true;
                    }
        return grown;
    }
    struct Count {
        int inside = 0, outside = 0;
    };
    static Count Split(const std::vector<bool>& changed, const std::vector<bool>& outline) {
        Count c;
        for (std::size_t i = 0; i < changed.size(); ++i)
            if (changed[i]) ++(outline[i] ? c.inside : c.outside);
        return c;
    }
};

TEST_F(Bowl_Look, EachPourShowsInsideTheBowlAndNothingOutsideIt) {
    const std::vector<bool> outline = Outline();
    Framebuffer before = Bowl_Parts(true, false);
    int shown_before = 0;
    for (int k = 1; k <= 2; ++k) {
        Use(k);
        const Framebuffer after = Bowl_Parts(true, false);
        const Count c = Split(Differ(before, after), outline);
        // The first pour's powder shows over the front rim as a mound of a few thousand pixels.
        EXPECT_GT(c.inside, shown_before + 800) << "pour " << k << ": the powder is hidden behind the bowl";
        EXPECT_EQ(c.outside, 0) << "pour " << k << ": powder outside the bowl";
        shown_before = c.inside;
    }
}

TEST_F(Bowl_Look, TheStirredPasteFillsTheBowlsInsideAndStaysWithinItsOutline) {
    const std::vector<bool> outline = Outline();
    Use_All_Tools();
    Stir(255);
    ASSERT_EQ(view()->Paste->opacity(), 255);
    const Count c = Split(Differ(Bowl_Parts(true, false), Bowl_Parts(true, true)), outline);
    EXPECT_GT(c.inside, 8000) << "the paste's surface fills the bowl's inside";
    EXPECT_EQ(c.outside, 0) << "paste outside the bowl";
}

}  // namespace
}  // namespace haldi_test
