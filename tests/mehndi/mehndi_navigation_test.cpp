// Into and out of the henna scenes: the router's rows, the back key of each scene, and the
// panel's replay and next buttons once the level is complete.
#include "app/Level_Router.h"
#include "engine/system/trace.h"
#include "tests/mehndi/mehndi_fixture.h"

namespace mehndi_test {
namespace {

using engine::director;

// Unlike the tray and the points, these two positions are written out here, so they must be
// changed by hand if the panel's buttons move.
constexpr Vec2 kPanelReplay{240, 1000};
constexpr Vec2 kPanelNext{700, 1000};

bool Ends_With(const std::string& s, const std::string& tail) {
    // The length check has to come first: the sizes are unsigned, and subtracting a longer tail
    // would wrap round to a huge position.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// One harness serves both levels, as the second scene is simply run in place of the first. A frame
// passes before each name is read.
TEST(MehndiRoute, TheRouterOpensBothScenesWithABackwardPage) {
    engine::Harness h;
    for (auto [level, name] : {std::pair{6, "Hand_Mahendi_View"}, std::pair{7, "Leg_Mahendi_View"}}) {
        const router::Route* r = router::level_route(level);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->page, engine::TransitionKind::page_backward);
        director().run_with_scene(r->make());
        h.tick();
        EXPECT_EQ(h.scene_name(), name);
    }
}

template <class View> class Leave : public Mehndi_Test<View> {
protected:
    // Chooses the expectations that differ between the two views, such as the following scene and
    // the number of advertisements.
    static constexpr bool kHand = std::is_same_v<View, Hand_Mahendi_View>;

    // Plays a fresh scene to the named state. Its assertions return only from this function, so
    // callers wrap it in ASSERT_NO_FATAL_FAILURE.
    void Reach(const std::string& state) {
        if (state == "idle") return;
        if (state == "showering") {
            ASSERT_NO_FATAL_FAILURE(this->Reach_Tool(2));
            ASSERT_TRUE(this->Pick(2));
            // The finger stays down on the first point, so the shower is still held when the back
            // key comes.
            this->Move(this->Point(0));
            return;
        }
        if (state == "strip up") return this->Reach_Strip();
        if (state == "completed") {
            ASSERT_NO_FATAL_FAILURE(this->Reach_Tool(9));
            ASSERT_NO_FATAL_FAILURE(this->Use_Fully(9));
            // The level completes one second after the dryer, and 1.2 s covers that wait.
            this->h.advance(1.2);
            return;
        }
        FAIL() << "unknown state " << state;
    }
};
using Views = ::testing::Types<Hand_Mahendi_View, Leg_Mahendi_View>;
TYPED_TEST_SUITE(Leave, Views);

TYPED_TEST(Leave, TheBackKeyLeadsToTheLevelSelectionFromAnyState) {
    auto& h = this->h;
    for (const char* state : {"idle", "showering", "strip up", "completed"}) {
        SCOPED_TRACE(state);
        // All four states share one test, so each starts from a new scene and nothing carries over
        // from the state before.
        director().replace_scene(TypeParam::createScene());
        h.advance(kSettle);
        // The pointer from SetUp or from the previous round belongs to a replaced scene, and the
        // fixture's helpers all work through this->view.
        this->view = h.template layer<TypeParam>();
        ASSERT_NE(this->view, nullptr);
        ASSERT_NO_FATAL_FAILURE(this->Reach(state));
        const std::string store_before = engine::store().dump();
        // The trace keeps the events of earlier rounds, so only growth beyond this number shows
        // that the key stopped the sounds.
        const auto stops = engine::trace().of_type("sound_stop_all").size();
        h.back();
        EXPECT_GT(engine::trace().of_type("sound_stop_all").size(), stops);
        // Checked before any time passes: the key itself switches input off, and the fade's end
        // must switch it on again.
        EXPECT_FALSE(director().dispatcher().enabled()) << "off while the fade runs";
        h.advance(1.2);
        // In the showering state this releases a finger that went down in the old scene; in the
        // others it is a stray release.
        h.up(384, 600);
        h.advance(2);
        EXPECT_TRUE(Ends_With(h.scene_name(), "Level_Screen")) << h.scene_name();
        EXPECT_TRUE(director().dispatcher().enabled());
        EXPECT_EQ(engine::store().dump(), store_before);
        const auto scenes = engine::trace().of_type("scene");
        ASSERT_FALSE(scenes.empty());
        EXPECT_EQ(scenes.back().get("transition"), "fade");
    }
}

TYPED_TEST(Leave, ReplayAfterCompletionStartsTheSceneAfresh) {
    auto& h = this->h;
    ASSERT_NO_FATAL_FAILURE(this->Reach("completed"));
    h.tap(kPanelReplay.x, kPanelReplay.y);
    h.advance(1.2);
    auto* fresh = h.template layer<TypeParam>();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, this->view);
    EXPECT_EQ(fresh->Next_Stage, 1);
    EXPECT_EQ(engine::trace().of_type("scene").back().get("transition"), "page_backward");
    // The washing tray needs this time to pop in before its first tool can be white and visible.
    h.advance(1.0);
    EXPECT_TRUE(fresh->Tray.Is_White(1));
    EXPECT_TRUE(fresh->Tray.Tool(1)->visible());
}

TYPED_TEST(Leave, NextLeadsToTheFollowingLevelWithAnAdvertisementOnlyAfterTheHand) {
    auto& h = this->h;
    ASSERT_NO_FATAL_FAILURE(this->Reach("completed"));
    // Read before the tap, because the next button raises Selected_Level itself, from 6 to 7 after
    // the hand.
    const int level = Selected_Level;
    h.tap(kPanelNext.x, kPanelNext.y);
    h.advance(3.0);
    EXPECT_EQ(Selected_Level, level + 1);
    int ads = 0;
    for (auto& e : engine::trace().of_type("host_call")) ads += e.get("method") == "ShowFullScreenAd";
    EXPECT_EQ(ads, this->kHand ? 1 : 0);
    bool loading = false;
    // The loading screen has gone again by the time the clock stops, so it is looked for in the
    // trace and not in the current scene name.
    for (auto& e : engine::trace().of_type("scene")) loading |= e.get("name") == "Loading_Screen";
    EXPECT_TRUE(loading);
    EXPECT_TRUE(Ends_With(h.scene_name(), this->kHand ? "Leg_Mahendi_View" : "Makeup_View")) << h.scene_name();
}

}  // namespace
}  // namespace mehndi_test
