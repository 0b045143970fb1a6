// Both henna scenes played by touch alone: two trays, a design, the henna tray, completion,
// and a second design through the henna tray again.
#include "tests/mehndi/mehndi_fixture.h"

namespace mehndi_test {
namespace {

// Each typed test below runs once per view type, with view typed as that scene's own class.
template <class View> using Play = Mehndi_Test<View>;
using Views = ::testing::Types<Hand_Mahendi_View, Leg_Mahendi_View>;
TYPED_TEST_SUITE(Play, Views);

TYPED_TEST(Play, TwoDesignsEachCompleteTheLevel) {
    auto& h = this->h;
    auto* v = this->view;
    // A fatal failure inside a helper only returns from the helper, so the macro is needed to end
    // this test as well.
    ASSERT_NO_FATAL_FAILURE(this->Play_Washing_And_Preparing());
    EXPECT_EQ(v->Next_Stage, 3);
    EXPECT_EQ(v->Strip->position(), (Vec2{3.07f, 66.78f}));
    EXPECT_EQ(v->Dust->opacity(), 0);
    EXPECT_EQ(v->Cream_Layer->opacity(), 0);

    this->Choose(2);
    EXPECT_EQ(v->Next_Stage, 4);
    EXPECT_TRUE(v->Design->visible());
    EXPECT_EQ(v->Design->texture_name(), Format(v->Config.green_format, 2));
    ASSERT_NO_FATAL_FAILURE(this->Play_Henna());
    EXPECT_EQ(v->Design->texture_name(), Format(v->Config.red_format, 2));
    EXPECT_EQ(this->Played("View_Complete_Sfx.mp3"), 1);
    EXPECT_TRUE(v->Panel->Next_Menu->visible());
    // Completion puts Next_Stage back to 3, the value it had before the first choice, which is
    // what lets the second Choose work.
    EXPECT_EQ(v->Next_Stage, 3);
    this->Shoot(std::string(h.scene_name()) + "_done_1.png");

    h.advance(1.2);
    this->Choose(5);
    // The first design left counts and tags behind. They must start at 0 again, or the second
    // round would begin partly done.
    EXPECT_EQ(v->Counter[7], 0);
    EXPECT_EQ(v->Points.Count_Tagged(0), this->Points());
    EXPECT_EQ(v->Design->texture_name(), Format(v->Config.green_format, 5));
    ASSERT_NO_FATAL_FAILURE(this->Play_Henna());
    EXPECT_EQ(this->Played("View_Complete_Sfx.mp3"), 2);
    const bool hand = std::is_same_v<TypeParam, Hand_Mahendi_View>;
    EXPECT_EQ(h.scene_name(), hand ? "Hand_Mahendi_View" : "Leg_Mahendi_View");
}

}  // namespace
}  // namespace mehndi_test
