// Both henna scenes played by touch alone: two trays, a design, the henna tray, completion,
// and a second design through the henna tray again.
#include "tests/mehndi/mehndi_fixture.h"
#include "tests/support/shown.h"

namespace mehndi_test {
namespace {

// Each typed test below runs once per view type, with view typed as that scene's own class.
template <class View> using Play = Mehndi_Test<View>;
using Views = ::testing::Types<Hand_Mahendi_View, Leg_Mahendi_View>;
TYPED_TEST_SUITE(Play, Views);

TYPED_TEST(Play, TwoDesignsEachCompleteTheLevel) {
    auto& h = this->h;
    auto* v = this->view;
    // Each layer leaves the limb, in the picture, once the use of its tool is finished: the
    // dust with the second tool, the cream with the fifth.
    // The rinsing tools are used briskly: rinsing alone would take a longer use to wash a
    // layer away.
    for (int k = 1; k <= 6; ++k) {
        if (k == 2 || k == 5) {
            EXPECT_LT(this->Use_Quickly(k), 60);
        } else {
            ASSERT_NO_FATAL_FAILURE(this->Use_Fully(k));
        }
        const int dust = test_support::Shown_By(v->Dust).pixels, cream = test_support::Shown_By(v->Cream_Layer).pixels;
        if (k == 1) EXPECT_GT(dust, 1000) << "the dust until the second tool";
        if (k >= 2) EXPECT_EQ(dust, 0) << "the dust after tool " << k;
        if (k == 4) EXPECT_GT(cream, 1000) << "the cream until the fifth tool";
        if (k >= 5) EXPECT_EQ(cream, 0) << "the cream after tool " << k;
        if (k == 3 || k == 6) h.advance(1.2);
    }
    EXPECT_EQ(v->Next_Stage, 3);
    EXPECT_EQ(v->Strip->position(), (Vec2{3.07f, 66.78f}));
    EXPECT_EQ(v->Dust->opacity(), 0);
    EXPECT_EQ(v->Cream_Layer->opacity(), 0);

    this->Choose(2);
    EXPECT_EQ(v->Next_Stage, 4);
    EXPECT_TRUE(v->Design->visible());
    EXPECT_EQ(v->Design->texture_name(), Format(v->Config.green_format, 2));
    // The painted design shows green, and turns red once the shower's use is done.
    ASSERT_NO_FATAL_FAILURE(this->Use_Fully(7));
    const test_support::Shown green = test_support::Shown_By(v->Design);
    EXPECT_GT(green.pixels, 1000);
    ASSERT_NO_FATAL_FAILURE(this->Use_Fully(8));
    const test_support::Shown red = test_support::Shown_By(v->Design);
    EXPECT_GT(red.pixels, green.pixels / 2);
    EXPECT_GT(red.redness(), green.redness() + 50) << "the design turned red";
    ASSERT_NO_FATAL_FAILURE(this->Use_Fully(9));
    h.advance(1.0);
    EXPECT_EQ(v->Design->texture_name(), Format(v->Config.red_format, 2));
    EXPECT_EQ(this->Played("View_Complete_Sfx.mp3"), 1);
    EXPECT_TRUE(v->Panel->Next_Menu->visible());
    EXPECT_EQ(v->Next_Stage, 3);
    this->Shoot(std::string(h.scene_name()) + "_done_1.png");

    h.advance(1.2);
    this->Choose(5);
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

