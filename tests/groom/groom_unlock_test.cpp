// Level 10's locked dresses: greyed with a video badge, opened by a watched rewarded video
// through the popup, open for the rest of the run and locked again at the next launch.
#include "tests/groom/groom_fixture.h"

namespace groom_test {
namespace {

bool Stored_Open(int category, int item) {
    return engine::store().get_bool(progress::dressup_open_key(category, item));
}

TEST_F(Groom, OnlyDresses147StartLockedInEveryCategory) {
    for (int c = 1; c <= Dressup::kCategories; ++c) {
        Open(c);
        for (int n = 1; n <= Category_Panel::kItems; ++n) {
            const bool locked = c == Dressup::kDress && (n == 1 || n == 4 || n == 7);
            EXPECT_EQ(view->Side.Is_Locked(n), locked) << c << "/" << n;
            EXPECT_EQ(view->Side.Locks[n]->visible(), locked) << c << "/" << n;
            EXPECT_EQ(view->Side.Items[n]->color(), locked ? kLockedColour : engine::Color3B::white());
        }
    }
}

class Groom_Locked : public Groom, public ::testing::WithParamInterface<int> {};

TEST_P(Groom_Locked, ATapOffersTheVideoAndNeverPutsTheDressOn) {
    const int n = GetParam();
    Open(Dressup::kDress);
    Complete_Ad = true;  // left over from an earlier video
    const int taps = Played("Tap_Sound.mp3");
    Tap_Item(n);
    EXPECT_FALSE(Complete_Ad);
    EXPECT_EQ(view->Choice(Dressup::kDress), 0);
    EXPECT_EQ(view->Item_Sprite[Dressup::kDress]->texture_name(), "DV_Dress_Use_0.png");
    EXPECT_FALSE(view->Used(Dressup::kDress));
    EXPECT_EQ(view->Selected_Item(), n);
    EXPECT_FALSE(view->is_scheduled("View_Done")) << "a locked tap schedules no completion check";
    EXPECT_TRUE(Bursts(view->Hand).empty());
    EXPECT_EQ(Played("Tap_Sound.mp3"), taps);
    // The popup opens at the end of the 0.4 s press feedback.
    h.advance(0.3);
    EXPECT_FALSE(Open_Reward);
    h.advance(0.15);
    EXPECT_TRUE(Open_Reward);
    EXPECT_EQ(Played("popup_on.mp3"), 1);
    EXPECT_TRUE(view->is_update_scheduled());
    // Taps under the open popup reach neither the items nor the categories.
    Tap_Node(view->Side.Items[2]);
    Tap_Category(Dressup::kSafa);
    EXPECT_EQ(view->Choice(Dressup::kDress), 0);
    EXPECT_FALSE(view->Side.Busy());

    // Yes asks for the video, which is watched to the end.
    h.advance(0.3);
    Tap_Node(Rwd_Popup_GDV->Yes_Button);
    h.advance(1.3);
    EXPECT_TRUE(Show_Reward_Ad);
    EXPECT_TRUE(view->Side.Is_Locked(n)) << "a request alone unlocks nothing";
    Complete_Ad = true;
    h.tick();
    EXPECT_FALSE(view->Side.Is_Locked(n));
    EXPECT_FALSE(view->Side.Locks[n]->visible());
    EXPECT_TRUE(Stored_Open(Dressup::kDress, n));
    EXPECT_FALSE(view->is_update_scheduled());
    EXPECT_FALSE(Complete_Ad);
    EXPECT_FALSE(Show_Reward_Ad);
    EXPECT_EQ(Played("Popup_close.mp3"), 1);
    EXPECT_EQ(view->Choice(Dressup::kDress), 0) << "not put on by the video";
    EXPECT_FALSE(view->is_scheduled("View_Done"));
    h.advance(0.5);
    Tap_Item(n);
    EXPECT_EQ(view->Choice(Dressup::kDress), n);
    EXPECT_EQ(view->Item_Sprite[Dressup::kDress]->texture_name(), Format("DV_Dress_Use_%d.png", n));
    EXPECT_TRUE(view->Used(Dressup::kDress));
    EXPECT_TRUE(view->is_scheduled("View_Done"));
}

TEST_P(Groom_Locked, AnUnlockLastsTheRunAndTheNextLaunchLocksItAgain) {
    const int n = GetParam();
    Open(Dressup::kDress);
    Tap_Item(n);
    h.advance(0.5);
    Show_Reward_Ad = true;
    Complete_Ad = true;
    h.tick();
    ASSERT_TRUE(Stored_Open(Dressup::kDress, n));
    // A new visit in the same run: still open, the others still locked.
    Start();
    Open(Dressup::kDress);
    for (int m : {1, 4, 7}) EXPECT_EQ(view->Side.Is_Locked(m), m != n) << m;
    // The next launch writes the defaults anew.
    progress::write_unlock_defaults();
    EXPECT_FALSE(Stored_Open(Dressup::kDress, n));
    Start();
    Open(Dressup::kDress);
    EXPECT_TRUE(view->Side.Is_Locked(n));
    EXPECT_TRUE(view->Side.Locks[n]->visible());
}

INSTANTIATE_TEST_SUITE_P(Dresses, Groom_Locked, ::testing::Values(1, 4, 7));

TEST_F(Groom, NoClosesThePopupAndTheDressStaysLocked) {
    Open(Dressup::kDress);
    Tap_Item(4);
    h.advance(0.7);
    ASSERT_TRUE(Open_Reward);
    Tap_Node(Rwd_Popup_GDV->No_Button);
    h.advance(1.6);
    EXPECT_FALSE(Open_Reward);
    EXPECT_TRUE(view->Side.Is_Locked(4));
    EXPECT_FALSE(Stored_Open(Dressup::kDress, 4));
    // A video closed before its end unlocks nothing either.
    Show_Reward_Ad = true;
    h.advance(1.0);
    EXPECT_TRUE(view->Side.Is_Locked(4));
    // The dress is offered again.
    Tap_Item(4);
    h.advance(0.45);
    EXPECT_TRUE(Open_Reward);
    EXPECT_EQ(view->Choice(Dressup::kDress), 0);
}

TEST_F(Groom, ACategoryTapWhileTheOfferOpensKeepsTheDressItWasFor) {
    Open(Dressup::kDress);
    Tap_Item(7);
    // During the press feedback, before the popup is up: no swap, which would throw the
    // offered dress away and leave the popup with nothing to unlock.
    Tap_Category(Dressup::kSafa);
    EXPECT_FALSE(view->Side.Busy());
    EXPECT_EQ(view->Current_Category(), Dressup::kDress);
    h.advance(0.45);
    ASSERT_TRUE(Open_Reward);
    Show_Reward_Ad = true;
    Complete_Ad = true;
    h.tick();
    EXPECT_FALSE(view->Side.Is_Locked(7));
    EXPECT_TRUE(Stored_Open(Dressup::kDress, 7));
    EXPECT_FALSE(Open_Reward);
}

TEST_F(Groom, AVideoFinishingAfterASwapWhitensNothing) {
    Open(Dressup::kDress);
    Tap_Item(1);
    h.advance(0.7);
    Tap_Node(Rwd_Popup_GDV->No_Button);
    h.advance(1.6);
    ASSERT_FALSE(Open_Reward);
    Open(Dressup::kCarpet);
    // A video finishing now belongs to no item on show.
    Show_Reward_Ad = true;
    Complete_Ad = true;
    h.tick(2);
    EXPECT_FALSE(Stored_Open(Dressup::kDress, 1));
    for (int n = 1; n <= Category_Panel::kItems; ++n) EXPECT_FALSE(view->Side.Is_Locked(n)) << n;
    Open(Dressup::kDress);
    EXPECT_TRUE(view->Side.Is_Locked(1));
}

}  // namespace
}  // namespace groom_test
