// Leaving level 14 from any of its three scenes: the back key, replay and the route.
#include "app/Level_Router.h"
#include "engine/system/store.h"
#include "tests/mandap/mandap_fixture.h"

namespace mandap_test {
namespace {

// One row of the back-key table. The state text does double duty: Get_To compares it to choose the
// steps to play, and the name generator below turns it into the test's name, so two rows must
// still differ once spaces and hyphens have become underscores.
struct Back_Case {
    const char* state;
    bool input_on;  // else the key is not heard: a step has switched input off
};

class BackKey : public Level14, public ::testing::WithParamInterface<Back_Case> {
protected:
    // Plays a fresh mandap forward to the named state. Each chain of comma expressions runs from
    // left to right, and a fatal failure inside one helper does not stop the helpers after it, so
    // the caller has to check HasFatalFailure before relying on the state.
    void Get_To(const std::string& state) {
        if (state == "idle") return;
        if (state == "tilak walk") return Tap_Slot();
        // There is no Lift here, so the finger is still down when the back key arrives.
        if (state == "mid-drag") return Reach(2), Carry(kAway);
        if (state == "garland flying back") return Reach(2), Carry(kAway), Lift(kAway);
        if (state == "hastmelap being pushed") return Reach(4), Tap_Slot(), h.advance(0.1);
        if (state == "inside the hastmelap") return Reach(4), Open_Melap();
        if (state == "hastmelap before its pop") return Reach(4), Open_Melap(), Melap_Taps(), h.advance(1.5);
        if (state == "inside the sindoor") return Reach(6), Open_Sindoor();
        if (state == "sindoor half filled") return Reach(6), Open_Sindoor(), Sindoor_Strokes(10);
        if (state == "sindoor hand leaving") return Reach(6), Open_Sindoor(), Sindoor_Strokes(20), h.advance(1.0);
        if (state == "phera dissolving") return Reach(7), Tap_Slot(), h.advance(3.0);
        if (state == "completed") return Reach(8), h.advance(2.5);
        FAIL() << "unknown state " << state;
    }
};

TEST_P(BackKey, LeadsToTheLevelSelectionLeavingNothingPausedUnderIt) {
    const Back_Case c = GetParam();
    Get_To(c.state);
    ASSERT_FALSE(HasFatalFailure());
    // Reaching a late state may already have popped close-ups, so the final count is compared with
    // this baseline and not with zero.
    const int pops = Scene_Changes("pop");
    const std::string store_before = engine::store().dump();
    // Checks the premise of the row first: the expected outcome depends on whether the dispatcher
    // accepts input at the moment of the key.
    ASSERT_EQ(director().dispatcher().enabled(), c.input_on) << c.state;
    h.back();
    h.advance(1.2);
    // The finger goes up only 1.2 s after the key, so a drag begun in the mandap ends after the
    // change of scene has started.
    Lift(kAway);
    h.advance(3);
    // With input off the key must have no effect. The checks further down describe an arrival at
    // the level selection, so these rows end here.
    if (!c.input_on) {
        EXPECT_FALSE(Ends_With(h.scene_name(), "Level_Screen")) << c.state << ": the key was not heard";
        return;
    }
    EXPECT_TRUE(Ends_With(h.scene_name(), "Level_Screen")) << c.state << ": " << h.scene_name();
    EXPECT_EQ(director().stack_depth(), 0u) << c.state << ": the mandap must not stay paused under it";
    EXPECT_FALSE(director().ended());
    EXPECT_TRUE(director().dispatcher().enabled());
    // The whole store is compared as text, so leaving may neither add, remove nor change an entry,
    // even from the completed state.
    EXPECT_EQ(engine::store().dump(), store_before);
    EXPECT_EQ(engine::trace().of_type("scene").back().get("transition"), "fade");
    EXPECT_EQ(Scene_Changes("pop"), pops) << c.state << ": a dropped close-up never pops";
    // Whatever was under way in the dropped scenes stays gone.
    const int scenes = int(engine::trace().of_type("scene").size());
    // Six more seconds give a leftover timer or action time to fire. Scene events of every kind
    // are counted, so a late push or replace shows up as well as a pop.
    h.advance(6);
    EXPECT_EQ(int(engine::trace().of_type("scene").size()), scenes) << c.state;
}

INSTANTIATE_TEST_SUITE_P(Level14, BackKey,
                         ::testing::Values(Back_Case{"idle", true}, Back_Case{"tilak walk", true},
                                           Back_Case{"mid-drag", true}, Back_Case{"garland flying back", true},
                                           Back_Case{"hastmelap being pushed", false},
                                           Back_Case{"inside the hastmelap", true},
                                           Back_Case{"hastmelap before its pop", true},
                                           Back_Case{"inside the sindoor", true}, Back_Case{"sindoor half filled", true},
                                           Back_Case{"sindoor hand leaving", true},
                                           Back_Case{"phera dissolving", false}, Back_Case{"completed", true}),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so
                             // "mid-drag" becomes "mid_drag".
                             std::string n = info.param.state;
                             for (char& ch : n)
                                 if (ch == ' ' || ch == '-') ch = '_';
                             return n;
                         });

TEST_F(Level14, ReplayFromEitherCloseUpStartsTheMandapAfresh) {
    for (int step : {int(Mandap_Decoration::Hastmelap), int(Mandap_Decoration::Sindoor)}) {
        // Each round needs a mandap at its first step, because Reach plays forward from there.
        director().replace_scene(Mandap_Decoration::createScene());
        h.advance(kToolRise);
        Reach(step);
        ASSERT_FALSE(HasFatalFailure());
        Tap_Slot();
        h.advance(1.3);
        // The close-up must be running before replay is tapped, since the scene name checked
        // afterwards would also match a mandap that had never been left.
        ASSERT_NE(h.scene_name(), "Mandap_Decoration");
        h.tap(kPanelReplay.x, kPanelReplay.y);
        h.advance(1.2);
        ASSERT_EQ(h.scene_name(), "Mandap_Decoration") << "step " << step;
        EXPECT_EQ(director().stack_depth(), 0u);
        EXPECT_EQ(mandap()->Step, 1) << "a fresh mandap";
        const auto scenes = engine::trace().of_type("scene");
        EXPECT_EQ(scenes.back().get("how"), "replace");
        EXPECT_EQ(scenes.back().get("transition"), "page_forward");
        // The dropped close-up never pops into the new mandap.
        h.advance(8);
        EXPECT_EQ(h.scene_name(), "Mandap_Decoration");
        EXPECT_EQ(mandap()->Step, 1);
        EXPECT_FALSE(director().ended());
    }
}

// This test has no fixture, so it creates its own harness before it touches the director. The
// scene comes from the route's own make function, and one frame runs before its name is read.
TEST(Level14Route, TheRouterOpensTheMandapForLevelFourteen) {
    engine::Harness h;
    const router::Route* r = router::level_route(14);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->page, engine::TransitionKind::page_forward);
    director().run_with_scene(r->make());
    h.tick();
    EXPECT_EQ(h.scene_name(), "Mandap_Decoration");
}

}  // namespace
}  // namespace mandap_test
