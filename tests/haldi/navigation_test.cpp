// Where level 3 starts and where its panel leads: the router, replay from either scene, and
// next from the removal scene once the level is complete.
#include "app/Level_Router.h"
#include "engine/system/store.h"
#include "tests/haldi/haldi_fixture.h"

namespace haldi_test {
namespace {

using engine::director;

// Counts the recorded host calls with this method name; each comparison adds 0 or 1.
int Host_Calls(const std::string& method) {
    int n = 0;
    for (auto& e : engine::trace().of_type("host_call")) n += e.get("method") == method;
    return n;
}

TEST(Level3Route, TheRouterOpensTheMakingSceneForLevelThree) {
    engine::Harness h;
    const router::Route* r = router::level_route(3);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->page, engine::TransitionKind::page_forward);
    // Makes the scene through the route's own function, so a wrong entry in the route table shows
    // up here and not just in play.
    director().run_with_scene(r->make());
    h.tick();
    EXPECT_EQ(h.scene_name(), "Haldi_Making_View");
    // Both globals must point into the layer that is running, since other code reaches the hand
    // and the panel through them.
    EXPECT_EQ(HaldiHand, h.layer<Haldi_Making_View>()->Hand);
    EXPECT_EQ(setting_Haldi, h.layer<Haldi_Making_View>()->Panel);
}

TEST_F(Making, ReplayStartsTheMakingSceneAfresh) {
    // Leaves the heap at height 0.7 and tool 2 white, so that scale 0 and a white tool 1 further
    // down can only come from a new scene.
    Use(1);
    h.tap(kPanelReplay.x, kPanelReplay.y);
    h.advance(1.0);
    ASSERT_EQ(h.scene_name(), "Haldi_Making_View");
    const auto scenes = engine::trace().of_type("scene");
    EXPECT_EQ(scenes.back().get("transition"), "page_forward");
    EXPECT_EQ(view()->Powder->scale(), 0.0f) << "a fresh bowl";
    EXPECT_TRUE(view()->Tray.Is_White(1));
}

TEST_F(Removal, ReplayStartsTheLevelAgainWithTheMakingScene) {
    // Paints a few points first, so that replay is pressed in the middle of the level. It has to
    // lead back to the making scene, not to a fresh removal scene.
    ASSERT_TRUE(Pick(Haldi_Remove_View::kPaint));
    Paint_Route(Tool_Pos(Haldi_Remove_View::kPaint), 0, 4);
    Up(Point(4));
    h.tap(kPanelReplay.x, kPanelReplay.y);
    h.advance(1.0);
    EXPECT_EQ(h.scene_name(), "Haldi_Making_View");
    EXPECT_EQ(engine::trace().of_type("scene").back().get("transition"), "page_forward");
}

TEST_F(Removal, NextLeadsToLevelFourThroughTheLoadingScreenWithAnAdvertisement) {
    const std::string store_before = engine::store().dump();
    // Ascending order matters: the soap is refused until the haldi is finished.
    for (int k = 1; k <= Haldi_Remove_View::kTools; ++k) Finish(k);
    h.advance(1.0);
    ASSERT_TRUE(view()->Is_Level_Completed());
    EXPECT_EQ(engine::store().dump(), store_before) << "completing the level writes nothing";
    h.tap(kPanelNext.x, kPanelNext.y);
    // After 0.3 s the loading screen is up, the advertisement has been requested by 0.8 s, and
    // level four's scene is there by 2.3 s.
    h.advance(0.3);
    EXPECT_EQ(Selected_Level, 4);
    EXPECT_EQ(h.scene_name(), "Loading_Screen");
    h.advance(0.5);
    EXPECT_EQ(Host_Calls("ShowFullScreenAd"), 1) << "leaving level 3 shows an advertisement";
    h.advance(1.5);
    EXPECT_EQ(h.scene_name(), "Bridal_Spa_View");
}

// Home, level selection and replay from each scene of the level: where they lead and how.
struct Button_Case {
    bool removal;
    Vec2 button;
    // Compared with the end of the scene's name, so anything in front of it is ignored.
    const char* scene;
    const char* transition;
};
class PanelButtons : public Level3, public ::testing::WithParamInterface<Button_Case> {};

TEST_P(PanelButtons, LeadWhereThePanelSays) {
    const Button_Case c = GetParam();
    if (c.removal)
        Start(Haldi_Remove_View::createScene(), 1.6);
    else
        Start(Haldi_Making_View::createScene(), 2.1);
    h.tap(c.button.x, c.button.y);
    h.advance(0.3);
    // 0.3 s falls inside the 0.7 s transition. Input has to be off then, so that a second tap
    // cannot start another scene change.
    EXPECT_FALSE(director().dispatcher().enabled()) << "input off while leaving";
    h.advance(1.0);
    EXPECT_TRUE(Ends_With(h.scene_name(), c.scene)) << h.scene_name();
    const auto scenes = engine::trace().of_type("scene");
    ASSERT_FALSE(scenes.empty());
    EXPECT_EQ(scenes.back().get("transition"), c.transition);
    EXPECT_EQ(scenes.back().get("duration"), "0.7");
    EXPECT_EQ(Played("Tap_Sound.mp3"), 1);
}

// Three buttons from each of the two scenes. Replay leads to the making scene from both, and next
// is left out because it needs a completed level.
INSTANTIATE_TEST_SUITE_P(
    Level3, PanelButtons,
    ::testing::Values(Button_Case{false, kPanelHome, "MainScreen", "page_forward"},
                      Button_Case{false, kPanelLevel, "Level_Screen", "page_forward"},
                      Button_Case{false, kPanelReplay, "Haldi_Making_View", "page_forward"},
                      Button_Case{true, kPanelHome, "MainScreen", "page_forward"},
                      Button_Case{true, kPanelLevel, "Level_Screen", "page_forward"},
                      Button_Case{true, kPanelReplay, "Haldi_Making_View", "page_forward"}));

}  // namespace
}  // namespace haldi_test
