/*
 * Covers what the screens have in common: the scale factors from design to window size, the back
 * key, the input switch, and the order in which layers receive a touch. The factors POSX and POSY
 * are globals computed from a window size. The other tests run real screens or the minimal level,
 * send input, and read the scene name, the audio log and the logged touch points.
 */
#include <vector>

#include "app/Level_Screen.h"
#include "app/MainScreen.h"
#include "common/Design.h"
#include "common/Reward_Popup.h"
#include "engine/render/sprite.h"
#include "screens_fixture.h"

using namespace engine;
using screens_test::effects;

namespace {

// Portrait divides by 768 x 1024 and landscape by 1024 x 768: 1536 / 768 and 2048 / 1024 both give
// 2. For the square window x is 1000 / 1024, about 0.98, where the portrait rule would give 1000 /
// 768, about 1.30.
TEST(Design_Factors, FollowTheWindowsOrientation) {
    struct Case {
        Size window;
        float posx, posy;
    };
    const Case cases[] = {
        {{768, 1024}, 1.0f, 1.0f},    // the design size
        {{1536, 2048}, 2.0f, 2.0f},   // portrait, twice as large
        {{2048, 1536}, 2.0f, 2.0f},   // landscape: W / 1024 and H / 768
        {{1024, 768}, 1.0f, 1.0f},
        {{1000, 1000}, 1000.0f / 1024, 1000.0f / 1024},  // square counts as portrait for y only
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.window.width << "x" << c.window.height);
        Update_Design_Factors(c.window);
        EXPECT_FLOAT_EQ(POSX, c.posx);
        EXPECT_FLOAT_EQ(POSY, c.posy);
    }
    // The factors outlive the test, so they go back to 1.0 for whatever runs next in the process.
    Update_Design_Factors(Size{768, 1024});
}

class Skeleton : public screens_test::Screens {
protected:
    std::vector<std::string> logs() {
        std::vector<std::string> out;
        for (auto& e : trace().of_type("log")) out.push_back(e.get("text"));
        return out;
    }
};

TEST_F(Skeleton, BackKeyInAnActivitySceneStopsEffectsAndOpensTheSelectionOnTheSameLevel) {
    Selected_Level = 5;
    run(Tiny_Level::createScene());
    // The panel switches input on 1 s after its scene is built; a shorter wait would have the key
    // ignored.
    h.advance(1.1);
    // Empties the log so that its first entry is what the back key caused.
    audio().clear_log();
    h.back();
    EXPECT_FALSE(director().dispatcher().enabled());
    ASSERT_FALSE(audio().calls().empty());
    EXPECT_EQ(audio().calls().front().kind, AudioCall::stop_all);
    h.advance(1.1);
    EXPECT_EQ(h.scene_name(), "Level_Screen");
    EXPECT_EQ(h.layer<Level_Screen>()->Card->texture_name(), "Level_Number_5.png");
}

TEST_F(Skeleton, NothingAnswersWhileInputIsOff) {
    run(Tiny_Level::createScene());
    h.advance(1.1);
    Activity_Scene::Disable_touch();
    h.back();
    h.tap(60, 1000);  // the panel's home button
    h.advance(1.5);
    EXPECT_EQ(h.scene_name(), "Tiny_Level");
    EXPECT_EQ(effects("Tap_Sound.mp3"), 0);
    // The earlier key and tap are not replayed when input returns; it takes a new press to leave.
    Activity_Scene::Enable_touch();
    h.back();
    h.advance(1.1);
    EXPECT_EQ(h.scene_name(), "Level_Screen");
}

TEST_F(Skeleton, TouchEndedLogsThePointInDesignUnits) {
    struct Case {
        const char* name;
        Scene* (*make)();
        // The time the screen needs before it answers touches, which differs from screen to
        // screen.
        double settle;
        int lines;  // a screen's reward popup logs the same point
    };
    for (Case c : {Case{"MainScreen", &MainScreen::createScene, 2.2, 1},
                   Case{"Level_Screen", &Level_Screen::createScene, 1.75, 2},
                   Case{"Tiny_Level", &Tiny_Level::createScene, 1.1, 2}}) {
        SCOPED_TRACE(c.name);
        Selected_Level = 1;
        run(c.make());
        h.advance(c.settle);
        trace().clear();
        h.tap(500, 900);  // away from every button
        EXPECT_EQ(h.scene_name(), c.name);
        int lines = 0;
        // Adds 1 for each matching line. The match is on the exact text, so the two decimals are
        // part of what is checked.
        for (const std::string& l : logs()) lines += l == "X=500.00,Y=900.00";
        EXPECT_EQ(lines, c.lines);
    }
}

TEST_F(Skeleton, APanelButtonTakesItsTouchBeforeTheScene) {
    run(Tiny_Level::createScene());
    h.advance(1.1);
    trace().clear();
    h.down(240, 1000);
    h.up(240, 1000);
    int lines = 0;
    for (const std::string& l : logs()) lines += l == "X=240.00,Y=1000.00";
    EXPECT_EQ(lines, 1);  // the popup above the panel only
    // The replay button took the touch, so the scene beneath never stored it and its point is
    // still the default zero.
    EXPECT_EQ(h.layer<Tiny_Level>()->Touch_Point, Vec2());
}
}  // namespace
