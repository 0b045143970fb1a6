// The making scene's looped sounds never outlive it, whichever way the player leaves while
// one is about to start or is playing.
#include "engine/backend/headless/session.h"
#include "engine/input/dispatcher.h"
#include "tests/haldi/haldi_fixture.h"

namespace haldi_test {
namespace {

using engine::director;
using V = Haldi_Making_View;

// The looped sounds started and never stopped, by their id or by a stop of all effects.
std::vector<std::string> Still_Looping() {
    std::vector<std::pair<unsigned, std::string>> playing;
    for (auto& c : engine::audio().calls()) {
        if (c.kind == engine::AudioCall::effect && c.loop) playing.emplace_back(c.id, c.file);
        if (c.kind == engine::AudioCall::stop)
            std::erase_if(playing, [&](const auto& p) { return p.first == c.id; });
        if (c.kind == engine::AudioCall::stop_all) playing.clear();
    }
    std::vector<std::string> files;
    for (auto& p : playing) files.push_back(p.second);
    return files;
}

struct Way_Out {
    const char* name;
    Vec2 button;  // a panel button, or the back key when none
    bool back;
    const char* scene;
};
class LeavingWhilePouring : public Making, public ::testing::WithParamInterface<Way_Out> {};

// The rose water lands on the bowl and the player leaves at once: the drip would start 0.4 s
// later, during the page turn or the fade, but the scene being left starts no sound.
TEST_P(LeavingWhilePouring, TheRoseWaterDripStopsWithTheScene) {
    const Way_Out w = GetParam();
    Use(1);
    Use(2);
    ASSERT_TRUE(Pick(3));
    Move(Bowl());
    ASSERT_FALSE(view()->Holding) << "the rose water is pouring";
    Up(Bowl());
    if (w.back)
        h.back();
    else
        h.tap(w.button.x, w.button.y);
    h.advance(2.5);
    ASSERT_TRUE(Ends_With(h.scene_name(), w.scene)) << h.scene_name();
    EXPECT_EQ(Played("Water_drop.mp3"), 0) << "the scene being left started the drip";
    EXPECT_EQ(Still_Looping(), std::vector<std::string>{}) << w.name;
}

INSTANTIATE_TEST_SUITE_P(Level3, LeavingWhilePouring,
                         ::testing::Values(Way_Out{"home", kPanelHome, false, "MainScreen"},
                                           Way_Out{"replay", kPanelReplay, false, "Haldi_Making_View"},
                                           Way_Out{"back key", {}, true, "Level_Screen"}),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             std::replace(n.begin(), n.end(), ' ', '_');
                             return n;
                         });

// A second finger on the home button while the first one stirs: the stirring finger's end
// never reaches the scene that is gone.
TEST_F(Making, HomeTappedWhileStirringTakesTheStirringSoundAlong) {
    Use_All_Tools();
    Stir(50);
    ASSERT_TRUE(view()->Holding);
    auto& input = director().dispatcher();
    const Vec2 home = engine::design_to_view(kPanelHome);
    input.touch_began(1, home);
    h.tick();
    input.touch_ended(1, home);
    h.advance(1.5);
    ASSERT_TRUE(Ends_With(h.scene_name(), "MainScreen")) << h.scene_name();
    EXPECT_EQ(Still_Looping(), std::vector<std::string>{});
    h.up(400, 700);
    h.tick();
}

}  // namespace
}  // namespace haldi_test
