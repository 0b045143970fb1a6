/*
 * Plays the level selection screen by tapping coordinates and advancing a simulated clock, then
 * reads the card, sounds, host calls, store and global flags. Many tests begin with open(), which
 * waits until the card has settled; ask_for_video() goes on through the locked card and its popup
 * to the request for a rewarded video, which a test answers with raise_host_callback. The popup
 * and the screen share Open_Reward, Show_Reward_Ad and Complete_Ad, so the order of taps,
 * callbacks and ticks decides whether a level unlocks.
 */
#include "app/Level_Screen.h"
#include "app/Loading_Screen.h"
#include "app/MainScreen.h"
#include "engine/backend/headless/session.h"
#include "engine/core/node.h"
#include "engine/render/sprite.h"
#include "engine/system/host.h"
#include "engine/system/store.h"
#include "screens_fixture.h"

using namespace engine;
using screens_test::effects;
using screens_test::host_calls;

namespace {

// The card is at the centre of the 768x1024 screen, and the two arrows are 68 in from the right
// and left edges.
constexpr Vec2 kCard{384, 512}, kNext{700, 512}, kPrevious{68, 512}, kHome{68, 1000};
constexpr Vec2 kYes{258, 366}, kNo{512, 370};
// The card rests 1.7 s after building.
constexpr double kSettled = 1.75;
// Time from an arrow tap until the new card is at rest and taps are answered again.
constexpr double kSlide = 1.2;

class Level_Selection : public screens_test::Screens {
protected:
    // The level has to be set before the scene is built, because the card's picture and lock are
    // chosen then. The returned pointer belongs to the running scene and must not be used after
    // that scene is replaced.
    Level_Screen* open(int level) {
        Selected_Level = level;
        run(Level_Screen::createScene());
        h.advance(kSettled);
        return h.layer<Level_Screen>();
    }
    void tap(Vec2 p) { h.tap(p.x, p.y); }
    // This and open_look are not opposites: a tinted card without its badge satisfies neither.
    // Tests that need certainty therefore check both.
    bool locked_look(Level_Screen* s) { return s->Card->color() == kLockedColour && s->Video_Badge->visible(); }
    bool open_look(Level_Screen* s) { return s->Card->color() == Color3B::white() && !s->Video_Badge->visible(); }
    // Tap on the locked card, the press feedback and the popup's bounce, then yes and its 1.2 s.
    void ask_for_video() {
        tap(kCard);
        h.advance(0.7);
        // A fatal check in a helper ends just the helper, and the calling test carries on. The
        // count of exactly one request below also means this can serve only for the first video of
        // a test.
        ASSERT_TRUE(Open_Reward);
        tap(kYes);
        h.advance(1.25);
        ASSERT_EQ(host_calls("ShowRewardedVideo"), 1);
    }
    static std::string stored_file(const std::string& path) {
        std::FILE* f = std::fopen(path.c_str(), "rb");
        std::string text;
        if (!f) return text;
        char buf[4096];
        // The loop appends exactly the bytes each read returned and stops at the first empty read,
        // so a file longer than the buffer is still read whole.
        for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) text.append(buf, n);
        std::fclose(f);
        return text;
    }
};

TEST_F(Level_Selection, DefaultStoreLocksLevels3_6_9_12_15) {
    for (int level = 1; level <= 15; ++level) {
        SCOPED_TRACE(level);
        Selected_Level = level;
        run(Level_Screen::createScene());
        Level_Screen* s = h.layer<Level_Screen>();
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->Card->texture_name(), Format("Level_Number_%d.png", level));
        // By default every third level is locked. The look is complete as soon as the scene is
        // built, so this loop does not wait for the slide.
        const bool locked = level % 3 == 0;
        EXPECT_EQ(locked_look(s), locked);
        EXPECT_EQ(open_look(s), !locked);
    }
}

