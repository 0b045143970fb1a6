// Where the make-up's worn items show: each stays within the picture (the rows above and
// below the squashed screen never change, whatever the bride wears), and the nose ring hangs
// on the nose.
#include <cstdlib>

#include "engine/render/frame.h"
#include "engine/render/framebuffer.h"
#include "engine/render/image_io.h"
#include "tests/dressup/dressup_fixture.h"

namespace dressup_test {
namespace {

using engine::Framebuffer;

constexpr int kBand = 102;  // rows of a 1024-row frame outside the 0.8-squashed layer, each side

class Worn_Look : public Makeup {
protected:
    // The make-up built with item n of every listed category worn (0: nothing), rendered
    // at the same moment of its start.
    Framebuffer Wearing(std::initializer_list<int> categories, int n) {
        for (int e = 1; e < bride_look::kEntries; ++e) *bride_look::Entry(e) = 0;
        for (int c : categories) *bride_look::Entry(c) = n;
        Start();
        Framebuffer f;
        engine::render_frame(f);
        if (const char* dir = std::getenv("SAGA_WORN_LOOK_DIR"))
            engine::write_png(f, std::string(dir) + "/worn_" + std::to_string(n) + ".png");
        return f;
    }
    static int Band_Pixels_Changed(const Framebuffer& a, const Framebuffer& b) {
        int changed = 0;
        for (int y = 0; y < a.height(); ++y) {
            if (y >= kBand && y < a.height() - kBand) continue;
            for (int x = 0; x < a.width(); ++x) changed += a.pixel(x, y) != b.pixel(x, y);
        }
        return changed;
    }
};

TEST_F(Worn_Look, NoWornItemReachesTheRowsAboveOrBelowThePicture) {
    std::initializer_list<int> all = {bride_look::kHair,    bride_look::kEyelash,  bride_look::kEyeball,
                                      bride_look::kEyeshadow, bride_look::kEarring, bride_look::kBlush,
                                      bride_look::kBindi,   bride_look::kNosering, bride_look::kLipstick,
                                      bride_look::kNecklace, bride_look::kJewellery};
    const Framebuffer bare = Wearing(all, 0);
    for (int n = 1; n <= Category_Panel::kItems; ++n)
        EXPECT_EQ(Band_Pixels_Changed(bare, Wearing(all, n)), 0) << "items " << n << " show outside the picture";
}

TEST_F(Worn_Look, EveryNoseRingHangsOnTheNose) {
    // The nose of the make-up face: its tip at (395, 420) in layer units, about 26 wide.
    const engine::Rect nose{395 - 40, 420 - 48, 80, 72};
    const Framebuffer bare = Wearing({bride_look::kNosering}, 0);
    for (int n = 1; n <= Category_Panel::kItems; ++n) {
        const Framebuffer worn = Wearing({bride_look::kNosering}, n);
        int on = 0, off = 0;
        for (int y = 0; y < bare.height(); ++y)
            for (int x = 0; x < bare.width(); ++x) {
                if (bare.pixel(x, y) == worn.pixel(x, y)) continue;
                // Back from frame rows (y down, squashed) to layer units.
                const Vec2 p{x + 0.5f, 512 + (1024 - (y + 0.5f) - 512) / 0.8f};
                ++(nose.contains(p) ? on : off);
            }
        EXPECT_GT(on, 60) << "nose ring " << n << " does not show";
        EXPECT_EQ(off, 0) << "nose ring " << n << ": pixels away from the nose";
    }
}

}  // namespace
}  // namespace dressup_test
