// The haldi making scene: the tray and the bowl, the tools in their order, the pours, the
// spoon and the 255 stirring moves, and the way out to the removal scene.
#include <cmath>

#include "tests/haldi/haldi_fixture.h"

namespace haldi_test {
namespace {

using engine::director;
using V = Haldi_Making_View;

// Runs the scene on a harness of its own so that the checks can begin one tick after the start,
// while the heap still has scale 0 and no tool has popped in; after that, time moves only through
// h.advance.
TEST(MakingBuild, BowlPartsAndToolsDrawAlternatelyAndPopInOneAfterAnother) {
    engine::Harness h;
    director().run_with_scene(V::createScene());
    h.tick();
    auto* v = h.layer<V>();
    ASSERT_NE(v, nullptr);
    const std::vector<engine::Node*> order = {v->Bowl_Back, v->Tray.Tool(1), v->Powder, v->Tray.Tool(2),
                                              v->Bowl_Front, v->Tray.Tool(3), v->Paste, v->Tray.Tool(4)};
    // Starts at 1 because each part is compared with the one before it. All of these have z 1, so
    // z cannot decide who covers whom, and rising neighbours are enough to prove the whole
    // back-to-front order.
    for (std::size_t i = 1; i < order.size(); ++i) {
        EXPECT_EQ(order[i]->local_z(), 1);
        EXPECT_LT(Draw_Index(order[i - 1]), Draw_Index(order[i])) << "part " << i;
    }
    EXPECT_EQ(v->Powder->scale(), 0.0f);
    EXPECT_EQ(v->Paste->opacity(), 0);
    EXPECT_EQ(v->Bowl_Back->anchor_point(), (Vec2{0.5f, 0}));
    EXPECT_TRUE(v->Tray.Is_White(1));
    for (int k = 2; k <= V::kTools; ++k) EXPECT_EQ(v->Tray.Tool(k)->color(), Tool_Tray::kEngineGrey) << k;
    EXPECT_FALSE(v->Powder_Particles->is_active());
    EXPECT_FALSE(v->Rose_Water->is_active());

    // Tool k shows at 1 + 0.25 (k - 1) s with the pop sound and grows to full size in 0.25 s.
    for (int k = 1; k <= V::kTools; ++k) {
        // For tool 3 this gives 1.0 + 0.25 * 2 = 1.5 s.
        const double shows = 1.0 + 0.25 * (k - 1);
        // Subtracting h.time() turns a point on the scene's clock into a step, so the tick already
        // spent and the earlier rounds cannot add up to a drift. For tool 3 the clock stops at
        // 1.48 s, and the next step of 0.04 takes it to 1.52 s.
        h.advance(shows - 0.02 - h.time());
        EXPECT_FALSE(v->Tray.Tool(k)->visible()) << "tool " << k << " before its turn";
        h.advance(0.04);
        EXPECT_TRUE(v->Tray.Tool(k)->visible()) << "tool " << k;
        // The running total must equal k, which rules out both a missing pop and two tools popping
        // together.
        EXPECT_EQ(Played("Button_Scale.mp3"), k);
    }
    // The loop ends at 1.77 s, so this reaches 2.07 s, just past the 2.0 s at which tool 4, shown
    // at 1.75 s, is full size.
    h.advance(0.3);
    for (int k = 1; k <= V::kTools; ++k) EXPECT_FLOAT_EQ(v->Tray.Tool(k)->scale(), 1.0f) << k;
    EXPECT_EQ(v->Tray.Home(3), (Vec2{460, 120}));
}

TEST_F(Making, GreyToolsRefuseAPickUp) {
    for (int k = 2; k <= V::kTools; ++k) {
        EXPECT_FALSE(Pick(k)) << "tool " << k;
        // The refused touch is still ended, so the next round starts with the finger off the
        // screen.
        Up(Tool_Pos(k));
        EXPECT_TRUE(view()->Tray.Tool(k)->visible());
    }
    // The tap sound belongs to an accepted pick-up: three refusals leave the count at 0, and tool
    // 1 then raises it to 1.
    EXPECT_EQ(Played("Tap_Sound.mp3"), 0);
    EXPECT_TRUE(Pick(1));
    EXPECT_EQ(Played("Tap_Sound.mp3"), 1);
    EXPECT_FALSE(view()->Tray.Tool(1)->visible()) << "in the hand, not on the tray";
    // The tool in the hand is a separate node from the one on the tray. It has to start at the
    // tray position, or the swap would show as a jump.
    EXPECT_TRUE(Same(view()->Held->position(), Tool_Pos(1)));
}

TEST_F(Making, AToolDroppedOffTheBowlFliesBackAndTheHandShowsItAgain) {
    ASSERT_TRUE(Pick(1));
    EXPECT_EQ(HaldiHand->Hand->opacity(), 0) << "the hand hides at the pick-up";
    Move(kAway);
    EXPECT_TRUE(Same(view()->Held->position(), kAway)) << "the tool follows the finger";
    Up(kAway);
    EXPECT_FALSE(view()->Holding);
    // Holding ends with the finger, but Busy lasts for the flight, and a pick-up is refused during
    // that time even though tool 1 is still the one whose turn it is.
    EXPECT_TRUE(view()->Held->Busy()) << "flying home";
    EXPECT_FALSE(Pick(1)) << "no pick-up while it flies";
    Up(Tool_Pos(1));
    // The flight is over within 0.25 s; then the two nodes swap back, and the tool stays white
    // because a drop beside the bowl does not use up its turn.
    h.advance(0.25);
    EXPECT_FALSE(view()->Held->visible());
    EXPECT_TRUE(view()->Tray.Tool(1)->visible());
    EXPECT_TRUE(view()->Tray.Is_White(1));
    h.advance(0.1);
    // The hint starts again from the tool towards the heap.
    EXPECT_TRUE(Hint_From(HaldiHand, Tool_Pos(1) + Vec2{25, 0}));
    EXPECT_TRUE(Pick(1));
}

TEST_F(Making, TheBowlTestRunsOnEveryMove) {
    ASSERT_TRUE(Pick(1));
    // Nearer and nearer: the tool is used on the first move whose image meets the bowl.
    const Rect bowl = view()->Bowl_Back->bounding_box();
    // Half the tool's height turns the bowl's lower edge into the finger height at which the two
    // boxes touch. A finger 5 points below that leaves a gap of 5, and one 5 points above it makes
    // them overlap by 5.
    const float half = view()->Held->bounding_box().size.height / 2;
    Move({bowl.mid_x(), bowl.min_y() - half - 5});
    EXPECT_TRUE(view()->Holding) << "not over the bowl yet";
    Move({bowl.mid_x(), bowl.min_y() - half + 5});
    EXPECT_FALSE(view()->Holding) << "used while the finger still moves";
    // Kept to tell two things apart: the far move below must not carry the tool along, yet 0.1 s
    // later it must have left this spot by its own animation.
    const Vec2 at = view()->Held->position();
    Move({100, 800});
    EXPECT_FALSE(Same(view()->Held->position(), {100, 800})) << "the pour no longer follows the finger";
    h.advance(0.1);
    EXPECT_FALSE(Same(view()->Held->position(), at)) << "on its way to the pouring point";
}

// What each pouring tool does to the bowl, and what it leaves behind.
struct Pour_Case {
    int tool;
    // Vertical scale of the powder after the pour. The heap goes from 0 to 0.7 with tool 1 and to
    // 1.0 with tool 2; tool 3 leaves it at 1.0.
    float heap_scale;
    bool powder, rose_water;
    // Null for a tool without a looped sound; the test then checks that the total number of stops
    // has not changed.
    const char* loop;
};
class Pouring : public Making, public ::testing::WithParamInterface<Pour_Case> {};

// The checks follow one pour on a single clock: tilted at 0.45 s, still busy but with the loop
// stopped at 1.45 s, and finished at 1.9 s, when the next tool turns white.
TEST_P(Pouring, PoursForOnePointNineSecondsThenTheNextToolIsWhite) {
    const Pour_Case c = GetParam();
    // A tool can be picked up only in its turn, so the case for tool 3 first uses tools 1 and 2.
    for (int k = 1; k < c.tool; ++k) Use(k);
    const int stops_before = int(engine::trace().of_type("sound_stop").size());
    ASSERT_TRUE(Pick(c.tool));
    // The move onto the bowl already starts the pour; the lift after it must neither cancel the
    // pour nor send the tool home.
    Move(Bowl());
    Up(Bowl());
    h.advance(0.45);
    EXPECT_FLOAT_EQ(view()->Held->rotation(), -70.0f) << "tilted over the bowl";
    EXPECT_TRUE(Same(view()->Held->position(), {523.26f, 777.79f}));
    EXPECT_EQ(view()->Powder_Particles->is_active(), c.powder);
    EXPECT_EQ(view()->Rose_Water->is_active(), c.rose_water);
    // The id is looked up while the loop is playing, so that the later check counts stops of this
    // very sound and not of some other one.
    const unsigned loop = c.loop ? Loop_Id(c.loop) : 0;
    if (c.loop) {
        ASSERT_NE(loop, 0u) << c.loop << " plays looped";
        EXPECT_EQ(Stops_Of(loop), 0);
    }
    EXPECT_FALSE(Pick(c.tool + 1)) << "the next tool waits for the pour";
    Up(Tool_Pos(c.tool + 1));
    h.advance(1.0);
    if (c.loop) EXPECT_EQ(Stops_Of(loop), 1) << "stopped by its id after 1 s";
    else EXPECT_EQ(int(engine::trace().of_type("sound_stop").size()), stops_before) << "no sound to stop";
    EXPECT_FLOAT_EQ(view()->Powder->scale_y(), c.heap_scale);
    EXPECT_TRUE(view()->Held->Busy());
    EXPECT_FALSE(view()->Tray.Tool(c.tool)->visible());
    h.advance(0.45);
    EXPECT_FALSE(view()->Held->Busy()) << "1.9 s in all";
    EXPECT_FLOAT_EQ(view()->Held->rotation(), 0.0f);
    EXPECT_GT(view()->Held->position().x, 1000.0f) << "off the right edge";
    EXPECT_TRUE(view()->Tray.Tool(c.tool)->visible());
    // The tray copy is visible again but grey, while the next tool turns white, which keeps a
    // single tool open at a time.
    EXPECT_EQ(view()->Tray.Tool(c.tool)->color(), Tool_Tray::kEngineGrey);
    EXPECT_TRUE(view()->Tray.Is_White(c.tool + 1));
    h.advance(0.27);
    EXPECT_TRUE(Hint_From(HaldiHand, Tool_Pos(c.tool + 1) + Vec2{25, 0})) << "the hint for the next tool";
    EXPECT_FALSE(Pick(c.tool)) << "a used tool stays grey";
}

// The spoon is not among the cases, because it stays in the bowl instead of pouring and flying
// off; it has its own test below.
INSTANTIATE_TEST_SUITE_P(Tools, Pouring,
                         ::testing::Values(Pour_Case{1, 0.7f, true, false, nullptr},
                                           Pour_Case{2, 1.0f, true, false, nullptr},
                                           Pour_Case{3, 1.0f, false, true, "Water_drop.mp3"}));

TEST_F(Making, TheSpoonSettlesBehindTheBowlsFrontRim) {
    for (int k = 1; k <= 3; ++k) Use(k);
    ASSERT_TRUE(Pick(V::kSpoon));
    Move(Bowl());
    // Contact alone does not change the tag. It becomes kSpoonInBowl once the spoon has settled,
    // 0.45 s after the contact at the latest.
    EXPECT_EQ(view()->Held->tag(), V::kCarrying);
    h.advance(0.25);
    // The spoon shares z 1 with the paste and is drawn after it, so the front rim has to rise from
    // its initial 1 to 2 to cover the spoon.
    EXPECT_EQ(view()->Held->local_z(), 1);
    EXPECT_EQ(view()->Bowl_Front->local_z(), 2);
    EXPECT_GT(Draw_Index(view()->Held), Draw_Index(view()->Paste)) << "in the bowl, over the paste";
    EXPECT_LT(Draw_Index(view()->Held), Draw_Index(view()->Bowl_Front)) << "behind the front rim";
    Up(Bowl());
    h.advance(0.2);
    EXPECT_EQ(view()->Held->tag(), V::kSpoonInBowl);
    EXPECT_TRUE(Same(view()->Held->position(), {472.06f, 711.58f}));
    EXPECT_TRUE(view()->Tray.Tool(V::kSpoon)->visible());
    EXPECT_EQ(view()->Tray.Tool(V::kSpoon)->color(), Tool_Tray::kEngineGrey);
    h.advance(0.25);
    EXPECT_TRUE(Same(HaldiHand->Hand->position(), {482.3f, 712.54f})) << "the stirring hint";
    EXPECT_EQ(HaldiHand->Hand->opacity(), 255);
}

// Where the finger goes while stirring: pinned at either edge, or swinging across.
struct Stir_Case {
    const char* name;
    // Finger positions for the moves. Values beyond the spoon's range, such as 100 and 200 on the
    // left, leave it pinned at the limit.
    std::vector<float> xs;
    float spoon_x;  // after the last move
};
class Stirring : public Making, public ::testing::WithParamInterface<Stir_Case> {};

// Each move takes one step of opacity from the powder and gives it to the paste, so the two add up
// to 255: 1 and 254 after 254 moves, 0 and 255 after the last.
TEST_P(Stirring, TakesExactly255MovesAndThePowderTurnsIntoPaste) {
    const Stir_Case& c = GetParam();
    Use_All_Tools();
    Down(Spoon());
    ASSERT_TRUE(view()->Holding);
    EXPECT_EQ(HaldiHand->Hand->opacity(), 0) << "the hint hides as the stirring starts";
    const unsigned stir = Loop_Id("MIx_stir.mp3");
    ASSERT_NE(stir, 0u);
    // Stops one move short, to show that neither the way out nor the end of the sound comes early.
    Stir(254, c.xs);
    EXPECT_EQ(view()->Stir_Moves, 254);
    EXPECT_EQ(view()->Powder->opacity(), 1);
    EXPECT_EQ(view()->Paste->opacity(), 254);
    EXPECT_FALSE(view()->Leaving);
    EXPECT_EQ(Stops_Of(stir), 0);
    EXPECT_FLOAT_EQ(view()->Held->position().x, c.spoon_x) << c.name;
    EXPECT_FLOAT_EQ(view()->Held->position().y, 711.58f) << "the spoon only swings sideways";
    Stir(1, c.xs);
    EXPECT_EQ(view()->Stir_Moves, 255);
    EXPECT_EQ(view()->Powder->opacity(), 0);
    EXPECT_EQ(view()->Paste->opacity(), 255);
    // 255 moves of 0.001 leave a height of 0.745 while the width stays at 1, so the heap sinks
    // without getting narrower.
    EXPECT_NEAR(view()->Powder->scale_y(), 1.0f - 0.255f, 1e-4f) << "shrunk by 0.001 a move";
    EXPECT_FLOAT_EQ(view()->Powder->scale_x(), 1.0f);
    EXPECT_TRUE(view()->Leaving);
    EXPECT_EQ(Stops_Of(stir), 1) << "the stirring sound is stopped by its id";
}

// In the swinging case 254 = 3 * 84 + 2, so three positions taken in turn end on the second one,
// 400, which lies inside the range and is not clamped.
INSTANTIATE_TEST_SUITE_P(Moves, Stirring,
                         ::testing::Values(Stir_Case{"pinned left", {100, 200}, V::kStirMinX},
                                           Stir_Case{"pinned right", {700, 600}, V::kStirMaxX},
                                           Stir_Case{"across", {300, 400, 500}, 400}));

TEST_F(Making, LiftingTheFingerStopsTheSoundButTheNextTouchStirsOn) {
    Use_All_Tools();
    Stir(100);
    const unsigned stir = Loop_Id("MIx_stir.mp3");
    Up({400, 700});
    EXPECT_EQ(Stops_Of(stir), 1);
    // Unlike a tool dropped beside the bowl, the spoon stays in use after the lift, which is why
    // the next touch may land anywhere and still count as move 101.
    EXPECT_TRUE(view()->Holding);
    // Anywhere, not on the spoon.
    Down({200, 300});
    Move({210, 300});
    EXPECT_EQ(view()->Stir_Moves, 101);
    EXPECT_EQ(Played("MIx_stir.mp3"), 1) << "no sound on the second stroke";
    EXPECT_FLOAT_EQ(view()->Held->position().x, V::kStirMinX);
}

TEST_F(Making, TouchesAreOffWhileTheSpoonLeavesButTheBackKeyWorks) {
    Use_All_Tools();
    Stir(255);
    ASSERT_TRUE(view()->Leaving);
    const auto scenes = engine::trace().of_type("scene").size();
    // The touches must be held back by some means other than the dispatcher, since switching that
    // off would silence the back key as well.
    EXPECT_TRUE(director().dispatcher().enabled()) << "keys still come in";
    // Every touch end normally writes a Bowl line, so an unchanged number of lines shows that the
    // lift and both taps never arrived.
    const int lines = int(Log_Lines("Bowl[").size());
    Up({400, 700});
    h.tap(kPanelReplay.x, kPanelReplay.y);
    h.tap(kPanelHome.x, kPanelHome.y);
    // Stays below the 1.2 s after which the removal scene is due, so a new scene entry here could
    // only come from the panel.
    h.advance(0.5);
    EXPECT_EQ(int(Log_Lines("Bowl[").size()), lines) << "no touch reaches the scene";
    EXPECT_EQ(engine::trace().of_type("scene").size(), scenes) << "nor the panel";
    EXPECT_EQ(Played("Tap_Sound.mp3"), 5) << "four pick-ups and the spoon, no button";
    h.back();
    h.advance(2.0);
    EXPECT_TRUE(Ends_With(h.scene_name(), "Level_Screen")) << h.scene_name();
    // Waits on well past the moment of the planned scene change, to show that it does not replace
    // the level selection afterwards.
    h.advance(2.0);
    EXPECT_TRUE(Ends_With(h.scene_name(), "Level_Screen")) << "the spoon's way out leads nowhere now";
}

TEST_F(Making, TheRemovalSceneSlidesInFromTheRight1Point2SecondsAfterTheLastMove) {
    Use_All_Tools();
    Stir(255);
    const double done = h.time();
    EXPECT_GT(view()->Held->position().y, 711.58f) << "the spoon lifts out";
    // 1.15 s lies just before the change at 1.2 s, and the next 0.1 s crosses it.
    h.advance(1.15);
    EXPECT_EQ(h.scene_name(), "Haldi_Making_View");
    h.advance(0.1);
    const auto scenes = engine::trace().of_type("scene");
    ASSERT_FALSE(scenes.empty());
    EXPECT_EQ(scenes.back().get("name"), "Haldi_Remove_View");
    EXPECT_EQ(scenes.back().get("transition"), "slide_in_right");
    EXPECT_EQ(scenes.back().get("duration"), "1");
    EXPECT_NEAR(scenes.back().t, done + 1.2, 0.02);
    // The slide runs from 1.2 s to 2.2 s; this step ends at 2.35 s, when it is over and input must
    // be on again.
    h.advance(1.1);
    EXPECT_EQ(h.scene_name(), "Haldi_Remove_View");
    EXPECT_TRUE(director().dispatcher().enabled());
    EXPECT_EQ(HRV_Hand, h.layer<Haldi_Remove_View>()->Hand);
}

TEST_F(Making, EveryTouchEndLogsThePointAsABowlLine) {
    // A tap on no tool logs as well, and takes number 1; the drop below takes number 2. The
    // pick-up adds no line, because only the end of a touch is logged.
    h.tap(300, 500);
    ASSERT_TRUE(Pick(1));
    Up(kAway);
    const auto lines = Log_Lines("Bowl[");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Bowl[1]->setPosition(Vec2(POSX*300.00,POSY*500.00));");
    EXPECT_EQ(lines[1], Format("Bowl[2]->setPosition(Vec2(POSX*%0.2f,POSY*%0.2f));", kAway.x, kAway.y));
}

TEST_F(Making, ALostTouchEndDoesNotKeepTheToolInTheHand) {
    ASSERT_TRUE(Pick(1));
    Move(kAway);
    // The finger's end never arrives; the next touch sends the tool home first.
    Down(Tool_Pos(2));
    EXPECT_FALSE(view()->Holding);
    // Longer than the 0.25 s flight home, during which the tool would be refused.
    h.advance(0.3);
    EXPECT_TRUE(Pick(1));
}

}  // namespace
}  // namespace haldi_test