TEST_F(Level_Selection, CardSlidesInAndTheBadgeSitsAtItsCentre) {
    Selected_Level = 3;
    run(Level_Screen::createScene());
    Level_Screen* s = h.layer<Level_Screen>();
    // The card starts 1000 to the left of its resting place at 384.
    EXPECT_FLOAT_EQ(s->Card->position().x, -616);
    EXPECT_EQ(Rwd_Popup, s->Popup);
    EXPECT_EQ(s->Popup->local_z(), 5);
    EXPECT_FALSE(director().dispatcher().enabled());
    h.advance(kSettled);
    EXPECT_FLOAT_EQ(s->Card->position().x, 384);
    EXPECT_TRUE(director().dispatcher().enabled());
    EXPECT_EQ(effects("Tool_Exit.mp3"), 1);
    const Size card = s->Card->content_size();
    // Half the card's own size, rather than (384, 512): the badge is placed in the card's
    // coordinates and so travels with it.
    EXPECT_EQ(s->Video_Badge->position(), Vec2(card.width / 2, card.height / 2));
    EXPECT_TRUE(s->Previous_Arrow->flip_x());
}

TEST_F(Level_Selection, NoTapWorksWhileTheCardSlidesIn) {
    // Entered through a page turn, input is back on at 0.7 s while the card still slides.
    run(Scene::create());
    Selected_Level = 2;
    enter(Level_Screen::createScene());
    h.advance(0.9);
    ASSERT_TRUE(director().dispatcher().enabled());
    for (Vec2 p : {kCard, kNext, kPrevious, kHome}) tap(p);
    EXPECT_EQ(effects("Tap_Sound.mp3"), 0);
    EXPECT_EQ(Selected_Level, 2);
    // Each tap uses two ticks, so the four above took 8 / 60 = 0.13 s. What remains of the 1.7 s
    // slide, plus a 0.05 s margin, is about 0.72 s.
    h.advance(1.7 - 0.9 - 4 * 2 / 60.0 + 0.05);
    tap(kNext);
    EXPECT_EQ(Selected_Level, 3);
}

TEST_F(Level_Selection, ArrowsStepWithinOneToFifteenAndTapsWaitForTheSlide) {
    struct Case {
        int from;
        Vec2 arrow;
        int to;
    };
    for (Case c : {Case{1, kNext, 2}, Case{2, kPrevious, 1}, Case{14, kNext, 15}, Case{15, kNext, 15},
                   Case{1, kPrevious, 1}}) {
        SCOPED_TRACE(c.from);
        Level_Screen* s = open(c.from);
        tap(c.arrow);
        EXPECT_EQ(Selected_Level, c.to);
        if (c.to == c.from) {
            EXPECT_EQ(effects("Tap_Sound.mp3"), 0);
            // At either end of the range the arrow stays on screen but does not answer: no sound
            // and no change of level.
            EXPECT_TRUE(s->Next_Arrow->visible() && s->Previous_Arrow->visible());
            continue;
        }
        h.advance(0.6);
        EXPECT_EQ(s->Card->texture_name(), Format("Level_Number_%d.png", c.to));
        // Still sliding: nothing answers, the card and home included.
        for (Vec2 p : {kNext, kPrevious, kHome, kCard}) tap(p);
        EXPECT_EQ(Selected_Level, c.to);
        EXPECT_EQ(h.scene_name(), "Level_Screen");
        // Subtracts the 0.6 s already waited and the 8 ticks of the four ignored taps, then adds
        // 0.05 s so that the slide has surely ended.
        h.advance(kSlide - 0.6 - 8 / 60.0 + 0.05);
        EXPECT_FLOAT_EQ(s->Card->position().x, 384);
        EXPECT_EQ(s->Card->running_action_count(), 0u);
        // The sound count runs on across scenes, so taps from this case would spoil the zero
        // expected by a later one.
        audio().clear_log();
    }
}

