/*
 * Checks the reward popup inside a minimal level scene: where it is parked, when its buttons
 * answer and what they trigger. Opening moves it into place and sets Open_Reward; after the 0.2 s
 * bounce, yes asks the host for a video and no closes the popup, both by way of a 1.2 s wait. The
 * tests step through those spans and read the flags, the host calls and the effects played.
 * Closing clears Open_Reward, whether by button, by direct call or because the scene is gone.
 */
#include "common/Reward_Popup.h"

#include "engine/render/sprite.h"
#include "screens_fixture.h"

using namespace engine;
using screens_test::effects;
using screens_test::host_calls;

namespace {

const Vec2 kHidden{Reward_Popup::kHiddenXY, Reward_Popup::kHiddenXY};
constexpr Vec2 kYes{258, 366}, kNo{512, 370};

class Popup : public screens_test::Screens {
protected:
    // The base constructor has reset the globals by now, and building the scene fills Tiny_Popup.
    // The pause outlasts the panel's delay of 1 s before it switches input on, so a tap ignored
    // later is the popup's own doing.
    Popup() {
        run(Tiny_Level::createScene());
        h.advance(1.0);
        popup = Tiny_Popup;
    }
    void tap(Vec2 p) { h.tap(p.x, p.y); }
    Reward_Popup* popup = nullptr;
};

TEST_F(Popup, HiddenFarAwayAndDeafUntilOpened) {
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->Dimmer->position(), kHidden);
    EXPECT_EQ(popup->Container->position(), kHidden);
    EXPECT_FLOAT_EQ(popup->Dimmer->scale(), 2);
    tap(kYes);
    tap(kNo);
    // Longer than the 1.2 s wait of a button, so a delayed action would have shown up too.
    h.advance(1.5);
    EXPECT_EQ(effects("Tap_Sound.mp3"), 0);
    EXPECT_EQ(host_calls("ShowRewardedVideo"), 0);
}

TEST_F(Popup, OpensWithADimmerAndABounce) {
    popup->Open_Popup();
    EXPECT_TRUE(Open_Reward);
    EXPECT_EQ(effects("popup_on.mp3"), 1);
    EXPECT_EQ(popup->Dimmer->position(), Vec2(384, 512));
    EXPECT_EQ(popup->Container->position(), Vec2(0, 0));
    // The bounce overshoots to 1.05 at 0.1 s and has settled at 1.0 by 0.25 s.
    h.advance(0.1);
    EXPECT_NEAR(popup->Container->scale(), 1.05f, 1e-3);
    h.advance(0.15);
    EXPECT_EQ(popup->Dimmer->opacity(), 255);
    EXPECT_FLOAT_EQ(popup->Container->scale(), 1.0f);
}

TEST_F(Popup, YesCannotFireTwiceWithin1_2Seconds) {
    popup->Open_Popup();
    h.advance(0.25);
    tap(kYes);
    // The second tap falls in the middle of the wait. 0.6 + 0.55 s make 1.15 s, and the frames run
    // by the taps themselves supply the rest.
    h.advance(0.6);
    tap(kYes);
    h.advance(0.55);  // 1.2 s after the first tap
    EXPECT_EQ(host_calls("ShowRewardedVideo"), 1);
    EXPECT_EQ(host_calls("requestNewRewardedVideo"), 1);
    EXPECT_EQ(effects("Tap_Sound.mp3"), 1);
    EXPECT_TRUE(Show_Reward_Ad);
    // Yes leaves the popup open, which is why it can be tapped again once the wait is over.
    EXPECT_TRUE(Open_Reward);
    tap(kYes);
    h.advance(1.25);
    EXPECT_EQ(host_calls("ShowRewardedVideo"), 2);
}

TEST_F(Popup, NoClosesWithSoundAfterItsWait) {
    popup->Open_Popup();
    h.advance(0.25);
    tap(kNo);
    // Just before the 1.2 s wait ends the popup still counts as open; 0.15 s later the flag is
    // cleared and the closing sound has played.
    h.advance(1.1);
    EXPECT_TRUE(Open_Reward);
    h.advance(0.15);
    EXPECT_FALSE(Open_Reward);
    EXPECT_EQ(effects("Popup_close.mp3"), 1);
    h.advance(0.45);
    EXPECT_EQ(popup->Dimmer->position(), kHidden);
    EXPECT_EQ(popup->Container->position(), kHidden);
    EXPECT_EQ(host_calls("ShowRewardedVideo"), 0);
}

TEST_F(Popup, CloseWithoutSoundIsImmediateAndSilent) {
    popup->Open_Popup();
    // Closes in the middle of the bounce, so the opening animation must not bring the popup back
    // afterwards.
    h.advance(0.05);
    popup->Close_Popup_wo_sfx();
    EXPECT_FALSE(Open_Reward);
    EXPECT_EQ(popup->Dimmer->position(), kHidden);
    EXPECT_EQ(popup->Container->position(), kHidden);
    EXPECT_EQ(effects("Popup_close.mp3"), 0);
    // It can open again at once.
    popup->Open_Popup();
    h.advance(0.3);
    EXPECT_EQ(popup->Container->position(), Vec2(0, 0));
}

TEST_F(Popup, APopupGoneWhileOpenDoesNotLeaveTheFlagSet) {
    popup->Open_Popup();
    // The old scene goes away once the 0.7 s transition is over, and the popup with it. From here
    // on the fixture's `popup` pointer must not be used.
    enter(Scene::create());
    h.advance(1.0);
    EXPECT_FALSE(Open_Reward);
}

}  // namespace

// The dialog bounces open for 0.2 s; a button tapped then is not yet offered.
TEST_F(Popup, ButtonsIgnoreTapsWhileThePopupOpens) {
    for (Vec2 button : {kYes, kNo}) {
        popup->Open_Popup();
        h.advance(0.05);
        tap(button);
        h.advance(1.5);
        EXPECT_EQ(effects("Tap_Sound.mp3"), 0) << "button at x " << button.x;
        EXPECT_EQ(host_calls("ShowRewardedVideo"), 0);
        EXPECT_TRUE(Open_Reward) << "no closed the popup while it opened";
        // Puts the popup back to its closed state so the other button meets a fresh opening
        // bounce.
        popup->Close_Popup_wo_sfx();
    }
    // The counterpart: the same tap after 0.25 s works, so the silence above was due to timing and
    // not to a wrong position.
    popup->Open_Popup();
    h.advance(0.25);
    tap(kYes);
    h.advance(1.25);
    EXPECT_EQ(host_calls("ShowRewardedVideo"), 1) << "once open, yes answers";
}
