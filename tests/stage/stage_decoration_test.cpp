/*
 * Plays level 13 through its phases, from styling to seating two figures and hanging two garlands,
 * and checks sprites, sounds and trace entries on the way. Carry leaves the finger down, Move goes
 * on with the same touch and Lift ends it, so a test can look at the state during a drag.
 * To_Seating and To_Garlands bring the stage to a later phase, and stage() gives the current
 * layer. Tools are numbered from 1 in taps and loops but from 0 in the Tool array, so tool k is
 * Tool[k - 1].
 */
#include "app/Level_Router.h"
#include "engine/system/store.h"
#include "tests/stage/stage_fixture.h"

namespace stage_test {
namespace {

using engine::director;

TEST(StageEntry, StylingToolsPopInAndEverythingElseWaits) {
    engine::Harness h;
    director().run_with_scene(Stage_Decoration::createScene());
    // One tick brings the scene up while its tools are still waiting, so the state before the
    // first pop can be seen.
    h.tick();
    auto* s = h.layer<Stage_Decoration>();
    ASSERT_NE(s, nullptr);
    for (auto* t : s->Tool) {
        EXPECT_FALSE(t->visible());
        EXPECT_EQ(t->scale(), 0.0f);
    }
    h.advance(2.0);
    const auto pops = Sound_Times("Button_Scale.mp3");
    ASSERT_EQ(pops.size(), 3u);
    for (int k = 1; k <= 3; ++k) {
        // Tools 1, 2 and 3 are due at 1.0, 1.25 and 1.5 s, with a tolerance of one and a half
        // frames.
        EXPECT_NEAR(pops[k - 1], 1.0 + 0.25 * (k - 1), 1.5 / 60) << "tool " << k;
        EXPECT_TRUE(s->Tool[k - 1]->visible());
        EXPECT_FLOAT_EQ(s->Tool[k - 1]->scale(), 1.0f);
    }
    for (int k = 4; k <= 6; ++k) EXPECT_FALSE(s->Tool[k - 1]->visible()) << "tool " << k;
    for (int c = 0; c < 3; ++c) EXPECT_TRUE(Ends_With(s->Style[c]->texture_name(), "_0.png")) << c;
    for (auto* f : s->Figure) EXPECT_FALSE(f->visible());
    for (int g = 0; g < 2; ++g) EXPECT_FALSE(s->Garland.Garland(g)->visible());
    EXPECT_FALSE(s->Next_Button->visible());
    EXPECT_FLOAT_EQ(s->Held->scale(), 0.5f);
    // The globals must point at the nodes of this very layer; a pointer left from an earlier scene
    // would fail here.
    EXPECT_EQ(SD_Hand, s->Hand);
    EXPECT_EQ(setting_SD, s->Panel);
    EXPECT_EQ(s->Current_Phase(), Stage_Decoration::Styling);
}

using StageStyling = Level13;

// Every category: the first tap shows design 1, the series wraps after its last design.
TEST_F(StageStyling, EachSeriesStartsAtOneAndWrapsAfterItsLast) {
    const char* prefix[3] = {"SD_Decoration_", "SD_Vintage_", "SD_Carpet_"};
    for (int c = 0; c < 3; ++c) {
        const int designs = Stage_Decoration::Designs(c);
        EXPECT_EQ(designs, c == 0 ? 6 : 10);
        // Runs through the series twice and one tap further, 13 taps for 6 designs and 21 for 10,
        // so the wrap is crossed two times.
        for (int tap = 1; tap <= 2 * designs + 1; ++tap) {
            Tap_Tool(c + 1);
            // Outlasts the 0.5 s carpet wipe, during which styling taps are ignored and the carpet
            // sprite itself is hidden.
            h.advance(0.55);
            // Design numbers start at 1, hence the shift by one around the remainder: with 6
            // designs, tap 6 wants 5 % 6 + 1 = 6 and tap 7 wants 6 % 6 + 1 = 1.
            const int want = (tap - 1) % designs + 1;
            EXPECT_TRUE(Ends_With(stage()->Style[c]->texture_name(), Format("%s%d.png", prefix[c], want)))
                << "category " << c << " tap " << tap << ": " << stage()->Style[c]->texture_name();
            EXPECT_TRUE(stage()->Style[c]->visible());
            EXPECT_FLOAT_EQ(stage()->Style[c]->scale(), 1.0f);
        }
    }
}

TEST_F(StageStyling, NoStylingToolReactsWhileTheCarpetIsWipedIn) {
    const double t0 = h.time();
    Tap_Tool(3);
    EXPECT_FALSE(stage()->Style[2]->visible()) << "the wipe covers the carpet";
    // During the wipe the new design is drawn by Carpet_Wipe, and Style[2] takes over once it is
    // done.
    EXPECT_TRUE(Ends_With(stage()->Carpet_Wipe->sprite()->texture_name(), "SD_Carpet_1.png"));
    const int taps = Played("Tap_Sound.mp3");
    // Two rounds of taps on all three tools, ending before the 0.5 s wipe does.
    for (int round = 0; round < 2; ++round) {
        h.advance(0.1);
        for (int k = 1; k <= 3; ++k) Tap_Tool(k);
    }
    // Makes sure the taps really fell inside the wipe. If the helpers took longer, the checks
    // below would say nothing about blocked tools.
    ASSERT_LT(h.time() - t0, 0.5);
    EXPECT_EQ(Played("Tap_Sound.mp3"), taps);
    // The first carpet tap is the one that counted; the six taps during the wipe left no trace in
    // the counters.
    EXPECT_EQ(stage()->Image_Counter, (std::array<int, 3>{0, 0, 1}));
    EXPECT_FALSE(stage()->Styled[0] || stage()->Styled[1]);
    // At least 0.2 s have passed in the two rounds, so another 0.3 s reaches the end of the wipe.
    h.advance(0.3);
    EXPECT_TRUE(stage()->Style[2]->visible());
    EXPECT_TRUE(Ends_With(stage()->Style[2]->texture_name(), "SD_Carpet_1.png"));
    // The wipe is back at zero, ready for the next carpet.
    EXPECT_FLOAT_EQ(stage()->Carpet_Wipe->percentage(), 0.0f);
    Tap_Tool(1);
    EXPECT_EQ(stage()->Image_Counter[0], 1) << "the tools work again after the wipe";
}

TEST_F(StageStyling, NextShowsOnlyOnceEveryCategoryWasTapped) {
    // Five taps that leave out the carpet, so a rule that merely counted taps would show next too
    // early.
    for (int k : {1, 1, 2, 2, 1}) {
        Tap_Tool(k);
        h.advance(0.25);
    }
    EXPECT_FALSE(stage()->Next_Button->visible());
    Tap(kNextAt);
    EXPECT_EQ(stage()->Current_Phase(), Stage_Decoration::Styling) << "a hidden next does nothing";
    Tap_Tool(3);
    // Next appears with the tap itself, while the carpet is still being wiped in.
    EXPECT_TRUE(stage()->Next_Button->visible());
    // Without this wait the tap on tool 2 would fall into the wipe and be ignored.
    h.advance(0.55);
    // The styling tools still work until next is tapped.
    Tap_Tool(2);
    // Two taps in the first loop and this one make 3.
    EXPECT_EQ(stage()->Image_Counter[1], 3);
}

TEST_F(StageStyling, NextSwapsTheStylingToolsForTheFigures) {
    Style_All();
    const double t0 = h.time();
    Tap(kNextAt);
    EXPECT_FALSE(stage()->Next_Button->visible());
    EXPECT_EQ(stage()->Current_Phase(), Stage_Decoration::Seating);
    h.advance(1.3);
    std::vector<double> pops;
    // The sound log also holds the pops of the entry, so those before t0 are dropped and the rest
    // are measured from the tap on next.
    for (double t : Sound_Times("Button_Scale.mp3"))
        if (t >= t0) pops.push_back(t - t0);
    // One sound for each of five tools, a quarter of a second apart: three styling tools leave and
    // two figure tools arrive.
    const std::vector<double> want = {0.0, 0.25, 0.5, 0.75, 1.0};
    ASSERT_EQ(pops.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(pops[i], want[i], 1.5 / 60) << i;
    for (int k = 1; k <= 3; ++k) {
        EXPECT_FLOAT_EQ(stage()->Tool[k - 1]->scale(), 0.0f);
        // Besides being shrunk to nothing, a retired tool is parked far off the screen, where no
        // tap can meet it.
        EXPECT_GT(stage()->Tool[k - 1]->position().x, 1e7f) << "out of reach";
    }
    for (int k = 4; k <= 5; ++k) {
        EXPECT_TRUE(stage()->Tool[k - 1]->visible());
        EXPECT_FLOAT_EQ(stage()->Tool[k - 1]->scale(), 1.0f);
    }
    EXPECT_FALSE(stage()->Tool[5]->visible());
    // A copy of the array, not a reference, so it still holds the old counts after the taps below.
    const auto counters = stage()->Image_Counter;
    for (int k = 1; k <= 3; ++k) Tap_Tool(k);
    EXPECT_EQ(stage()->Image_Counter, counters);
}

using StageSeating = Level13;

TEST_F(StageSeating, CarryingAFigureHidesItsToolAndBlinksTheFigureDimly) {
    To_Seating();
    Carry(4, kAway);
    EXPECT_TRUE(stage()->Dragging);
    EXPECT_FALSE(stage()->Tool[3]->visible());
    EXPECT_TRUE(stage()->Held->visible());
    EXPECT_TRUE(Ends_With(stage()->Held->texture_name(), "SD_Character_1.png"));
    // Blinking begins at full white, 255, which would spoil the maximum. Measuring starts after
    // this first dimming.
    h.advance(0.2);  // the first dimming starts from white
    // Starts from the opposite extremes so that the first frame sets both. Thirty single ticks
    // then sample half a second of blinking.
    std::uint8_t lo = 255, hi = 0;
    for (int f = 0; f < 30; ++f) {
        h.tick();
        EXPECT_TRUE(stage()->Figure[0]->visible());
        lo = std::min(lo, stage()->Figure[0]->color().r);
        hi = std::max(hi, stage()->Figure[0]->color().r);
    }
    EXPECT_LE(lo, 60);
    EXPECT_GE(hi, 140);
    EXPECT_LE(hi, 150) << "the figure blinks between 50 and 150";
    EXPECT_FALSE(stage()->Figure[1]->visible()) << "only the carried figure blinks";
    Lift(kAway);
}

TEST_F(StageSeating, AFigureDroppedOffItsZoneGoesBack) {
    To_Seating();
    // Beside the zone: over the figure, but its small zone is missed.
    const engine::Rect box = stage()->Figure[1]->bounding_box();
    const Vec2 off{box.mid_x(), box.min_y() - 60};
    Carry(5, off);
    EXPECT_TRUE(stage()->Dragging);
    Lift(off);
    EXPECT_FALSE(stage()->Dragging);
    EXPECT_FALSE(stage()->Figure[1]->visible());
    EXPECT_EQ(stage()->Figure[1]->color().g, 255);
    EXPECT_FALSE(Drop_Target::Is_Placed(stage()->Figure[1]));
    // The tool stays hidden while the held sprite flies back, so the figure is not seen twice; it
    // is shown again when the flight ends within 0.22 s.
    EXPECT_FALSE(stage()->Tool[4]->visible()) << "the tool comes back with the held figure";
    h.advance(0.22);
    EXPECT_TRUE(stage()->Tool[4]->visible());
    EXPECT_FALSE(stage()->Held->visible());
    EXPECT_NEAR(stage()->Held->position().x, kToolAt[4].x, 0.01);
    EXPECT_NEAR(stage()->Held->position().y, kToolAt[4].y, 0.01);
    // A second carry shows that the failed drop left nothing blocking the tool.
    Carry(5, kAway);
    EXPECT_TRUE(stage()->Dragging) << "it can be carried again";
    Lift(kAway);
}

TEST_F(StageSeating, AFigureMeetingItsZoneIsSeatedSilently) {
    To_Seating();
    const int exits = Played("Tool_Exit.mp3");
    // Star bursts are added as children of Hand, so an unchanged child count after seating means
    // that none was made.
    const std::size_t bursts = stage()->Hand->children().size();
    Carry(4, Zone_Of(0));
    // Seating happens on contact, while the finger is still down; the later Lift finds nothing
    // left to drop.
    EXPECT_FALSE(stage()->Dragging);
    EXPECT_TRUE(Drop_Target::Is_Placed(stage()->Figure[0]));
    EXPECT_TRUE(stage()->Figure[0]->visible());
    EXPECT_EQ(stage()->Figure[0]->color().b, 255);
    EXPECT_FALSE(stage()->Held->visible());
    EXPECT_EQ(Played("Tool_Exit.mp3"), exits);
    EXPECT_EQ(stage()->Hand->children().size(), bursts) << "no star burst for a figure";
    Lift(Zone_Of(0));
    h.advance(0.3);
    EXPECT_FLOAT_EQ(stage()->Figure[0]->scale(), 1.0f);
    EXPECT_FALSE(stage()->Tool[3]->visible()) << "a seated figure's tool stays hidden in its slot";
    EXPECT_EQ(stage()->Current_Phase(), Stage_Decoration::Seating);
}

TEST_F(StageSeating, ASeatedFiguresToolStillReactsButCannotSeatAgain) {
    To_Seating();
    Seat(0);
    h.advance(0.3);
    const int taps = Played("Tap_Sound.mp3");
    Carry(4, kAway);
    EXPECT_EQ(Played("Tap_Sound.mp3"), taps + 1);
    EXPECT_TRUE(stage()->Dragging);
    h.advance(0.15);
    EXPECT_LT(stage()->Figure[0]->color().r, 200) << "the seated figure blinks while its tool is carried";
    // Goes back over the zone with the same touch. The figure is already placed, so the drag must
    // not end here as it did the first time.
    Move(Zone_Of(0));
    EXPECT_TRUE(stage()->Dragging) << "a seated figure takes no second drop";
    EXPECT_TRUE(stage()->Held->visible());
    Lift(Zone_Of(0));
    EXPECT_TRUE(stage()->Figure[0]->visible());
    EXPECT_TRUE(Drop_Target::Is_Placed(stage()->Figure[0]));
    EXPECT_EQ(stage()->Figure[0]->color().r, 255);
    // Letting go has to stop the blink and restore white and full size. A blink left running would
    // keep dimming a figure that is already seated.
    EXPECT_EQ(stage()->Figure[0]->running_action_count(), 0u);
    EXPECT_FLOAT_EQ(stage()->Figure[0]->scale(), 1.0f);
    h.advance(0.22);
    // Unlike right after seating, the tool is visible now: the flight back shows it without regard
    // to the seated figure.
    EXPECT_TRUE(stage()->Tool[3]->visible()) << "shown in its slot again";
    EXPECT_EQ(stage()->Current_Phase(), Stage_Decoration::Seating);
}

TEST_F(StageSeating, BothSeatedBringsTheGarlandTool) {
    To_Seating();
    Seat(1);
    // Read between the two seatings, so the pops counted below belong to the second one, which
    // completes the pair.
    const double t0 = h.time();
    Seat(0);
    EXPECT_EQ(stage()->Current_Phase(), Stage_Decoration::Garlands);
    h.advance(1.6);
    std::vector<double> pops;
    for (double t : Sound_Times("Button_Scale.mp3"))
        if (t >= t0) pops.push_back(t - t0);
    // Three sounds for two figure tools leaving and the garland tool arriving. The tolerance is
    // 2.5 frames, wider than elsewhere, because t0 is read before the seating gesture and its
    // frames count as well.
    const std::vector<double> want = {0.75, 1.0, 1.25};
    ASSERT_EQ(pops.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(pops[i], want[i], 2.5 / 60) << i;
    for (int k = 4; k <= 5; ++k) EXPECT_GT(stage()->Tool[k - 1]->position().x, 1e7f);
    EXPECT_TRUE(stage()->Tool[5]->visible());
    EXPECT_FLOAT_EQ(stage()->Tool[5]->scale(), 1.0f);
}

// Level13 already brings the test base class, so the parameter comes from WithParamInterface,
// which adds no second one. The parameter is the index of the garland hung first.
class StageGarlands : public Level13, public ::testing::WithParamInterface<int> {};

// Either garland first; a release away keeps what hangs; the level completes only with both.
TEST_P(StageGarlands, BothGarlandsInEitherOrderCompleteTheLevelOnce) {
    const int first = GetParam(), second = 1 - first;
    To_Garlands();
    Carry(6, kAway);
    EXPECT_TRUE(Ends_With(stage()->Held->texture_name(), "SD_Mala.png"));
    h.advance(0.15);
    for (int g = 0; g < 2; ++g) {
        EXPECT_TRUE(stage()->Garland.Garland(g)->visible());
        EXPECT_LT(stage()->Garland.Garland(g)->color().r, 200) << "blinking, at most 200";
    }
    Lift(kAway);
    // Lets the garland fly back to its tool before it is picked up again.
    h.advance(0.25);

    const int exits = Played("Tool_Exit.mp3");
    Carry(6, kGarlandAt[first]);
    EXPECT_FALSE(stage()->Dragging);
    EXPECT_EQ(Played("Tool_Exit.mp3"), exits + 1);
    auto* hung = stage()->Garland.Garland(first);
    EXPECT_TRUE(hung->visible());
    // The garland starts 50 units under its place and rises at once. The tolerance of 5 allows for
    // frames that have already run.
    EXPECT_NEAR(hung->position().y, kGarlandAt[first].y - 50, 5.0) << "it rises from below";
    // A successful drop parks the held sprite far away at once instead of flying it back.
    EXPECT_GT(stage()->Held->position().x, 1e7f);
    EXPECT_FALSE(stage()->Garland.Garland(second)->visible()) << "the missing one stops blinking";
    Lift(kGarlandAt[first]);
    h.advance(0.25);
    EXPECT_NEAR(hung->position().y, kGarlandAt[first].y, 0.01);
    EXPECT_FALSE(stage()->Is_Level_Completed());
    EXPECT_FALSE(Next_Shown(stage()->Panel));

    // Carried again and let go away: only the missing garland hides.
    Carry(6, kAway);
    // Gives the blink time to dim the missing garland, so that hiding it on release is a real
    // change.
    h.advance(0.1);
    Lift(kAway);
    EXPECT_TRUE(hung->visible());
    EXPECT_EQ(hung->color().r, 255);
    EXPECT_NEAR(hung->position().y, kGarlandAt[first].y, 0.01);
    EXPECT_FALSE(stage()->Garland.Garland(second)->visible());
    h.advance(0.25);

    // The hung one takes nothing more: carried over it, the garland stays in the hand.
    Carry(6, kGarlandAt[first]);
    EXPECT_TRUE(stage()->Dragging);
    // Continues the same touch from the hung garland to the free one, which takes it on contact.
    Move(kGarlandAt[second]);
    EXPECT_FALSE(stage()->Dragging);
    // Read before the Lift, because the level completes on contact and the fanfare is due one
    // second after that.
    const double done_at = h.time();
    EXPECT_TRUE(stage()->Garland.All_Hung());
    EXPECT_TRUE(stage()->Is_Level_Completed());
    EXPECT_TRUE(Next_Shown(stage()->Panel));
    EXPECT_EQ(stage()->Current_Phase(), Stage_Decoration::Done);
    Lift(kGarlandAt[second]);
    h.advance(1.2);
    const auto fanfare = Sound_Times("View_Complete_Sfx.mp3");
    ASSERT_EQ(fanfare.size(), 1u);
    EXPECT_NEAR(fanfare[0] - done_at, 1.0, 1.5 / 60);
    EXPECT_NEAR(stage()->Tool_Panel->position().y, -500, 0.01) << "the panel slid out";
    // Tool 6 slides out along with the panel by the same 500 units, from y = 150 to -350.
    EXPECT_NEAR(stage()->Tool[5]->position().y, 150 - 500, 0.01);
    // Two more seconds would reveal a second fanfare.
    h.advance(2);
    EXPECT_EQ(Sound_Times("View_Complete_Sfx.mp3").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Level13, StageGarlands, ::testing::Values(0, 1));

// A garland is carried again while the one just hung is still rising: letting go stops the
// blinking, and the hung garland must still end on its place, not 50 units short of it.
TEST_F(StageSeating, AGarlandStoppedMidRiseStillEndsInPlace) {
    To_Garlands();
    Carry(6, kGarlandAt[0]);
    Lift(kGarlandAt[0]);
    auto* hung = stage()->Garland.Garland(0);
    // Without this guard the test would prove nothing: a garland that had finished rising is in
    // place anyway.
    ASSERT_GT(hung->running_action_count(), 0u) << "rising";
    Carry(6, kAway);
    ASSERT_TRUE(stage()->Dragging);
    Lift(kAway);
    // The rise is cut off together with the blink, so the position has to be set outright; the
    // action can no longer bring it there.
    EXPECT_EQ(hung->running_action_count(), 0u);
    EXPECT_TRUE(hung->visible());
    EXPECT_FLOAT_EQ(hung->position().x, kGarlandAt[0].x);
    EXPECT_FLOAT_EQ(hung->position().y, kGarlandAt[0].y);
    EXPECT_FALSE(stage()->Garland.Garland(1)->visible());
}

TEST_F(StageSeating, EveryTouchEndLogsAMalaLineWithItsCounter) {
    Tap_Tool(1);
    Carry(4, kAway);  // tool 4 is not in yet: a touch and nothing more
    Lift({300, 500});
    std::vector<std::string> lines;
    // rfind with start 0 equal to 0 tests for a prefix, which leaves other log entries out.
    for (auto& e : engine::trace().of_type("log"))
        if (e.get("text").rfind("Mala[", 0) == 0) lines.push_back(e.get("text"));
    ASSERT_EQ(lines.size(), 2u);
    // The number in brackets counts touch ends, whatever the touch did: 1 for the tap on tool 1 at
    // (180, 150), 2 for the release at (300, 500).
    EXPECT_EQ(lines[0], "Mala[1]->setPosition(Vec2(POSX*180.00,POSY*150.00));");
    EXPECT_EQ(lines[1], "Mala[2]->setPosition(Vec2(POSX*300.00,POSY*500.00));");
}

TEST_F(StageSeating, CompletedStageLeadsByNextToLevelFourteenWithAnAdvertisement) {
    To_Garlands();
    Hang(1);
    Hang(0);
    h.advance(1.5);
    Tap(kPanelNext);
    h.advance(3.0);
    EXPECT_EQ(Selected_Level, 14);
    std::vector<std::string> scenes;
    for (auto& e : engine::trace().of_type("scene")) scenes.push_back(e.get("name"));
    ASSERT_GE(scenes.size(), 2u);
    // The level is not entered directly: the loading screen must be the entry just before it in
    // the trace.
    EXPECT_EQ(scenes[scenes.size() - 2], "Loading_Screen");
    EXPECT_TRUE(Ends_With(scenes.back(), "Mandap_Decoration")) << scenes.back();
    int ads = 0;
    // Each comparison adds 0 or 1, so the sum is the number of advertisement calls, and a second
    // one would fail.
    for (auto& e : engine::trace().of_type("host_call")) ads += e.get("method") == "ShowFullScreenAd";
    EXPECT_EQ(ads, 1);
}

TEST_F(StageSeating, ReplayMidDragStartsAFreshStage) {
    To_Seating();
    Seat(0);
    Carry(5, kAway);
    // Released before the replay tap, which therefore comes while the second figure is still on
    // its way back to its tool and the first one is seated.
    Lift(kAway);
    Tap(kPanelReplay);
    h.advance(1.5);
    ASSERT_EQ(h.scene_name(), "Stage_Decoration");
    h.advance(2.0);
    EXPECT_EQ(stage()->Current_Phase(), Stage_Decoration::Styling);
    EXPECT_FALSE(Drop_Target::Is_Placed(stage()->Figure[0]));
    // The global must have moved to the new stage's node, since the old one goes with the replaced
    // scene.
    EXPECT_EQ(SD_Hand, stage()->Hand);
    const auto scenes = engine::trace().of_type("scene");
    ASSERT_FALSE(scenes.empty());
    EXPECT_EQ(scenes.back().get("transition"), "page_forward");
}

TEST_F(StageSeating, BackKeyWhileCarryingLeavesForTheLevelSelection) {
    To_Seating();
    Carry(4, kAway);
    h.back();
    // The back key switches touch handling off at once, before the scene changes, so the finger
    // still down can do nothing on the way out.
    EXPECT_FALSE(director().dispatcher().enabled());
    h.advance(1.2);
    // The late release belongs to a touch that began in the old scene. It must neither stop the
    // change of scene nor leave touch handling disabled.
    Lift(kAway);
    h.advance(2);
    EXPECT_TRUE(Ends_With(h.scene_name(), "Level_Screen")) << h.scene_name();
    EXPECT_TRUE(director().dispatcher().enabled());
}

TEST(StageRoute, TheRouterOpensTheStageForLevelThirteen) {
    engine::Harness h;
    // A missing route would be a null pointer, so this has to stop the test before make() is
    // called through it.
    ASSERT_NE(router::level_route(13), nullptr);
    director().run_with_scene(router::level_route(13)->make());
    h.tick();
    EXPECT_EQ(h.scene_name(), "Stage_Decoration");
}

}  // namespace
}  // namespace stage_test
