// The design strip: its thumbnails and locks, the rewarded unlock of the hand's designs, the
// choice that starts the henna tray, and the foot's strip that needs no store at all.
#include "engine/system/trace.h"
#include "tests/mehndi/mehndi_fixture.h"
#include "tests/support/shown.h"

namespace mehndi_test {
namespace {

using Hand = Mehndi_Test<Hand_Mahendi_View>;
using Leg = Mehndi_Test<Leg_Mahendi_View>;

// The hand's tests drive the rewarded unlock with this design. The foot's test picks the same
// number to show that there the first tap chooses it, whatever the store says.
constexpr int kLocked = 4;  // design 4 starts locked

// The arrays are indexed by design number, so the loops start at 1. A white thumbnail stands for
// an open design, any other tint for a locked one, and the lock must show exactly when the tint is
// not white.
TEST_F(Hand, ThumbnailsFollowTheStoresUnlockFlags) {
    for (int n = 1; n <= kMehndiDesigns; ++n) {
        const bool open = progress::hmehndi_open_default(n);
        EXPECT_EQ(view->Thumb[n]->color() == engine::Color3B::white(), open) << n;
        EXPECT_EQ(view->Lock[n]->visible(), !open) << n;
        EXPECT_EQ(view->Thumb[n]->tag(), n);
    }
    // Below the screen and off until the strip's stage.
    EXPECT_EQ(view->Strip->position(), (Vec2{3.07f, 66.78f - 500}));
    EXPECT_FALSE(view->Strip->is_enabled());
}

// Tool 6 is the towel, the last tool before the strip. Use_Fully returns with the scroll still
// running, so the strip can be checked both on its way and, 1.2 s later, at rest.
TEST_F(Hand, TheStripArrivesFromItsRightEndAndScrollsToItsLeftEnd) {
    ASSERT_NO_FATAL_FAILURE(Reach_Tool(6));
    ASSERT_NO_FATAL_FAILURE(Use_Fully(6));
    // The strip comes up as the busy timer runs out, 1.3 s after the towel.
    EXPECT_TRUE(view->Strip->is_auto_scrolling());
    EXPECT_EQ(view->Strip->position(), (Vec2{3.07f, 66.78f}));
    // The strip already takes touches while it is still scrolling by itself.
    EXPECT_TRUE(view->Strip->is_enabled());
    h.advance(1.2);
    EXPECT_FALSE(view->Strip->is_auto_scrolling());
    // At x 0 the container lies at its left end, which is where the automatic scroll has to stop.
    EXPECT_EQ(view->Strip->container()->position().x, 0.0f);
    for (int k = 1; k <= kMehndiTools; ++k) EXPECT_FALSE(view->Tray.Tool(k)->visible()) << k;
    // Every design can be reached by scrolling.
    for (int n : {1, 10}) {
        Bring_Into_View(n);
        const Vec2 at = Thumb_At(n);
        EXPECT_GT(at.x, 0) << n;
        EXPECT_LT(at.x, 768) << n;
    }
}

// Runs the whole unlock in order: tap, popup, video, unlock, then a second tap. Next_Stage stays 3
// until that second tap, because it moves to 4 only when a design is chosen.
TEST_F(Hand, ALockedThumbnailIsNeverChosenEvenAfterTheVideoUntilTappedAgain) {
    ASSERT_NO_FATAL_FAILURE(Reach_Strip());
    Bring_Into_View(kLocked);
    // The video badge shows on the locked design, over its thumbnail.
    EXPECT_GT(test_support::Shown_By(view->Lock[kLocked]).pixels, 100);
    Complete_Ad = true;  // a stale result from earlier must not count
    Tap_Thumb(kLocked);
    // The tap on a locked design clears the old completion. If it stayed true, the popup's next
    // request would unlock the design before its video had been watched.
    EXPECT_FALSE(Complete_Ad);
    EXPECT_EQ(view->Selected_Design, kLocked);
    h.advance(0.5);
    EXPECT_TRUE(Open_Reward) << "the popup opens after the press feedback";
    EXPECT_EQ(view->Next_Stage, 3);

    // The video is watched to the end.
    Show_Reward_Ad = true;
    Complete_Ad = true;
    // One tick is enough: the view sees both flags set, opens the design, saves it and clears both
    // flags, so the same video cannot unlock a second design.
    h.tick();
    EXPECT_EQ(view->Thumb[kLocked]->color(), engine::Color3B::white());
    EXPECT_FALSE(view->Lock[kLocked]->visible());
    EXPECT_EQ(test_support::Shown_By(view->Lock[kLocked]).pixels, 0);
    EXPECT_TRUE(engine::store().get_bool(progress::hmehndi_open_key(kLocked)));
    EXPECT_FALSE(Complete_Ad);
    EXPECT_FALSE(Show_Reward_Ad);
    h.advance(1.0);
    EXPECT_FALSE(Open_Reward);
    EXPECT_EQ(view->Next_Stage, 3) << "unlocked, not chosen";
    EXPECT_TRUE(view->Strip->is_enabled());
    EXPECT_FALSE(view->Design->visible());

    // The same thumbnail now counts as open, so this tap chooses it: the green picture carries its
    // number and the henna tray starts with tool 7, shown white.
    Choose(kLocked);
    EXPECT_EQ(view->Next_Stage, 4);
    EXPECT_EQ(view->Design->texture_name(), "HMV_Mehdi_Green_4.png");
    EXPECT_TRUE(view->Tray.Tool(7)->visible());
    EXPECT_TRUE(view->Tray.Is_White(7));
}

// Only the popup's request and the host's completion together unlock.
TEST_F(Hand, TheUnlockNeedsBothFlags) {
    ASSERT_NO_FATAL_FAILURE(Reach_Strip());
    Tap_Thumb(kLocked);
    h.advance(0.5);
    ASSERT_TRUE(Open_Reward);
    // The whole store is kept as text, so a write that changes any key shows up, not just one to
    // this design's key.
    const std::string store_before = engine::store().dump();
    // Each flag is tried alone for 0.3 s. Both are assigned on every pass, so the request from the
    // first pass is not left over to meet the completion of the second.
    for (auto [show, complete] : {std::pair{true, false}, std::pair{false, true}}) {
        Show_Reward_Ad = show;
        Complete_Ad = complete;
        h.advance(0.3);
        EXPECT_NE(view->Thumb[kLocked]->color(), engine::Color3B::white()) << show << complete;
        EXPECT_TRUE(view->Lock[kLocked]->visible());
        EXPECT_EQ(engine::store().dump(), store_before);
        EXPECT_TRUE(Open_Reward);
    }
    Show_Reward_Ad = true;
    Complete_Ad = true;
    h.tick();
    EXPECT_EQ(view->Thumb[kLocked]->color(), engine::Color3B::white());
    // The last store entry in the trace has to be the unlock itself. The key is spelled out so
    // that a change of its format, which would lose designs already unlocked, fails here.
    const auto writes = engine::trace().of_type("store");
    ASSERT_FALSE(writes.empty());
    EXPECT_EQ(writes.back().get("key"), "HMehndi_Open[4]");
}

TEST_F(Hand, NothingBehindTheOpenPopupIsChosen) {
    ASSERT_NO_FATAL_FAILURE(Reach_Strip());
    Tap_Thumb(kLocked);
    h.advance(0.5);
    ASSERT_TRUE(Open_Reward);
    // The dimmer lets the touch through to the strip; the strip must not take it.
    Tap_Thumb(1);
    // An accepted tap moves Next_Stage at once, but the wait also catches a choice that would take
    // effect late.
    h.advance(1.2);
    EXPECT_EQ(view->Next_Stage, 3);
    EXPECT_FALSE(view->Design->visible());
    EXPECT_TRUE(view->Strip->is_enabled());
}

// The first tap switches the strip off at once, so the tap on design 3, 0.3 s later, changes
// nothing. By 1.3 s after the first tap the strip is back 500 points below its place and tools 7
// to 9 are out.
TEST_F(Hand, TheStripIgnoresASecondTapUntilTheHennaTrayArrives) {
    ASSERT_NO_FATAL_FAILURE(Reach_Strip());
    Tap_Thumb(2);
    EXPECT_FALSE(view->Strip->is_enabled());
    EXPECT_EQ(view->Next_Stage, 4);
    h.advance(0.3);
    Tap_Thumb(3);
    EXPECT_EQ(view->Selected_Design, 2);
    h.advance(1.0);
    EXPECT_EQ(view->Design->texture_name(), "HMV_Mehdi_Green_2.png");
    EXPECT_EQ(view->Next_Stage, 4);
    EXPECT_EQ(view->Strip->position(), (Vec2{3.07f, 66.78f - 500}));
    for (int k = 7; k <= 9; ++k) EXPECT_TRUE(view->Tray.Tool(k)->visible()) << k;
}

TEST_F(Hand, ChoosingAgainAfterCompletionResetsTheMarksAndCompletesAgain) {
    ASSERT_NO_FATAL_FAILURE(Reach_Tool(9));
    ASSERT_NO_FATAL_FAILURE(Use_Fully(9));
    h.advance(1.5);
    ASSERT_EQ(Played("View_Complete_Sfx.mp3"), 1);
    // Some points must carry tag 2 before the new choice, or the check that all of them return to
    // tag 0 would prove nothing.
    ASSERT_GT(view->Points.Count_Tagged(2), 0);
    Choose(6);
    EXPECT_EQ(view->Points.Count_Tagged(0), Points());
    for (int k = 7; k <= 9; ++k) EXPECT_EQ(view->Counter[k], 0) << k;
    EXPECT_TRUE(view->Tray.Is_White(7));
    EXPECT_EQ(Canvas_Alpha(view->Config.design_at), 255u) << "the new design lies under a fresh snapshot";
    ASSERT_NO_FATAL_FAILURE(Play_Henna());
    EXPECT_EQ(Played("View_Complete_Sfx.mp3"), 2);
    EXPECT_EQ(view->Design->texture_name(), "HMV_Mehdi_Red_6.png");
}

TEST_F(Leg, EveryDesignIsOpenAndTheStoreIsNeitherReadNorWritten) {
    // Every flag is set to locked first. If the foot's view read them, the thumbnails of the scene
    // built next would be tinted and their locks shown.
    for (int n = 1; n <= kMehndiDesigns; ++n) engine::store().set_bool(progress::hmehndi_open_key(n), false);
    engine::director().replace_scene(Leg_Mahendi_View::createScene());
    h.advance(kSettle);
    // The scene was replaced, so the fixture's view still points into the old one and has to be
    // fetched again before use.
    view = h.layer<Leg_Mahendi_View>();
    ASSERT_NE(view, nullptr);
    for (int n = 1; n <= kMehndiDesigns; ++n) {
        EXPECT_EQ(view->Thumb[n]->color(), engine::Color3B::white()) << n;
        EXPECT_FALSE(view->Lock[n]->visible()) << n;
    }
    EXPECT_EQ(view->Popup, nullptr);
    const std::string store_before = engine::store().dump();
    // Writing a value that is already there would leave the dump unchanged, so the number of store
    // entries in the trace is compared as well.
    const auto writes = engine::trace().of_type("store").size();
    ASSERT_NO_FATAL_FAILURE(Reach_Strip());
    Choose(kLocked);
    EXPECT_EQ(view->Next_Stage, 4) << "chosen at the first tap";
    EXPECT_EQ(view->Design->texture_name(), "LMV_Mehdi_Green_4.png");
    ASSERT_NO_FATAL_FAILURE(Play_Henna());
    EXPECT_EQ(view->Design->texture_name(), "LMV_Mehdi_Red_4.png");
    EXPECT_EQ(engine::store().dump(), store_before);
    EXPECT_EQ(engine::trace().of_type("store").size(), writes);
}

}  // namespace
}  // namespace mehndi_test
