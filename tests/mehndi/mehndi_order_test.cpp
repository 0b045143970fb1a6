// The henna scenes' drawing order at z 0: the limb and its layers, then every bubble, then
// every drop, then the canvas over all of them.
#include <algorithm>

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

}  // namespace
}  // namespace mehndi_test
