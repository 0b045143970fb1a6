/*
 * Plays the title screen on the headless harness, from building through the button pop-ins to taps
 * and the back key. A test opens the screen, moves simulated time to a chosen moment, sends input,
 * and then reads what changed in the globals, the sprites, the trace and the audio log. The times
 * matter: a button answers only once it has popped in, and an accepted tap starts a 0.2 s press
 * feedback during which further taps are dropped. The globals `music` and `Selected_Level` are
 * shared with the screen, so tests set them before opening it or read them after a tap.
 */
#include "app/Level_Screen.h"
#include "app/Loading_Screen.h"
#include "app/MainScreen.h"
#include "engine/render/sprite.h"
#include "screens_fixture.h"

using namespace engine;
using screens_test::effects;
using screens_test::host_calls;

namespace {

// The button positions of the title screen, by MainScreen::Button.
constexpr Vec2 kAt[] = {{384, 150}, {257, 150}, {521, 150}, {652, 150}, {128, 150}};
// Start_Effect at 0.7 s; the last button (rate) has popped in by 2.15 s.
constexpr double kAllButtonsIn = 2.2;

class Main_Screen : public screens_test::Screens {
protected:
    // Runs the screen as the first scene, so no transition delays its timeline, and one frame has
    // already passed on return. The pointer belongs to the running scene and must not be kept
    // across another open().
    MainScreen* open() {
        run(MainScreen::createScene());
        return h.layer<MainScreen>();
    }
    // The enum value is the index into kAt, so reordering the buttons without the table would send
    // taps to the wrong places.
    void tap(MainScreen::Button b) { h.tap(kAt[b].x, kAt[b].y); }
};

TEST_F(Main_Screen, BuildingResetsTheLevelAndTheSoundImageFollowsMusic) {
    struct Case {
        int music;
        const char* image;
    };
    // `music` is 0 while sound is on and 1 while it is off. The level is set to 9 in each turn so
    // that the 1 read back can only come from building the screen.
    for (Case c : {Case{0, "Btn_Sound_On.png"}, Case{1, "Btn_Sound_Off.png"}}) {
        Selected_Level = 9;
        music = c.music;
        MainScreen* s = open();
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(Selected_Level, 1);
        EXPECT_EQ(s->Buttons[MainScreen::Sound]->texture_name(), c.image);
        for (Sprite* b : s->Buttons) EXPECT_EQ(b->scale(), 0.0f);
    }
}

TEST_F(Main_Screen, EntryDropsTheTitleAndPopsTheButtonsInOrder) {
    MainScreen* s = open();
    // With the frame from open() this ends just short of 0.7 s, and the next 0.1 s crosses it, so
    // the pair of checks brackets the moment the effect starts.
    h.advance(0.65);
    EXPECT_EQ(effects("Tool_Exit.mp3"), 0);
    h.advance(0.1);
    EXPECT_EQ(effects("Tool_Exit.mp3"), 1);
    // 0.65 + 0.1 s have gone by, so the remaining 1.45 s brings the total to 2.2 s.
    h.advance(kAllButtonsIn - 0.75);
    EXPECT_NEAR(s->Title->position().x, 369, 1e-3);
    EXPECT_NEAR(s->Title->position().y, 907, 1e-3);
    EXPECT_EQ(effects("Button_Scale.mp3"), 5);
    for (Sprite* b : s->Buttons) EXPECT_FLOAT_EQ(b->scale(), 1.0f);
}

TEST_F(Main_Screen, CoupleBlinksForABeatEveryCycle) {
    MainScreen* s = open();
    // The samples fall at about 0.05, 0.15 and 1.15 s: blink, normal picture, and blink again in
    // the next cycle.
    h.advance(0.05);
    EXPECT_EQ(s->Couple->texture_name(), "MS_Character_2.png");
    h.advance(0.1);
    EXPECT_EQ(s->Couple->texture_name(), "MS_Character_1.png");
    h.advance(1.0);
    EXPECT_EQ(s->Couple->texture_name(), "MS_Character_2.png");
}

TEST_F(Main_Screen, AButtonStillPoppingInIgnoresATap) {
    // Play pops in from 1.45 s to 1.65 s; share has not started by 1.5 s.
    MainScreen* s = open();
    h.advance(1.5);
    tap(MainScreen::Play);
    tap(MainScreen::Share);
    // By now both buttons have finished popping in, so a tap that had been queued rather than
    // dropped would show its effect.
    h.advance(1.0);
    EXPECT_EQ(effects("Tap_Sound.mp3"), 0);
    EXPECT_EQ(host_calls("openShare"), 0);
    EXPECT_EQ(h.layer<MainScreen>(), s);
    // An accepted tap on play turns input off at once, so input still being on is further proof
    // that nothing was started.
    EXPECT_TRUE(director().dispatcher().enabled());
}

TEST_F(Main_Screen, SoundTogglesAndTwiceIsBackToTheStart) {
    MainScreen* s = open();
    h.advance(kAllButtonsIn);
    // A volume other than the full 1.0 tells restoring the earlier value apart from merely setting
    // the default again.
    audio().set_background_music_volume(0.2f);
    tap(MainScreen::Sound);
    EXPECT_EQ(music, 1);
    EXPECT_EQ(audio().background_music_volume(), 0.0f);
    EXPECT_EQ(audio().effects_volume(), 0.0f);
    EXPECT_EQ(s->Buttons[MainScreen::Sound]->texture_name(), "Btn_Sound_Off.png");
    // A tap during the press feedback is ignored.
    tap(MainScreen::Sound);
    EXPECT_EQ(music, 1);
    // Outlasts the 0.2 s press feedback, so the next tap counts and switches the sound back.
    h.advance(0.3);
    tap(MainScreen::Sound);
    EXPECT_EQ(music, 0);
    EXPECT_FLOAT_EQ(audio().background_music_volume(), 0.2f);
    EXPECT_FLOAT_EQ(audio().effects_volume(), 1.0f);
    EXPECT_EQ(s->Buttons[MainScreen::Sound]->texture_name(), "Btn_Sound_On.png");
}

TEST_F(Main_Screen, ShareAtOnceRateAndMoreAppsAfterTheFeedback) {
    struct Case {
        MainScreen::Button button;
        bool at_once;
        std::function<int()> done;
    };
    auto url_opened = [] { return int(trace().of_type("url").size()); };
    const Case cases[] = {
        {MainScreen::Share, true, [] { return host_calls("openShare"); }},
        {MainScreen::Rate, false, [] { return host_calls("RateUs"); }},
        {MainScreen::More_Apps, false, url_opened},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        open();
        h.advance(kAllButtonsIn);
        // Clearing after the pop-ins lets every case count from zero; otherwise the calls of the
        // previous turn would be added in.
        trace().clear();
        audio().clear_log();
        tap(c.button);  // two frames: the feedback (0.2 s) is still running
        EXPECT_EQ(effects("Tap_Sound.mp3"), 1);
        EXPECT_EQ(c.done(), c.at_once ? 1 : 0);
        h.advance(0.2);
        EXPECT_EQ(c.done(), 1);
        EXPECT_EQ(h.scene_name(), "MainScreen");
    }
    // The trace was cleared at the start of the last turn, so it holds what More_Apps recorded.
    // That case has to stay last: after another one the list could be empty and front() would have
    // nothing to return.
    EXPECT_NE(trace().of_type("url").front().get("url").find("play.google.com"), std::string::npos);
}

TEST_F(Main_Screen, PlayLeadsThroughTheLoadingScreenToTheLevelSelection) {
    open();
    h.advance(kAllButtonsIn);
    tap(MainScreen::Play);
    // Input goes off with the tap itself, before the feedback ends, so nothing can interrupt the
    // way to the next screen.
    EXPECT_FALSE(director().dispatcher().enabled());
    EXPECT_EQ(effects("Sparkle_SFx.mp3"), 1);
    h.advance(0.2);
    ASSERT_NE(h.layer<Loading_Screen>(), nullptr);
    // Level 0 is what the loading screen reports when it leads to the selection instead of into a
    // level.
    EXPECT_EQ(h.layer<Loading_Screen>()->level(), 0);
    EXPECT_EQ(trace().of_type("scene").back().get("transition"), "page_forward");
    h.advance(0.7 + 1.0 + 0.1);
    ASSERT_NE(h.layer<Level_Screen>(), nullptr);
    // The card shows level 1 because building the title screen set Selected_Level to 1.
    EXPECT_EQ(h.layer<Level_Screen>()->Card->texture_name(), "Level_Number_1.png");
}

TEST_F(Main_Screen, BackKeyEndsTheGameWithoutADialog) {
    open();
    h.advance(kAllButtonsIn);
    h.back();
    EXPECT_TRUE(director().ended());
    EXPECT_EQ(director().exit_status(), 0);
    // The stop is the last audio call, so no sound is started after it on the way out.
    EXPECT_EQ(audio().calls().back().kind, AudioCall::stop_all);
    EXPECT_EQ(h.scene_name(), "MainScreen");
}

}  // namespace
