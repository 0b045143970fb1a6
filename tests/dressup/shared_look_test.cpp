// The bride's look is one for the whole run: what the make-up level chooses shows in the
// dress-up level and the reverse, and a restart starts both from item 0 and dress 0.
#include "app/AppDelegate.h"
#include "tests/dressup/dressup_fixture.h"

namespace dressup_test {
namespace {

using namespace bride_look;

class Shared_Look : public Makeup {
protected:
    Bride_Dressup_View* bride = nullptr;

    void Start_Bride() {
        Selected_Level = 9;
        engine::director().replace_scene(Bride_Dressup_View::createScene());
        h.tick();
        bride = h.layer<Bride_Dressup_View>();
        ASSERT_NE(bride, nullptr);
        h.advance(2.1);
        view = nullptr;
    }
    void Bride_Choose(int tag, int n) {
        Tap_Node(bride->Category_Button[tag]);
        Settle(bride->Side);
        Bring_Into_View(bride->Side, n);
        Tap_Node(bride->Side.Items[n]);
    }
    void Start_Makeup() {
        Start();
        bride = nullptr;
    }
};

TEST_F(Shared_Look, MakeupChoicesShowOnTheDressedBride) {
    Choose(1, 4);
    Choose(2, 2);  // eyelashes: shown in the dress-up level, not offered there
    Go_To_Page(3);
    Choose(8, 2);
    Choose(9, 3);
    Start_Bride();
    EXPECT_EQ(bride->Item_Sprite[kHair]->texture_name(), "MV_HAIR_SIDE_USE_4.png");
    EXPECT_EQ(bride->Item_Sprite[kEyelash]->texture_name(), "MV_EYELASH_SIDE_USE_2.png");
    EXPECT_EQ(bride->Item_Sprite[kNosering]->texture_name(), "MV_NOSERING_SIDE_USE_2.png");
    EXPECT_EQ(bride->Item_Sprite[kLipstick]->texture_name(), "MV_LIPSTICK_SIDE_USE_3.png");
    EXPECT_EQ(bride->Item_Sprite[kDress]->texture_name(), "DV_BRIDE_DRESS_USE_0.png");
    // The nose ring chosen there is the worn one here: a tap takes it off.
    Bride_Choose(4, 2);
    EXPECT_EQ(Even_Odd_Maintain[kNosering], 0);
    EXPECT_EQ(bride->Item_Sprite[kNosering]->texture_name(), "MV_NOSERING_SIDE_USE_0.png");
}

TEST_F(Shared_Look, DressUpChoicesShowInTheMakeupLevel) {
    Start_Bride();
    Bride_Choose(1, 8);  // hair style 8, which has a back part in the make-up level
    Bride_Choose(5, 5);  // the necklace
    Bride_Choose(6, 2);  // the tika is the make-up level's jewellery
    Bride_Choose(0, 3);  // a dress, which the make-up level does not show
    Start_Makeup();
    EXPECT_EQ(view->Item_Sprite[kHair]->texture_name(), "MV_HAIR_SIDE_USE_8.png");
    EXPECT_EQ(view->Back_Hair->texture_name(), "MV_HAIR_SIDE_USE_8_1.png");
    EXPECT_EQ(view->Item_Sprite[kNecklace]->texture_name(), "MV_NACKLASH_SIDE_USE_5.png");
    EXPECT_EQ(view->Item_Sprite[kJewellery]->texture_name(), "MV_JWELLERY_SIDE_USE_2.png");
    // And back: the make-up level changes the necklace, the bride wears the new one.
    Go_To_Page(4);
    Choose(10, 1);
    Start_Bride();
    EXPECT_EQ(bride->Item_Sprite[kNecklace]->texture_name(), "DV_NACKLASH_SIDE_USE_1.png");
    EXPECT_EQ(bride->Item_Sprite[kDress]->texture_name(), "DV_BRIDE_DRESS_USE_3.png");
}

TEST_F(Shared_Look, ARestartStartsFromItemZeroAndDressZero) {
    Choose(1, 3);
    Start_Bride();
    Bride_Choose(0, 6);
    AppDelegate app;
    app.reset_process_state();  // what a relaunch of the process gives
    for (int e = 0; e < kEntries; ++e) EXPECT_EQ(Even_Odd_Maintain[e], 0) << e;
    Start_Makeup();
    EXPECT_EQ(view->Item_Sprite[kHair]->texture_name(), "MV_HAIR_SIDE_USE_0.png");
    EXPECT_EQ(view->Back_Hair->texture(), nullptr);
    Start_Bride();
    EXPECT_EQ(bride->Item_Sprite[kDress]->texture_name(), "DV_BRIDE_DRESS_USE_0.png");
    EXPECT_EQ(bride->Item_Sprite[kHair]->texture_name(), "MV_HAIR_SIDE_USE_0.png");
}

}  // namespace
}  // namespace dressup_test