TEST_F(Level_Selection, OnlyThe200SquareInTheCardMiddleIsItsHitArea) {
    Level_Screen* s = open(3);
    const Rect hit = s->Card_Hit_Area();
    EXPECT_FLOAT_EQ(hit.size.width, 200);
    EXPECT_FLOAT_EQ(hit.mid_x(), 384);
    EXPECT_FLOAT_EQ(hit.mid_y(), 512);
    tap({384 + 150, 512});  // on the card's image, outside the square
    h.advance(0.5);
    EXPECT_FALSE(Open_Reward);
    // This point is (479, 417), 5 inside the square's corner at (484, 412). It lies about 134 from
    // the centre, so a round hit area of radius 100 would miss it.
    tap({384 + 95, 512 - 95});
    h.advance(0.5);
    EXPECT_TRUE(Open_Reward);
}

TEST_F(Level_Selection, OpenCardStartsTheLevelThroughTheLoadingScreen) {
    Level_Screen* s = open(4);
    tap(kCard);
    // Input goes off with the tap itself, so a second tap cannot start the level twice while the
    // card's action plays.
    EXPECT_FALSE(director().dispatcher().enabled());
    EXPECT_EQ(effects("Sparkle_SFx.mp3"), 1);
    EXPECT_EQ(s->Card->running_action_count(), 1u);
    h.advance(1.0);
    ASSERT_NE(h.layer<Loading_Screen>(), nullptr);
    EXPECT_EQ(h.layer<Loading_Screen>()->level(), 4);
    EXPECT_FALSE(h.layer<Loading_Screen>()->ad_badge()->visible());
}

TEST_F(Level_Selection, LockedCardOpensThePopupAndDoesNotStartTheLevel) {
    Level_Screen* s = open(3);
    Complete_Ad = true;  // a stale result must not count for this offer
    tap(kCard);
    EXPECT_FALSE(Complete_Ad);
    EXPECT_FALSE(Open_Reward);  // the press feedback comes first
    h.advance(0.45);
    EXPECT_TRUE(Open_Reward);
    // While the popup is open the screen's update keeps running; it is what picks up the result of
    // the video. It stops once the offer has been settled.
    EXPECT_TRUE(s->is_update_scheduled());
    EXPECT_EQ(effects("popup_on.mp3"), 1);
    h.advance(2.0);
    EXPECT_EQ(h.scene_name(), "Level_Screen");
    EXPECT_TRUE(locked_look(s));
    // The screen under the popup ignores taps: the arrows do nothing.
    tap(kNext);
    EXPECT_EQ(Selected_Level, 3);
}

TEST_F(Level_Selection, CompletedVideoUnlocksTheLevelAndFlushesTheStore) {
    Level_Screen* s = open(3);
    ask_for_video();
    EXPECT_TRUE(Show_Reward_Ad);
    EXPECT_TRUE(locked_look(s));
    ASSERT_TRUE(raise_host_callback("callSetRewardedVideoCompleted", "true"));
    // One tick lets the update see Complete_Ad and Show_Reward_Ad set together; it then unlocks
    // the card, closes the popup and clears both flags.
    h.tick();
    EXPECT_TRUE(open_look(s));
    EXPECT_FALSE(Open_Reward);
    EXPECT_FALSE(Complete_Ad || Show_Reward_Ad);
    EXPECT_FALSE(s->is_update_scheduled());
    EXPECT_EQ(effects("Popup_close.mp3"), 1);
    EXPECT_TRUE(store().get_bool("Level_Open[3]"));
    EXPECT_FALSE(store().dirty());
    EXPECT_NE(stored_file(h.store_path()).find("Level_Open[3]"), std::string::npos);
    // A second store has nothing in memory from the first, so a true value here must have come
    // from the file.
    SettingsStore reread;
    reread.open(h.store_path());
    EXPECT_TRUE(reread.get_bool("Level_Open[3]"));

    h.advance(0.5);
    tap(kCard);
    h.advance(1.0);
    ASSERT_NE(h.layer<Loading_Screen>(), nullptr);
    EXPECT_EQ(h.layer<Loading_Screen>()->level(), 3);
}

