/*
 * Exercises the panel of navigation buttons in a level: home, level selection, replay and next,
 * along with the back key. A test enters a level through a page turn, waits until the panel
 * answers, taps, and checks which scene follows and by which transition. Selected_Level and the
 * unlock flags in the store decide where next leads. A tap first runs a 0.2 s feedback, so the
 * scene changes a moment after the tap.
 */
#include "common/Setting_Panal.h"

#include "app/Level_Router.h"
#include "app/Level_Screen.h"
#include "app/Loading_Screen.h"
#include "app/MainScreen.h"
#include "common/Hand_Indication.h"
#include "engine/render/sprite.h"
#include "engine/ui/menu.h"
#include "engine/system/store.h"
#include "screens_fixture.h"

using namespace engine;
using screens_test::effects;
using screens_test::host_calls;

namespace {

constexpr Vec2 kHome{60, 1000}, kLevels{150, 1000}, kReplay{240, 1000}, kNext{700, 1000};

class Panel : public screens_test::Screens {
protected:
    // A level's scene as the game enters it: a 0.7 s page turn, then its panel is live.
    void enter_level(int level) {
        // The level is set before the scene is built. The empty scene gives the page turn
        // something to replace, and 0.75 s outlasts its 0.7 s.
        Selected_Level = level;
        run(Scene::create());
        enter(Tiny_Level::createScene());
        h.advance(0.75);
    }
    void tap(Vec2 p) { h.tap(p.x, p.y); }
};

TEST_F(Panel, NoButtonAnswersWhileTheSceneIsEntered) {
    Selected_Level = 4;
    run(Scene::create());
    enter(Tiny_Level::createScene());
    // In the middle of the 0.7 s page turn. The tap and the back key are dropped rather than kept
    // for later, and the same tap on home works once the scene has settled.
    h.advance(0.3);
    tap(kHome);
    h.back();
    h.advance(1.0);
    EXPECT_EQ(h.scene_name(), "Tiny_Level");
    EXPECT_EQ(effects("Tap_Sound.mp3"), 0);
    tap(kHome);
    h.advance(0.2 + 0.8);
    EXPECT_EQ(h.scene_name(), "MainScreen");
}

TEST_F(Panel, NextIsHiddenUntilTheLevelIsCompletedAndCompletesOnce) {
    enter_level(5);
    tap(kNext);
    h.advance(1.0);
    EXPECT_EQ(Selected_Level, 5);
    EXPECT_FALSE(Tiny_Panel->Next_Menu->visible());
    auto* scene = h.layer<Tiny_Level>();
    scene->Level_Completed();
    // Completing twice must still play the sound a single time.
    scene->Level_Completed();
    h.advance(0.1);
    EXPECT_TRUE(Tiny_Panel->Next_Menu->visible());
    EXPECT_EQ(effects("View_Complete_Sfx.mp3"), 1);
}

TEST_F(Panel, NextLeadsToTheNextLevelOrToTheSelectionOnALockedOne) {
    struct Case {
        int from;
        bool unlock_15;
        bool to_loading;
        bool ad;
    };
    const Case cases[] = {
        {1, false, true, true},    // level 2 open, an advertisement on the way
        {2, false, false, false},  // level 3 locked: the selection shows it
        {14, true, true, false},   // 15 unlocked in this run: no advertisement
        {4, false, true, true},
        {14, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        // Written again in each turn because the third case opens level 15, while the last one
        // expects it locked.
        progress::write_unlock_defaults();
        if (c.unlock_15) store().set_bool("Level_Open[15]", true);
        enter_level(c.from);
        h.layer<Tiny_Level>()->Level_Completed();
        // Drops what entering the level recorded, so the scene and host call checks see just the
        // result of next.
        trace().clear();
        tap(kNext);
        // The number goes up with the tap itself, before the scene changes, and also when the next
        // level is locked; the selection then shows that card.
        EXPECT_EQ(Selected_Level, c.from + 1);
        h.advance(0.2);
        if (c.to_loading) {
            Loading_Screen* l = h.layer<Loading_Screen>();
            ASSERT_NE(l, nullptr);
            EXPECT_EQ(l->level(), c.from + 1);
            EXPECT_EQ(l->ad_badge()->visible(), c.ad);
            // The advertisement is asked for while the loading screen runs, so it is counted after
            // this further wait and not on arrival.
            h.advance(0.6);
            EXPECT_EQ(host_calls("ShowFullScreenAd"), c.ad ? 1 : 0);
        } else {
            Level_Screen* s = h.layer<Level_Screen>();
            ASSERT_NE(s, nullptr);
            EXPECT_EQ(s->Card->texture_name(), Format("Level_Number_%d.png", c.from + 1));
            EXPECT_EQ(s->Card->color(), kLockedColour);
        }
        EXPECT_EQ(trace().of_type("scene").back().get("transition"), "page_forward");
    }
}

TEST_F(Panel, ReplayFromAChainedSceneRestartsTheLevelsFirstScene) {
    // Tiny_Level stands for the dot-connect scene pushed over level 1's dating scene.
    enter_level(1);
    // Replay follows the route of Selected_Level, not the scene on display, so level 1 starts over
    // from its first scene.
    tap(kReplay);
    EXPECT_FALSE(director().dispatcher().enabled());
    h.advance(0.3);
    EXPECT_NE(h.scene_name().find(router::level_route(1)->scene_class), std::string::npos);
    EXPECT_EQ(trace().of_type("scene").back().get("transition"), "page_forward");
    EXPECT_EQ(trace().of_type("sound_stop_all").size(), 1u);
}

TEST_F(Panel, LevelAndHomeButtons) {
    struct Case {
        Vec2 button;
        const char* scene;
    };
    for (Case c : {Case{kLevels, "Level_Screen"}, Case{kHome, "MainScreen"}}) {
        SCOPED_TRACE(c.scene);
        enter_level(8);
        tap(c.button);
        h.advance(0.3);
        EXPECT_EQ(h.scene_name(), c.scene);
    }
}

TEST_F(Panel, BackKeyLeadsToTheSelectionAndLeavesTheStoreAlone) {
    enter_level(11);
    // Comparing the whole dump catches a change to any key, not just to the unlock flags.
    const std::string before = store().dump();
    h.back();
    // Outlasts the 1 s fade to the selection.
    h.advance(1.1);
    EXPECT_EQ(h.scene_name(), "Level_Screen");
    EXPECT_EQ(trace().of_type("scene").back().get("transition"), "fade");
    EXPECT_EQ(store().dump(), before);
    EXPECT_EQ(Selected_Level, 11);
}

TEST_F(Panel, ReplayWithNowhereToGoGivesInputBack) {
    // Level 0 has no scene to restart. Replay switches input off when tapped, so it has to switch
    // it on again here or the player would be stuck in a scene that ignores everything.
    enter_level(0);
    tap(kReplay);
    h.advance(0.5);
    EXPECT_EQ(h.scene_name(), "Tiny_Level");
    EXPECT_TRUE(director().dispatcher().enabled());
}

TEST_F(Panel, SceneGlobalsAreClearedWhenTheSceneIsGone) {
    run(Tiny_Level::createScene());
    ASSERT_NE(Tiny_Hand, nullptr);
    ASSERT_NE(Tiny_Panel, nullptr);
    ASSERT_NE(Tiny_Popup, nullptr);
    // The pointers are cleared when the old scene is destroyed, which happens after the 0.7 s
    // transition; the wait of 1 s covers that. A pointer left set would refer to a deleted object.
    enter(Scene::create());
    h.advance(1.0);
    EXPECT_EQ(Tiny_Hand, nullptr);
    EXPECT_EQ(Tiny_Panel, nullptr);
    EXPECT_EQ(Tiny_Popup, nullptr);
}

}  // namespace
