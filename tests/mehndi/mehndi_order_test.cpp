// The henna scenes' drawing order at z 0: the limb and its layers, then every bubble, then
// every drop, then the canvas over all of them.
#include <algorithm>

#include "common/Reward_Popup.h"
#include "tests/mehndi/mehndi_fixture.h"

namespace mehndi_test {
namespace {

template <class View> using Order = Mehndi_Test<View>;
using Views = ::testing::Types<Hand_Mahendi_View, Leg_Mahendi_View>;
TYPED_TEST_SUITE(Order, Views);

int Draw_Index(engine::Node* n) {
    engine::Node* p = n->parent();
    p->sort_children();
    const auto& kids = p->children();
    return int(std::find(kids.begin(), kids.end(), n) - kids.begin());
}

TYPED_TEST(Order, AllBubblesThenAllDropsThenTheCanvas) {
    auto* v = this->view;
    const std::size_t n = v->Points.Size();
    ASSERT_GT(n, 1u);
    int last_bubble = -1, first_drop = 1 << 30, last_drop = -1;
    for (std::size_t i = 0; i < n; ++i) {
        last_bubble = std::max(last_bubble, Draw_Index(v->Points.Marker(i)));
        first_drop = std::min(first_drop, Draw_Index(v->Points.Drop(i)));
        last_drop = std::max(last_drop, Draw_Index(v->Points.Drop(i)));
        EXPECT_EQ(v->Points.Marker(i)->local_z(), 0);
        EXPECT_EQ(v->Points.Drop(i)->local_z(), 0);
    }
    EXPECT_LT(Draw_Index(v->Design), Draw_Index(v->Points.Marker(0)));
    EXPECT_LT(last_bubble, first_drop) << "a bubble draws over a drop";
    EXPECT_LT(last_drop, Draw_Index(v->Henna.Canvas()));
}

// The popup's dimmer is squashed with the scene; open, it still shades the whole window,
// the tray panel's lower edge below the squashed band included.
TEST(Popup_Dimmer, CoversTheWholeWindowOfTheSqueezedScene) {
    engine::Harness h;
    progress::write_unlock_defaults();
    engine::director().run_with_scene(Hand_Mahendi_View::createScene());
    h.tick();
    auto* view = h.layer<Hand_Mahendi_View>();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->Popup, nullptr);
    view->Popup->Open_Popup();
    h.advance(0.5);
    engine::Sprite* dim = view->Popup->Dimmer;
    const engine::Size s = dim->content_size();
    const Vec2 lo = dim->convert_to_world_space({0, 0}), hi = dim->convert_to_world_space({s.width, s.height});
    const engine::Size win = engine::director().win_size();
    EXPECT_LE(std::min(lo.x, hi.x), 0.0f);
    EXPECT_GE(std::max(lo.x, hi.x), win.width);
    EXPECT_LE(std::min(lo.y, hi.y), 0.0f) << "the bottom of the window stays undimmed";
    EXPECT_GE(std::max(lo.y, hi.y), win.height) << "the top of the window stays undimmed";
    view->Popup->Close_Popup_wo_sfx();
    reset_globals();
}

}  // namespace
}  // namespace mehndi_test
