// The moments between deciding to leave and the scene change: a drag cut short by the back
// key, and a panel button pressed between the last dot and the dots' pop.
#include "app/Level_Router.h"
#include "common/Drop_Target.h"
#include "tests/courtship/courtship_fixture.h"

namespace courtship_test {
namespace {

using engine::director;

constexpr Vec2 kPanelHome{60.0f, 1000.0f};

// Back while an item is carried, then the finger goes on to its place and lifts there: the
// rest of that touch belongs to nobody, so nothing is placed and nothing is heard.
TEST_F(Level1, BackMidDragThenADropOnThePlacePlacesNothing) {
    Carry(2, kAway);
    Dating_View* d = date();
    engine::RefPtr<engine::Node> keep(d);  // the date is still fading out under the selection
    h.back();
    const std::size_t heard = engine::audio().effects_played().size();
    h.move(kTargetAt[0].x, kTargetAt[0].y);
    h.tick();
    Lift(kTargetAt[0]);
    ASSERT_NE(director().transition(), nullptr) << "the drop came after the fade";
    EXPECT_FALSE(Drop_Target::Is_Placed(d->Target[0]));
    EXPECT_FALSE(d->Done[Dating_View::Pair_A_Done]);
    EXPECT_EQ(engine::audio().effects_played().size(), heard) << "a sound played after the back key";
    h.advance(1.2);
    EXPECT_TRUE(Ends_With(h.scene_name(), "Level_Screen")) << h.scene_name();
}

struct Leave {
    const char* name;
    Vec2 button;
    const char* destination;
};
void PrintTo(const Leave& l, std::ostream* os) { *os << l.name; }

constexpr Leave kLeaves[] = {
    {"home", kPanelHome, "MainScreen"},
    {"level", kPanelLevel, "Level_Screen"},
    {"replay", kPanelReplay, "Dating_View"},
};
// After the last dot the pop follows in 1.0 s. A tap at 0.6 s sends the pop into the page
// turn; at 0.85 s the pop falls inside the button's 0.2 s feedback, before its scene change.
constexpr double kTapAfterLastDot[] = {0.6, 0.85};

class PanelBeforeThePop : public Level1, public ::testing::WithParamInterface<std::tuple<Leave, double>> {};

TEST_P(PanelBeforeThePop, ReachesTheButtonsDestinationWithInputBackOn) {
    const auto [leave, after] = GetParam();
    Open_Dots();
    Trace_Heart();
    h.advance(after);
    ASSERT_EQ(h.scene_name(), "Dot_connect");
    h.tap(leave.button.x, leave.button.y);
    h.advance(3);
    EXPECT_FALSE(director().ended());
    EXPECT_TRUE(Ends_With(h.scene_name(), leave.destination)) << h.scene_name();
    EXPECT_EQ(director().stack_depth(), 0u);
    EXPECT_TRUE(director().dispatcher().enabled()) << "input left off for good";
    EXPECT_EQ(Scene_Changes("pop"), 0) << "the dots popped as well as leaving";
}

INSTANTIATE_TEST_SUITE_P(EveryButton, PanelBeforeThePop,
                         ::testing::Combine(::testing::ValuesIn(kLeaves), ::testing::ValuesIn(kTapAfterLastDot)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_at_" +
                                    std::to_string(int(std::get<1>(info.param) * 100)) + "cs";
                         });

}  // namespace
}  // namespace courtship_test