TEST_F(Level_Selection, VideoClosedEarlyOrFalseLeavesItLockedWithThePopupOpen) {
    Level_Screen* s = open(6);
    ask_for_video();
    raise_host_callback("callSetRewardedVideoClosed", "true");
    // Neither closing the video nor a completion reported as "false" counts as a reward, so the
    // offer stays open and the update keeps waiting.
    raise_host_callback("callSetRewardedVideoCompleted", "false");
    h.advance(1.0);
    EXPECT_TRUE(locked_look(s));
    EXPECT_TRUE(Open_Reward);
    EXPECT_TRUE(s->is_update_scheduled());
    EXPECT_FALSE(store().get_bool("Level_Open[6]"));
    // The player may try again.
    tap(kYes);
    h.advance(1.25);
    EXPECT_EQ(host_calls("ShowRewardedVideo"), 2);
}

TEST_F(Level_Selection, CompletedVideoNobodyAskedForUnlocksNothing) {
    Level_Screen* s = open(9);
    tap(kCard);
    h.advance(0.45);
    raise_host_callback("callSetRewardedVideoCompleted", "true");
    h.advance(0.5);
    // The result arrived, but yes was not tapped and so no video had been requested. The flag
    // alone does not unlock the card; the next tap on a locked card clears it.
    EXPECT_TRUE(Complete_Ad);
    EXPECT_TRUE(locked_look(s));
    EXPECT_FALSE(store().get_bool("Level_Open[9]"));
}

TEST_F(Level_Selection, NoClosesThePopupAndALaterVideoCannotUnlockTheNextCard) {
    Level_Screen* s = open(3);
    ask_for_video();
    tap(kNo);
    h.advance(1.2 + 0.45);
    EXPECT_FALSE(Open_Reward);
    tap(kNext);
    h.advance(kSlide);
    ASSERT_EQ(Selected_Level, 4);
    // The result comes after the popup was declined and the selection moved to level 4. With the
    // update stopped nothing acts on it, so level 3 stays closed and no second closing sound
    // plays.
    raise_host_callback("callSetRewardedVideoCompleted", "true");
    h.advance(0.5);
    EXPECT_FALSE(store().get_bool("Level_Open[3]"));
    EXPECT_FALSE(s->is_update_scheduled());
    EXPECT_EQ(effects("Popup_close.mp3"), 1);
}

TEST_F(Level_Selection, HomeAndBackLeadToTheMainMenuWhichResetsTheLevel) {
    struct Case {
        bool by_back;
        const char* transition;
        double takes;
    };
    // Home waits 0.4 s before its 0.7 s page turn, while back fades for 1.0 s. Both must switch
    // input off at once and have it on again when the menu is up.
    for (Case c : {Case{false, "page_forward", 0.4 + 0.7}, Case{true, "fade", 1.0}}) {
        SCOPED_TRACE(c.transition);
        open(7);
        if (c.by_back)
            h.back();
        else
            tap(kHome);
        EXPECT_FALSE(director().dispatcher().enabled());
        h.advance(c.takes + 0.1);
        EXPECT_EQ(h.scene_name(), "MainScreen");
        EXPECT_EQ(trace().of_type("scene").back().get("transition"), c.transition);
        EXPECT_EQ(Selected_Level, 1);
        EXPECT_TRUE(director().dispatcher().enabled());
    }
}

TEST_F(Level_Selection, LeavingWithThePopupOpenDoesNotFreezeTheNextSelection) {
    open(3);
    tap(kCard);
    h.advance(0.45);
    ASSERT_TRUE(Open_Reward);
    h.back();
    h.advance(1.1);
    // The flag is global and would outlast the scene. Left true, it would make the next selection
    // screen ignore its arrows, just as an open popup does.
    EXPECT_FALSE(Open_Reward);
    Level_Screen* again = open(1);
    tap(kNext);
    EXPECT_EQ(Selected_Level, 2);
    EXPECT_NE(again, nullptr);
}

TEST_F(Level_Selection, SelectionPastTheLastLevelShowsLevel15) {
    Selected_Level = 16;
    run(Level_Screen::createScene());
    // The correction is written back to the global while the scene is built, before the test
    // advances time, so later steps from here start at 15.
    EXPECT_EQ(Selected_Level, 15);
    EXPECT_EQ(h.layer<Level_Screen>()->Card->texture_name(), "Level_Number_15.png");
}

}  // namespace
