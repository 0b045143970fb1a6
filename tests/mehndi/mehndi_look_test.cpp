// Where the hands and the feet show: wholly below the menu along the top of the screen, so
// neither reaches over the buttons nor into the rows above the picture.
#include "engine/render/frame.h"
#include "engine/render/framebuffer.h"
#include "tests/mehndi/mehndi_fixture.h"

namespace mehndi_test {
namespace {

using Views = ::testing::Types<Hand_Mahendi_View, Leg_Mahendi_View>;

template <class View> class Limb_Look : public Mehndi_Test<View> {
protected:
    // The frame rows (y down) where `node` changes the backdrop: first and last.
    std::pair<int, int> Rows_Of(engine::Node* node) {
        auto only = [this](engine::Node* shown) {
            std::vector<std::pair<engine::Node*, bool>> was;
            for (engine::Node* n : this->view->children()) {
                was.push_back({n, n->visible()});
                n->set_visible(n == this->view->Background || n == shown);
            }
            engine::Framebuffer f;
            engine::render_frame(f);
            for (auto& [n, v] : was) n->set_visible(v);
            return f;
        };
        const engine::Framebuffer bare = only(nullptr), with = only(node);
        int first = -1, last = -1;
        for (int y = 0; y < bare.height(); ++y)
            for (int x = 0; x < bare.width(); ++x)
                if (bare.pixel(x, y) != with.pixel(x, y)) {
                    if (first < 0) first = y;
                    last = y;
                    break;
                }
        return {first, last};
    }
};
TYPED_TEST_SUITE(Limb_Look, Views);

TYPED_TEST(Limb_Look, TheLimbLiesWhollyBelowTheMenu) {
    const auto [limb_top, limb_bottom] = this->Rows_Of(this->view->Limb);
    const auto [menu_top, menu_bottom] = this->Rows_Of(this->view->Panel);
    ASSERT_GE(limb_top, 0);
    ASSERT_GE(menu_top, 0);
    EXPECT_GT(limb_top, menu_bottom) << "the limb reaches over the menu";
}

}  // namespace
}  // namespace mehndi_test
