/*
 * Brings level 1 into a named or timed state, leaves it by the back key or a panel button, and
 * checks the scene reached, the depth of the scene stack and whether input is back on. Reach turns
 * each state name into scripted play for the back-key test. Other tests set a press against two
 * clocks that start at the last dot: the pop one second later, and the heart, which is full about
 * three seconds after it.
 */
#include "app/Level_Router.h"
#include "engine/fx/progress_timer.h"
#include "engine/system/store.h"
#include "tests/courtship/courtship_fixture.h"

namespace courtship_test {
namespace {

using engine::director;

class BackKey : public Level1, public ::testing::WithParamInterface<const char*> {
protected:
    // Each name in the list below needs a branch here. FAIL only returns from this function, so
    // the caller has to check HasFatalFailure before going on.
    void Reach(const std::string& state) {
        if (state == "idle") return;
        if (state == "mid-drag") return Carry(2, kAway);
        // The comma runs the calls left to right, so tool 2 has filled its place before it is
        // picked up again.
        if (state == "mid-drag, a place filled") return Place(2, 0), Carry(2, kAway);
        if (state == "flying back") return Carry(4, kAway), Lift(kAway);
        if (state == "carpet filling") return Tap_Tool(1);
        if (state == "completed") {
            for (int k : {1, 2, 3, 4, 5}) Use_Tool(k);
            return;
        }
        if (state == "inside the dots") return Open_Dots();
        if (state == "tracing the dots") return Open_Dots(), Trace(1, 12);
        if (state == "dots done, before the pop") {
            Open_Dots();
            Trace(1, Dot_connect::kLastDot);
            Lift(dots()->Dot[Dot_connect::kLastDot]->position());
            h.advance(0.5);
            return;
        }
        if (state == "heart filling after the pop") {
            Open_Dots();
            Trace_Heart();
            h.advance(1.5);
            return;
        }
        FAIL() << "unknown state " << state;
    }
};

TEST_P(BackKey, LeavesForTheLevelSelectionFromAnyState) {
    const std::string state = GetParam();
    Reach(state);
    ASSERT_FALSE(HasFatalFailure());
    // Taken after the state is reached, so the comparison covers just the leaving: going back must
    // save nothing.
    const std::string store_before = engine::store().dump();
    const int stops = int(engine::trace().of_type("sound_stop_all").size());
    h.back();
    EXPECT_FALSE(director().dispatcher().enabled()) << state;
    EXPECT_GT(int(engine::trace().of_type("sound_stop_all").size()), stops) << "effects stop at the key";
    h.advance(1.2);
    // The finger may still be down: lifting it over the new screen must not reach the old one.
    Lift(kAway);
    h.advance(3);
    EXPECT_TRUE(Ends_With(h.scene_name(), "Level_Screen")) << state << ": " << h.scene_name();
    EXPECT_EQ(director().stack_depth(), 0u) << "the covered date goes too";
    EXPECT_FALSE(director().ended()) << state;
    EXPECT_TRUE(director().dispatcher().enabled());
    EXPECT_EQ(engine::store().dump(), store_before);
    const auto scenes = engine::trace().of_type("scene");
    ASSERT_FALSE(scenes.empty());
    EXPECT_EQ(scenes.back().get("transition"), "fade");
}

INSTANTIATE_TEST_SUITE_P(Level1, BackKey,
                         ::testing::Values("idle", "mid-drag", "mid-drag, a place filled", "flying back", "carpet filling",
                                           "completed", "inside the dots", "tracing the dots",
                                           "dots done, before the pop", "heart filling after the pop"));

TEST_F(Level1, BackKeyIsIgnoredWhileTheHeartHasSwitchedInputOff) {
    Tap_Tool(5);
    // Half a second after tool 5 is tapped input is still off, so the key is dropped and the dots
    // open within the next 0.6 s.
    h.advance(0.5);
    h.back();
    h.advance(0.6);
    EXPECT_EQ(h.scene_name(), "Dot_connect");
}

TEST_F(Level1, ReplayFromTheDotsStartsTheDateAgain) {
    // Fills a place first; otherwise Item_4_Done would be false with or without a fresh date.
    Place(4, 4);
    Open_Dots();
    Trace(1, 5);
    Lift(dots()->Dot[5]->position());
    h.tap(kPanelReplay.x, kPanelReplay.y);
    h.advance(1.2);
    ASSERT_EQ(h.scene_name(), "Dating_View");
    EXPECT_EQ(director().stack_depth(), 0u);
    EXPECT_FALSE(date()->Done[Dating_View::Item_4_Done]) << "a fresh date";
    EXPECT_EQ(date()->Tool[4]->opacity(), 255);
    h.advance(3);
    EXPECT_FALSE(director().ended());
    EXPECT_EQ(h.scene_name(), "Dating_View");
}

// A panel button or the back key pressed between the last dot and the pop owns the scene
// change; the pop must not follow and pop a scene that is already gone.
TEST_F(Level1, LeavingTheDotsBeforeThePopDoesNotEndTheGame) {
    for (Vec2 button : {kPanelLevel, kPanelReplay}) {
        Open_Dots();
        Trace_Heart();
        h.advance(0.6);
        h.tap(button.x, button.y);
        h.advance(3);
        EXPECT_FALSE(director().ended()) << "button at x " << button.x;
        EXPECT_NE(h.scene_name(), "Dot_connect");
        // The level button ends outside the date, and the next round can open the dots only from a
        // running date. After replay the date is already there.
        if (h.scene_name() != "Dating_View") {
            director().replace_scene(Dating_View::createScene());
            h.advance(2.5);
        }
    }
    Open_Dots();
    Trace_Heart();
    h.advance(0.9);
    h.back();
    h.advance(3);
    EXPECT_FALSE(director().ended());
    EXPECT_TRUE(Ends_With(h.scene_name(), "Level_Screen")) << h.scene_name();
}

// The heart's last step comes while a panel button is already leaving: input stays off, so
// a second button cannot start a second scene change.
TEST_F(Level1, AButtonPressedAsTheHeartFillsLeavesOnce) {
    Open_Dots();
    Trace_Heart();
    h.advance(1.05);
    ASSERT_NE(date(), nullptr);
    // The two waits add up to 2.9 s after the last dot, just short of a full heart, so the heart
    // fills during the 0.1 s that follows the replay tap.
    h.advance(1.85);
    ASSERT_LT(date()->Heart_Meter->percentage(), 100.0f);
    h.tap(kPanelReplay.x, kPanelReplay.y);
    h.advance(0.1);
    ASSERT_FLOAT_EQ(date()->Heart_Meter->percentage(), 100.0f);
    EXPECT_FALSE(director().dispatcher().enabled());
    // Read while replay still waits out its 0.2 s feedback, so the one replacement counted below
    // is replay's own and the tap on level adds none.
    const int replaced = Scene_Changes("replace");
    h.tap(kPanelLevel.x, kPanelLevel.y);
    h.advance(4);
    EXPECT_EQ(Scene_Changes("replace"), replaced + 1);
    EXPECT_EQ(h.scene_name(), "Dating_View");
}

TEST(Level1Route, TheRouterOpensTheDateForLevelOne) {
    engine::Harness h;
    ASSERT_NE(router::level_route(1), nullptr);
    director().run_with_scene(router::level_route(1)->make());
    h.tick();
    EXPECT_EQ(h.scene_name(), "Dating_View");
}

}  // namespace
}  // namespace courtship_test
