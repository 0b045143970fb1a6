// The haldi removal scene: the first capture, the haldi brush and its 19 paint points, the
// full clear at 17, the recapture for washing, the sound cool-downs and the completion.
#include <cmath>

#include "tests/haldi/haldi_fixture.h"

namespace haldi_test {
namespace {

using engine::director;
using V = Haldi_Remove_View;

// On the first character, away from every paint point and from the route between them.
constexpr Vec2 kMissed{330, 330};

// Checks the layering the scene rests on: the canvas at z 2 shows the captured plain look, while
// the haldi characters are already visible underneath. Erasing the canvas is therefore what makes
// the haldi appear.
TEST_F(Removal, StartsWithToolOneOnItsStandAndThePlainCharactersCaptured) {
    EXPECT_TRUE(view()->Tray.Is_White(V::kPaint));
    EXPECT_EQ(view()->Tray.Tool(V::kSoap)->color(), Tool_Tray::kGrey);
    for (int k = 1; k <= V::kTools; ++k) {
        EXPECT_FLOAT_EQ(view()->Tray.Tool(k)->scale(), 1.0f) << k;
        EXPECT_TRUE(view()->Tray.Plate(k)->visible()) << "stand " << k;
        EXPECT_FLOAT_EQ(view()->Tray.Plate(k)->scale(), 1.0f) << "stand " << k;
        EXPECT_EQ(view()->Tray.Plate(k)->position(), view()->Tray.Home(k));
    }
    // One pop for each of the two tools.
    EXPECT_EQ(Played("Button_Scale.mp3"), 2);
    EXPECT_TRUE(Same(view()->Title->position(), {380, 995})) << "the title has come down";
    EXPECT_EQ(view()->Face.Canvas()->local_z(), 2);
    EXPECT_TRUE(Shows_Plain(kMissed));
    EXPECT_TRUE(Shows_Plain({550, 300}));
    EXPECT_TRUE(view()->Haldi_Characters[0]->visible()) << "beneath the capture";
    EXPECT_EQ(view()->Counter[V::kPaint], 0);
    EXPECT_EQ(view()->Marks.Count(), 0);
}

TEST_F(Removal, BeforeTheCountTheHaldiShowsOnlyAlongTheBrushedPath) {
    ASSERT_TRUE(Pick(V::kPaint));
    Stroke(Tool_Pos(V::kPaint), {150, 350});
    // The path runs along y 350 and the brush reaches 60 points to either side, so the spots at y
    // 250 and 450, which are 100 away, must stay plain.
    Stroke({150, 350}, {350, 350});
    // At the full count the whole canvas is cleared and haldi shows everywhere, which would make
    // the checks for untouched spots below meaningless.
    ASSERT_LT(view()->Counter[V::kPaint], V::kPointsToFinish);
    // The tool itself sits over the path's end.
    for (float x : {160.f, 200.f, 250.f, 290.f}) EXPECT_TRUE(Shows_Haldi({x, 350})) << "on the path at x " << x;
    // The brush is 120 points across: beyond it the plain look stays.
    for (Vec2 p : {Vec2{250, 250}, Vec2{250, 450}, Vec2{250, 700}, Vec2{200, 150}})
        EXPECT_TRUE(Shows_Plain(p)) << p.x << "," << p.y;
    const Rect other = view()->Characters[1]->bounding_box();
    EXPECT_TRUE(Shows_Plain({other.mid_x(), other.mid_y() + 150})) << "the second character is untouched";
}

TEST_F(Removal, ToolTwoIsRefusedUntilToolOneIsFinished) {
    EXPECT_FALSE(Pick(V::kSoap));
    Up(Tool_Pos(V::kSoap));
    ASSERT_TRUE(Pick(V::kPaint));
    EXPECT_FALSE(view()->Tray.Tool(V::kPaint)->visible());
    EXPECT_TRUE(view()->Tray.Plate(V::kPaint)->visible()) << "its stand stays";
    // Points 0 to 9 give at most ten marks, well below the 17 that finish the tool.
    const Vec2 at = Paint_Route(Tool_Pos(V::kPaint), 0, 9);
    Up(at);
    h.advance(0.3);
    EXPECT_TRUE(view()->Tray.Tool(V::kPaint)->visible());
    EXPECT_TRUE(view()->Tray.Plate(V::kPaint)->visible());
    EXPECT_FALSE(Pick(V::kSoap)) << "half painted";
    Up(Tool_Pos(V::kSoap));
    // Only the haldi brush was accepted, so both refusals of the soap were silent.
    EXPECT_EQ(Played("Tap_Sound.mp3"), 1);
    Finish(V::kPaint);
    EXPECT_TRUE(Pick(V::kSoap));
}

TEST_F(Removal, LiftingTheFingerKeepsTheCountAndTheMarks) {
    ASSERT_TRUE(Pick(V::kPaint));
    Vec2 at = Paint_Route(Tool_Pos(V::kPaint), 0, 7);
    // The number is read instead of assumed, because how many points the brush meets depends on
    // its path; the checks below need it to stay the same, not to be a certain value.
    const int counted = view()->Counter[V::kPaint];
    ASSERT_GT(counted, 4);
    Up(at);
    h.advance(0.3);
    EXPECT_EQ(view()->Counter[V::kPaint], counted);
    // The counter and the marks are kept separately and have to agree. The marks are what stop a
    // point from counting twice on the second pass.
    EXPECT_EQ(view()->Marks.Count(), counted);
    ASSERT_TRUE(Pick(V::kPaint));
    // Back over the same points: nothing counts twice.
    Paint_Route(Tool_Pos(V::kPaint), 0, 7);
    EXPECT_EQ(view()->Counter[V::kPaint], counted);
    at = Paint_Route(Point(7), 8, V::kPoints - 1);
    EXPECT_TRUE(view()->Finished[V::kPaint]);
}

TEST_F(Removal, AJumpFrom16To18OnOneMoveFinishesTheTool) {
    // Points 10 and 11 lie close enough for the brush to meet both at once.
    for (int i = 0; i < V::kPoints; ++i)
        if (i != 10 && i != 11 && view()->Marks.Count() < 16) view()->Marks.Mark(std::size_t(i));
    // Marking by hand leaves the counter alone, so it is set to match the 16 marks: points 0 to 9
    // and 12 to 17.
    view()->Counter[V::kPaint] = 16;
    const Vec2 both = (Point(10) + Point(11)) * 0.5f;
    ASSERT_TRUE(Pick(V::kPaint));
    Move(both);
    Move(both + Vec2{2, 0});  // the tool arrives one move behind the finger
    ASSERT_EQ(view()->Counter[V::kPaint], 16);
    // One move marks both points and takes the counter from 16 to 18 without ever being 17. The
    // finish must therefore test for at least 17; a test for exactly 17 would miss it.
    Move(both + Vec2{4, 0});
    EXPECT_EQ(view()->Counter[V::kPaint], 18);
    EXPECT_TRUE(view()->Finished[V::kPaint]);
    EXPECT_FALSE(view()->Holding);
    EXPECT_EQ(view()->Marks.Count(), 0) << "every point unmarked for the next tool";
}

// Brushes up to one point short of the count, checks that a missed spot is still plain, then goes
// on to the finishing move and inspects the canvas before any time passes.
TEST_F(Removal, TheCanvasIsClearedTheMomentTheCountIsReached) {
    ASSERT_TRUE(Pick(V::kPaint));
    Vec2 at = Tool_Pos(V::kPaint);
    int i = 0;
    while (view()->Counter[V::kPaint] < V::kPointsToFinish - 1 && i < V::kPoints) {
        Stroke(at, Point(i));
        at = Point(i++);
        // The tool trails the finger by one move, so this small extra step brings it onto the
        // point.
        Move(at + Vec2{2, 2});
    }
    ASSERT_FALSE(view()->Finished[V::kPaint]);
    ASSERT_TRUE(Shows_Plain(kMissed)) << "a spot the finger missed";
    while (!view()->Finished[V::kPaint] && i < V::kPoints) {
        Stroke(at, Point(i));
        at = Point(i++);
        // The finishing stroke takes the tool out of the hand, so the extra step is made only
        // while it is still held.
        if (view()->Holding) Move(at + Vec2{2, 2});
    }
    ASSERT_TRUE(view()->Finished[V::kPaint]);
    // At least, not exactly, since one move can mark two neighbouring points.
    EXPECT_GE(view()->Counter[V::kPaint], V::kPointsToFinish);
    // On that very move, before anything else runs.
    const auto& canvas = view()->Face.Canvas()->framebuffer();
    // Turns false at the first pixel that is not 0 and ends both loops through their conditions.
    bool empty = true;
    for (int y = 0; y < canvas.height() && empty; ++y)
        for (int x = 0; x < canvas.width() && empty; ++x) empty = canvas.at(x, y) == 0;
    EXPECT_TRUE(empty) << "the canvas is transparent everywhere";
    // No brush came here; the haldi shows because the cleared canvas no longer hides the
    // characters beneath.
    EXPECT_TRUE(Shows_Haldi(kMissed));
    EXPECT_TRUE(view()->Held->Busy()) << "the tool flies back to its stand";
    // Moving on does nothing more: the tool is no longer in the hand.
    Move(at + Vec2{30, 0});
    EXPECT_FALSE(view()->Holding);
}

TEST_F(Removal, ToolOneFinishedRecapturesTheHaldiLookForWashing) {
    Finish(V::kPaint);
    h.advance(0.2);
    EXPECT_EQ(view()->Tray.Tool(V::kPaint)->color(), Tool_Tray::kGrey);
    EXPECT_TRUE(view()->Tray.Is_White(V::kSoap));
    // The haldi look now lives in the canvas alone. With these sprites hidden, the plain
    // characters lie beneath it, so the same erasing that painted before now washes.
    for (engine::Sprite* c : view()->Haldi_Characters) EXPECT_FALSE(c->visible());
    EXPECT_TRUE(Shows_Haldi(kMissed)) << "the canvas holds the haldi look";
    EXPECT_TRUE(Shows_Haldi({250, 350}));
    EXPECT_EQ(Played("Sparkle_SFx.mp3"), 2) << "two star bursts";
    int praises = 0;
    // rfind with position 0 matches only at the start of the name, so this counts the sounds with
    // that prefix, whichever one was played.
    for (auto& f : engine::audio().effects_played()) praises += f.rfind("Appriciation_", 0) == 0;
    EXPECT_EQ(praises, 1);
    EXPECT_TRUE(Hint_From(HRV_Hand, Tool_Pos(V::kSoap) + Vec2{25, 0})) << "the hint moves on to the soap";

    // Washing shows the plain look again along the path only.
    ASSERT_TRUE(Pick(V::kSoap));
    Stroke(Tool_Pos(V::kSoap), {150, 350});
    Stroke({150, 350}, {350, 350});
    EXPECT_TRUE(Shows_Plain({250, 350}));
    EXPECT_TRUE(Shows_Haldi({250, 600}));
}

// A finished tool is back on its stand 0.2 s after the count and turns grey only at 0.3 s; in
// between it must not be taken again and finish a second time.
TEST_F(Removal, AFinishedToolCannotBeTakenAgainBeforeItTurnsGrey) {
    ASSERT_TRUE(Pick(V::kPaint));
    const Vec2 at = Paint_Route(Tool_Pos(V::kPaint));
    ASSERT_TRUE(view()->Finished[V::kPaint]);
    Up(at);
    // 0.24 s lies between the landing at 0.2 s and the grey at 0.3 s. The tool is visible and
    // still white then, so colour alone cannot refuse the pick-up.
    h.advance(0.24);
    ASSERT_TRUE(view()->Tray.Tool(V::kPaint)->visible());
    ASSERT_TRUE(view()->Tray.Is_White(V::kPaint));
    EXPECT_FALSE(Pick(V::kPaint));
    Up(Tool_Pos(V::kPaint));
    h.advance(0.3);
    // One finish plays two bursts, so a second finish would bring the count to 4.
    EXPECT_EQ(Played("Sparkle_SFx.mp3"), 2) << "finished once";
    EXPECT_FALSE(view()->Haldi_Characters[0]->visible());
    EXPECT_TRUE(Shows_Haldi(kMissed)) << "the recapture holds the haldi look";
}

TEST_F(Removal, PaintingGoesOnWhileTheSoundCoolsDown) {
    ASSERT_TRUE(Pick(V::kPaint));
    Stroke(Tool_Pos(V::kPaint), {150, 350});
    EXPECT_EQ(Played("cream_apply.mp3"), 1);
    // The cool-down runs as an action on the background, so its action count tells whether one is
    // pending.
    EXPECT_TRUE(view()->Background->running_action_count() > 0);
    Stroke({150, 350}, {350, 350});
    EXPECT_EQ(Played("cream_apply.mp3"), 1) << "no second sound within 1.59 s";
    EXPECT_TRUE(Shows_Haldi({250, 350})) << "but the brush went on";
    // Just longer than the 1.59 s cool-down; the next move over the character may then play the
    // sound again.
    h.advance(1.6);
    Move({350, 300});
    EXPECT_EQ(Played("cream_apply.mp3"), 2);
    Up({350, 300});
    EXPECT_EQ(view()->Background->running_action_count(), 0u) << "putting the tool back ends the cool-down";
    h.advance(0.3);

    Finish(V::kPaint);
    ASSERT_TRUE(Pick(V::kSoap));
    Stroke(Tool_Pos(V::kSoap), {150, 350});
    EXPECT_EQ(Played("Soap_Rub.mp3"), 1);
    EXPECT_TRUE(view()->Foam->is_active());
    Stroke({150, 350}, {350, 350});
    EXPECT_EQ(Played("Soap_Rub.mp3"), 1) << "no second rub within 1.28 s";
    EXPECT_TRUE(Shows_Plain({250, 350}));
    h.advance(1.3);
    Move({350, 300});
    EXPECT_EQ(Played("Soap_Rub.mp3"), 2);
    Up({350, 300});
    EXPECT_FALSE(view()->Foam->is_active()) << "the foam stops with the tool";
}

TEST_F(Removal, TheLevelCompletesOnce1Point3SecondsAfterTheSoapsSeventeenthPoint) {
    Finish(V::kPaint);
    ASSERT_TRUE(Pick(V::kSoap));
    Vec2 at = Tool_Pos(V::kSoap);
    // Negative means not reached yet; the first move that finishes the soap stores its time and
    // ends the loop.
    double reached = -1;
    for (int i = 0; i < V::kPoints && reached < 0; ++i) {
        Stroke(at, Point(i));
        at = Point(i);
        if (view()->Holding) Move(at + Vec2{2, 2});
        if (view()->Finished[V::kSoap]) reached = h.time();
    }
    ASSERT_GT(reached, 0);
    Up(at);
    EXPECT_TRUE(Shows_Plain(kMissed)) << "the canvas is clear: all plain";
    // 1.2 s is just short of the 1.3 s delay, and the next 0.2 s crosses it, so the two pairs of
    // checks enclose the moment of completion.
    h.advance(1.2);
    EXPECT_FALSE(view()->Is_Level_Completed());
    EXPECT_FALSE(setting_HRV->Next_Menu->visible());
    h.advance(0.2);
    EXPECT_TRUE(view()->Is_Level_Completed());
    EXPECT_TRUE(setting_HRV->Next_Menu->visible());
    double fanfare = -1;
    int fanfares = 0;
    for (auto& c : engine::audio().calls())
        if (c.kind == engine::AudioCall::effect && c.file == "View_Complete_Sfx.mp3") fanfare = c.t, ++fanfares;
    EXPECT_EQ(fanfares, 1);
    EXPECT_NEAR(fanfare, reached + 1.3, 0.04);
    EXPECT_EQ(view()->Tray.Tool(V::kSoap)->color(), Tool_Tray::kGrey) << "both tools done";
    EXPECT_FALSE(Pick(V::kSoap));
    EXPECT_FALSE(Pick(V::kPaint));
    // Leaves time for a second fanfare, which must not come.
    h.advance(3);
    EXPECT_EQ(Played("View_Complete_Sfx.mp3"), 1);
}

TEST_F(Removal, EveryTouchEndLogsThePointAsADummyLineFrom16) {
    h.tap(300, 500);
    h.tap(kAway.x, kAway.y);
    const auto lines = Log_Lines("Dummy[");
    // Two touch ends give two lines, numbered 16 and 17.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Dummy[16]->setPosition(Vec2(POSX*300.00,POSY*500.00));");
    EXPECT_EQ(lines[1], Format("Dummy[17]->setPosition(Vec2(POSX*%0.2f,POSY*%0.2f));", kAway.x, kAway.y));
}

// The back key from every state of the scene.
class RemovalBack : public Removal, public ::testing::WithParamInterface<const char*> {
protected:
    // Plays the level from the start and returns as soon as the wanted state is reached, so each
    // later state passes through the earlier ones. The name "complete" is never compared; it is
    // what remains when no other name has returned.
    void Reach(const std::string& state) {
        if (state == "idle") return;
        ASSERT_TRUE(Pick(V::kPaint));
        const Vec2 at = Paint_Route(Tool_Pos(V::kPaint), 0, state == "painting" ? 5 : V::kPoints - 1);
        if (state == "painting") return;
        Up(at);
        if (state == "between the tools") return h.advance(0.1);
        // Longer than the 0.3 s after which the soap is open for picking up.
        h.advance(0.4);
        ASSERT_TRUE(Pick(V::kSoap));
        const Vec2 end = Paint_Route(Tool_Pos(V::kSoap), 0, state == "washing" ? 5 : V::kPoints - 1);
        if (state == "washing") return;
        Up(end);
        // 0.8 s is inside the 1.3 s delay, so the completion is still pending when the back key
        // comes.
        if (state == "waiting for completion") return h.advance(0.8);
        h.advance(1.5);
        ASSERT_TRUE(view()->Is_Level_Completed()) << state;
    }
};

TEST_P(RemovalBack, LeadsToTheLevelSelection) {
    const std::string state = GetParam();
    Reach(state);
    // A failed ASSERT inside Reach leaves only that helper, so the test has to stop itself here.
    ASSERT_FALSE(HasFatalFailure());
    // Taken as a baseline because the "complete" state has already played its fanfare; in the
    // waiting state it must stay at 0 although the completion was due.
    const int fanfares = Played("View_Complete_Sfx.mp3");
    h.back();
    EXPECT_FALSE(director().dispatcher().enabled()) << state;
    h.advance(1.2);
    // While painting or washing the finger is still down when the scene is left; its late release
    // must not disturb the level selection.
    h.up(kAway.x, kAway.y);
    h.advance(2);
    EXPECT_TRUE(Ends_With(h.scene_name(), "Level_Screen")) << state << ": " << h.scene_name();
    EXPECT_EQ(Played("View_Complete_Sfx.mp3"), fanfares) << "no fanfare once the scene is left";
    const auto scenes = engine::trace().of_type("scene");
    ASSERT_FALSE(scenes.empty());
    EXPECT_EQ(scenes.back().get("transition"), "fade");
    EXPECT_TRUE(director().dispatcher().enabled());
}

INSTANTIATE_TEST_SUITE_P(States, RemovalBack,
                         ::testing::Values("idle", "painting", "between the tools", "washing",
                                           "waiting for completion", "complete"));

}  // namespace
}  // namespace haldi_test
