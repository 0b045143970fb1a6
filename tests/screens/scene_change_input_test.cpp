// The presses a quick player makes while a screen is being left: none may land on the
// screen coming in before its transition has ended.
#include "app/Level_Screen.h"
#include "engine/system/trace.h"
#include "screens_fixture.h"

using namespace engine;

namespace {

constexpr Vec2 kHome{60, 1000};

class QuickPresses : public screens_test::Screens {
protected:
    void enter_level() {
        Selected_Level = 4;
        run(Scene::create());
        enter(Tiny_Level::createScene());
    }
    // The scenes entered from now on, by name.
    std::vector<std::string> scenes_since(std::size_t from) const {
        std::vector<std::string> out;
        const auto& ev = trace().events();
        for (std::size_t i = from; i < ev.size(); ++i)
            if (ev[i].type == "scene") out.push_back(ev[i].get("name"));
        return out;
    }
    std::size_t mark() const { return trace().events().size(); }
};

// The selection's card slides in with input off and switches it on at the end of its slide;
// leaving by back during the slide must not let that switch reach the main menu fading in.
TEST_F(QuickPresses, BackTwiceOnTheLevelSelectionStopsAtTheMainMenu) {
    run(Scene::create());
    enter(Level_Screen::createScene());
    h.advance(1.2);  // the page turn is over, the card is still sliding
    ASSERT_TRUE(director().dispatcher().enabled());
    const auto from = mark();
    h.back();
    h.advance(0.6);
    h.back();
    h.advance(1.0);
    EXPECT_FALSE(director().ended()) << "the second back reached the main menu during its fade";
    EXPECT_EQ(h.scene_name(), "MainScreen");
    EXPECT_EQ(scenes_since(from), std::vector<std::string>{"MainScreen"});
}

// The panel switches input on 1 s after its scene was built; in a level left by back within
// that second, the switch must not let a second back skip the level selection.
TEST_F(QuickPresses, BackTwiceInALevelStopsAtTheLevelSelection) {
    enter_level();
    h.advance(0.75);
    const auto from = mark();
    h.back();
    // Backs all through the 1 s fade.
    for (int i = 0; i < 4; ++i) {
        h.advance(0.2);
        h.back();
    }
    h.advance(0.5);
    EXPECT_FALSE(director().ended());
    EXPECT_EQ(h.scene_name(), "Level_Screen");
    EXPECT_EQ(scenes_since(from), std::vector<std::string>{"Level_Screen"});
}

// Home from the panel, then back pressed over and over: home is where the game goes, and
// it stays running. The tap comes before the panel's re-enable timer (which then falls in
// the button's feedback) and just after the entering transition (it then falls in the
// page turn to the main menu).
TEST_F(QuickPresses, HomeThenBackReachesTheMainMenuAndKeepsRunning) {
    for (double tap_at : {0.72, 0.85}) {
        SCOPED_TRACE(tap_at);
        director().reset();
        trace().clear();
        enter_level();
        h.advance(tap_at);
        const auto from = mark();
        h.tap(kHome.x, kHome.y);
        // Backs all through the feedback and the page turn (0.2 s + 0.7 s).
        for (int i = 0; i < 8; ++i) {
            h.tick(6);
            h.back();
        }
        h.advance(0.5);
        EXPECT_FALSE(director().ended());
        EXPECT_EQ(h.scene_name(), "MainScreen");
        EXPECT_EQ(scenes_since(from), std::vector<std::string>{"MainScreen"});
        EXPECT_TRUE(director().dispatcher().enabled());
    }
}

}  // namespace
