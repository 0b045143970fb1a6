/*
 * Plays Level 1's date under simulated time and checks what it shows, sounds and logs. Most tests
 * start from the Level1 fixture, whose SetUp already has the tools grown and input back, then act
 * through its taps, carries and drops and read the view's fields, the audio list and the trace.
 * Waits are part of the checks: a carpet fill, an item's flight back or the heart's sequence
 * refuses or delays what follows, so the order and length of the advances matter. The entry test
 * comes first, then the tools, then the heart and completion of the level.
 */
#include <array>
#include <cmath>

#include "common/Drop_Target.h"
#include "app/Loading_Screen.h"
#include "engine/fx/particle_system.h"
#include "engine/fx/progress_timer.h"
#include "tests/courtship/courtship_fixture.h"

namespace courtship_test {
namespace {

using engine::director;

// Builds its own harness because the fixture's SetUp runs 2.5 s ahead, past the pops this test has
// to time.
TEST(DatingEntry, ToolsPopInOneAfterAnotherWithTheirSound) {
    engine::Harness h;
    engine::director().run_with_scene(Dating_View::createScene());
    h.tick();
    auto* v = h.layer<Dating_View>();
    ASSERT_NE(v, nullptr);
    for (auto* t : v->Tool) EXPECT_EQ(t->scale(), 0.0f);
    h.advance(2.5);
    std::vector<double> pops;
    // Read from the trace because the events there carry their time, which the pop order is judged
    // by.
    for (auto& e : engine::trace().of_type("sound"))
        if (e.get("file") == "Button_Scale.mp3") pops.push_back(e.t);
    ASSERT_EQ(pops.size(), 5u);
    for (int k = 1; k <= 5; ++k) {
        // Tool 1 is due at 1.0 s, tool 3 at 1.5 s and tool 5 at 2.0 s. The tolerance is 0.025 s, a
        // tenth of the gap between two tools, so a pop in the wrong slot fails.
        EXPECT_NEAR(pops[k - 1], 1.0 + 0.25 * (k - 1), 1.5 / 60) << "tool " << k;
        EXPECT_FLOAT_EQ(v->Tool[k - 1]->scale(), 1.0f);
        EXPECT_FLOAT_EQ(v->Tool[k - 1]->position().x, Tool_At(k).x);
    }
    // Nothing to see before the player acts: the places, the carpet and the meter are empty.
    for (auto* t : v->Target) EXPECT_FALSE(t->visible());
    EXPECT_EQ(v->Carpet->percentage(), 0.0f);
    EXPECT_EQ(v->Heart_Meter->percentage(), 0.0f);
    EXPECT_FALSE(v->Music_Notes->is_active());
    // The globals must point at this view's own hand and panel; the completion tests below reach
    // the next button through setting_DV.
    EXPECT_EQ(DV_Hand, v->Hand);
    EXPECT_EQ(setting_DV, v->Panel);
}

using DatingTools = Level1;

// Designs count from 0: tap 11 shows number 10, taps 12 and 23 show 0 again, and tap 24 shows 1,
// so the wrap is crossed twice. Lay_Carpet waits out the fill, without which the following tap
// would be ignored.
TEST_F(DatingTools, CarpetCyclesElevenDesignsAndWrapsOnTheTwelfthTap) {
    for (int tap = 1; tap <= 24; ++tap) {
        Lay_Carpet();
        const std::string shown = date()->Carpet->sprite()->texture_name();
        EXPECT_TRUE(Ends_With(shown, Format("Dating_carpet_%d.png", (tap - 1) % 11))) << "tap " << tap << ": " << shown;
        EXPECT_FLOAT_EQ(date()->Carpet->percentage(), 100.0f);
        EXPECT_EQ(date()->Tool[0]->opacity(), 255) << "the carpet is never used up";
    }
    EXPECT_TRUE(date()->Done[Dating_View::Carpet_Done]);
}

// The ignored tap must not restart the 0.7 s fill either. The last tap comes about 0.8 s after the
// first but only 0.5 s after the second, so it would be refused if the second had begun a new
// fill.
TEST_F(DatingTools, CarpetTapsWhileItFillsAreIgnored) {
    Tap_Tool(1);
    h.advance(0.3);
    Tap_Tool(1);
    h.advance(0.3);
    EXPECT_EQ(date()->Carpet_Counter, 1);
    h.advance(0.2);
    Tap_Tool(1);
    EXPECT_EQ(date()->Carpet_Counter, 2);
}

// Tool 1 is left out because the carpet is never used up. The push count guards tool 5, which
// would otherwise open the dots again; the 1.5 s wait is longer than the 1 s that opening takes.
TEST_F(DatingTools, UsedUpToolsIgnoreTaps) {
    for (int k : {2, 3, 4, 5}) Use_Tool(k);
    ASSERT_NE(date(), nullptr);
    const int pushes = Scene_Changes("push");
    for (int k : {2, 3, 4, 5}) {
        ASSERT_EQ(date()->Tool[k - 1]->opacity(), Dating_View::kUsedUp) << "tool " << k;
        const int taps = Played("Tap_Sound.mp3");
        Carry(k, kAway);
        EXPECT_FALSE(date()->Dragging) << "tool " << k;
        Lift(kAway);
        h.advance(1.5);
        ASSERT_NE(date(), nullptr) << "tool " << k << " opened " << h.scene_name();
        EXPECT_EQ(Played("Tap_Sound.mp3"), taps) << "tool " << k;
        EXPECT_TRUE(Ends_With(date()->Tool[k - 1]->texture_name(), Format("Dating_Tool_%d.png", k)));
    }
    EXPECT_EQ(Scene_Changes("push"), pushes);
    EXPECT_TRUE(director().dispatcher().enabled());
}

TEST_F(DatingTools, EveryTouchEndLogsThePointInLayerUnits) {
    Carry(2, kAway);
    Lift(kAway);
    h.tap(300, 500);
    std::vector<std::string> lines;
    // Keeps only log lines that begin with POSX*. Carry presses and moves without ending the
    // touch, so the carry with its lift gives one line and the tap gives the other.
    for (auto& e : engine::trace().of_type("log"))
        if (e.get("text").rfind("POSX*", 0) == 0) lines.push_back(e.get("text"));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], Format("POSX*%0.2f,POSY*%0.2f", kAway.x, kAway.y));
    EXPECT_EQ(lines[1], "POSX*300.00,POSY*500.00");
}

TEST_F(DatingTools, CarryingShowsTheItemOnTheFingerAndBlinksOnlyFreePlaces) {
    Place(2, 0);
    h.advance(0.25);
    Carry(2, kAway);
    EXPECT_TRUE(date()->Dragging);
    EXPECT_TRUE(date()->Held->visible());
    EXPECT_TRUE(Ends_With(date()->Held->texture_name(), "Dating_Use_Item_2.png"));
    EXPECT_FLOAT_EQ(date()->Held->position().x, kAway.x);
    EXPECT_FLOAT_EQ(date()->Held->position().y, kAway.y);
    EXPECT_TRUE(Ends_With(date()->Tool[1]->texture_name(), "Dating_Blank_Btn.png"));
    EXPECT_EQ(date()->Target[0]->running_action_count(), 0u) << "a placed target does not blink";
    EXPECT_GT(date()->Target[1]->running_action_count(), 0u);
    h.advance(0.15);
    EXPECT_TRUE(date()->Target[1]->visible());
    // The blink darkens the sprite's colour while it stays visible, so a low red value is the sign
    // of it.
    EXPECT_LT(date()->Target[1]->color().r, 100);
    // Indices 2 and 3 belong to tool 3 and index 4 to tool 4; hints for another tool's places must
    // stay hidden.
    for (int other : {2, 3, 4}) EXPECT_FALSE(date()->Target[other]->visible());
    Lift(kAway);
}

TEST_F(DatingTools, ReleasedItemFliesBackHidesTheHintsAndKeepsPlacedTargets) {
    Place(2, 0);
    Carry(2, kAway);
    h.advance(0.3);
    Lift(kAway);
    EXPECT_FALSE(date()->Dragging);
    EXPECT_TRUE(date()->Held->Busy());
    EXPECT_TRUE(Ends_With(date()->Tool[1]->texture_name(), "Dating_Blank_Btn.png")) << "restored on arrival";
    // Just over 0.3 s covers the flight. Until it ends the item is busy and the button stays
    // blank.
    h.advance(0.32);
    EXPECT_FALSE(date()->Held->Busy());
    EXPECT_FALSE(date()->Held->visible());
    EXPECT_NEAR(date()->Held->position().x, Tool_At(2).x, 0.01);
    EXPECT_NEAR(date()->Held->position().y, Tool_At(2).y, 0.01);
    EXPECT_TRUE(Ends_With(date()->Tool[1]->texture_name(), "Dating_Tool_2.png"));
    EXPECT_TRUE(date()->Target[0]->visible());
    EXPECT_TRUE(Drop_Target::Is_Placed(date()->Target[0]));
    EXPECT_FALSE(date()->Target[1]->visible());
    EXPECT_EQ(date()->Target[1]->running_action_count(), 0u);
    // The blink changes the colour, so ending it has to bring white back, or an item placed here
    // later would appear darkened.
    EXPECT_EQ(date()->Target[1]->color().g, 255);
    EXPECT_EQ(date()->Tool[1]->opacity(), 255);
}

// One item in flight blocks every tool, not just its own. Each try costs three ticks of that
// flight, two for the carry and one for the lift, so adding tries or longer waits to the loop can
// outlast it and make the test fail.
TEST_F(DatingTools, NoNewDragStartsDuringTheFlyBack) {
    Carry(3, kAway);
    Lift(kAway);
    h.advance(0.02);
    for (int k : {2, 3, 4}) {
        Carry(k, kAway);
        EXPECT_FALSE(date()->Dragging) << "tool " << k << " during the fly-back";
        Lift(kAway);
    }
    Tap_Tool(1);
    EXPECT_EQ(date()->Carpet_Counter, 0) << "the carpet waits for the flight too";
    h.advance(0.2);
    Carry(2, kAway);
    EXPECT_TRUE(date()->Dragging);
    Lift(kAway);
}

// Stopping the pair's blinking also ends a placed item's pulse; it must not stay enlarged.
TEST_F(DatingTools, APickUpRightAfterADropLeavesThePlacedItemAtItsSize) {
    Place(2, 0);
    h.advance(0.03);
    // Guards the test's own premise: if the pulse were already over, the scale check below would
    // pass without proving anything.
    ASSERT_GT(date()->Target[0]->running_action_count(), 0u) << "still pulsing";
    Tap_Tool(2);
    h.advance(1);
    EXPECT_FLOAT_EQ(date()->Target[0]->scale(), 1.0f);
    EXPECT_TRUE(date()->Target[0]->visible());
    EXPECT_FALSE(date()->Target[1]->visible());
}

// One pair tool and one order of filling it. Tools count from 1, places from 0 as in Target and
// kTargetAt: {2, 1, 0} drops tool 2's item on place 1 first, then on place 0.
struct Pair_Case {
    int tool;
    int first, second;  // indices of the places, in the order used
    Dating_View::Step done;
};
class PairTools : public Level1, public ::testing::WithParamInterface<Pair_Case> {};

TEST_P(PairTools, UsedUpOnlyWhenBothPlacesAreFilledInEitherOrder) {
    const Pair_Case c = GetParam();
    const int praises = int(engine::audio().effects_played().size());
    Place(c.tool, c.first);
    EXPECT_TRUE(date()->Target[c.first]->visible());
    EXPECT_TRUE(Drop_Target::Is_Placed(date()->Target[c.first]));
    EXPECT_FALSE(date()->Target[c.second]->visible()) << "the other place hides again after the drop";
    EXPECT_EQ(date()->Tool[c.tool - 1]->opacity(), 255);
    EXPECT_FALSE(date()->Done[c.done]);
    EXPECT_TRUE(Ends_With(date()->Tool[c.tool - 1]->texture_name(), Format("Dating_Tool_%d.png", c.tool)));
    EXPECT_GT(int(engine::audio().effects_played().size()), praises);

    // A second drop on the filled place does nothing; the free one takes it.
    Carry(c.tool, kTargetAt[c.first]);
    // A filled place does not take the item, so the drag goes on and the same touch can still
    // reach the free place.
    EXPECT_TRUE(date()->Dragging);
    h.move(kTargetAt[c.second].x, kTargetAt[c.second].y);
    h.tick();
    // The drop happens as the item moves over the place, before the finger lifts.
    EXPECT_FALSE(date()->Dragging);
    Lift(kTargetAt[c.second]);
    EXPECT_TRUE(Drop_Target::Is_Placed(date()->Target[c.second]));
    EXPECT_EQ(date()->Tool[c.tool - 1]->opacity(), Dating_View::kUsedUp);
    EXPECT_TRUE(date()->Done[c.done]);
}

INSTANTIATE_TEST_SUITE_P(Level1, PairTools,
                         ::testing::Values(Pair_Case{2, 0, 1, Dating_View::Pair_A_Done},
                                           Pair_Case{2, 1, 0, Dating_View::Pair_A_Done},
                                           Pair_Case{3, 2, 3, Dating_View::Pair_B_Done},
                                           Pair_Case{3, 3, 2, Dating_View::Pair_B_Done}));

TEST_F(DatingTools, ItemsDropOnlyOnTheirOwnPlaces) {
    struct Foreign {
        int tool, target;
    };
    for (Foreign f : {Foreign{2, 4}, Foreign{3, 4}, Foreign{4, 0}, Foreign{4, 3}}) {
        Carry(f.tool, kTargetAt[f.target]);
        EXPECT_TRUE(date()->Dragging) << "tool " << f.tool << " over place " << f.target;
        Lift(kTargetAt[f.target]);
        // Waits out the flight back; the next carry would be refused while the item is still in
        // the air.
        h.advance(0.35);
    }
    for (auto* t : date()->Target) EXPECT_FALSE(Drop_Target::Is_Placed(t));
}

TEST_F(DatingTools, TheRadioStartsTheMusicNotes) {
    Place(4, 4);
    EXPECT_TRUE(date()->Target[4]->visible());
    EXPECT_TRUE(date()->Music_Notes->is_active());
    EXPECT_TRUE(date()->Done[Dating_View::Item_4_Done]);
    h.advance(3);
    EXPECT_TRUE(date()->Music_Notes->is_active()) << "the notes keep coming";
    EXPECT_GT(date()->Music_Notes->particle_count(), 0u);
}

using DatingHeart = Level1;

// The 20 s wait checks two things: the dots have no time limit, and the date's clock stands still
// beneath them. Had it kept running, the meter would be full on return instead of at 0.
TEST_F(DatingHeart, DateIsPausedUnderTheDotsAndFillsItsHeartOnlyAfterThePop) {
    Tap_Tool(5);
    EXPECT_FALSE(director().dispatcher().enabled());
    h.advance(1.0);
    h.tick();
    ASSERT_NE(dots(), nullptr);
    EXPECT_EQ(director().stack_depth(), 1u);
    h.advance(20);
    ASSERT_NE(dots(), nullptr) << "no time limit";
    Trace_Heart();
    h.advance(1.05);
    ASSERT_NE(date(), nullptr);
    EXPECT_EQ(date()->Tool[4]->opacity(), Dating_View::kUsedUp);
    EXPECT_EQ(date()->Heart_Meter->percentage(), 0.0f) << "the meter waited for the player";
    h.advance(1.5);
    EXPECT_GT(date()->Heart_Meter->percentage(), 0.0f);
    EXPECT_LT(date()->Heart_Meter->percentage(), 100.0f);
    h.advance(0.6);
    EXPECT_FLOAT_EQ(date()->Heart_Meter->percentage(), 100.0f);
    EXPECT_TRUE(director().dispatcher().enabled());
    EXPECT_FALSE(date()->Is_Level_Completed());
}

TEST_F(DatingHeart, HeartSequenceTimesSurviveThePause) {
    Tap_Tool(5);
    h.advance(1.05);
    ASSERT_NE(dots(), nullptr);
    const double pushed = h.time();
    h.advance(7);
    Trace_Heart();
    h.advance(1.05);
    const double popped = h.time();
    // Counted after the return, so sounds made while the dots were open are left out. A burst
    // timed by the running clock would already be in this count, and the check for one more would
    // fail.
    const int sparkles = Played("Sparkle_SFx.mp3");
    h.advance(2.1);
    // The heart's burst, 3 s after the tap in the date's own time, lands as the meter fills.
    EXPECT_EQ(Played("Sparkle_SFx.mp3"), sparkles + 1);
    // Confirms the pause was long enough to matter: 7 s of waiting, the trace and 1.05 s for the
    // way back exceed 8 s, far beyond the sequence's 3 s.
    EXPECT_GT(popped - pushed, 8.0);
}

// The five tool numbers in the order they are used; each must appear once, since completion needs
// all of them.
struct Order_Case {
    std::array<int, 5> tools;
};
class CompletionOrder : public Level1, public ::testing::WithParamInterface<Order_Case> {};

TEST_P(CompletionOrder, CompletesOnceWhateverTheOrder) {
    const auto order = GetParam().tools;
    for (int i = 0; i < 5; ++i) {
        // Checked before every tool, so completing with even one tool still unused fails here.
        EXPECT_FALSE(date()->Is_Level_Completed()) << "before tool " << order[i];
        EXPECT_FALSE(setting_DV->Next_Menu->visible());
        Use_Tool(order[i]);
        ASSERT_NE(date(), nullptr);
    }
    EXPECT_TRUE(date()->Is_Level_Completed());
    EXPECT_TRUE(setting_DV->Next_Menu->visible());
    // The carpet still cycles afterwards; nothing completes twice.
    Lay_Carpet();
    Lay_Carpet();
    // Leaves time for a second fanfare to be heard before they are counted.
    h.advance(1);
    EXPECT_EQ(Played("View_Complete_Sfx.mp3"), 1);
}

// The last tool differs in each case, 5, 1, 2 and 4 in turn, so completion is set off from
// different tools' code paths.
INSTANTIATE_TEST_SUITE_P(Level1, CompletionOrder,
                         ::testing::Values(Order_Case{{1, 2, 3, 4, 5}}, Order_Case{{5, 4, 3, 2, 1}},
                                           Order_Case{{3, 5, 1, 4, 2}}, Order_Case{{2, 1, 5, 3, 4}}));

// The carpet is the last tool here, used while the meter is still filling. The level completes at
// once, and the meter filling up later must not complete it again.
TEST_F(DatingHeart, CarpetTapInTheLastTwoSecondsOfTheHeartCompletesTheLevelOnce) {
    for (int k : {2, 3, 4}) Use_Tool(k);
    Open_Dots();
    Trace_Heart();
    h.advance(1.05);
    ASSERT_NE(date(), nullptr);
    ASSERT_TRUE(director().dispatcher().enabled()) << "the dots' panel brought input back";
    Lay_Carpet();
    EXPECT_TRUE(date()->Is_Level_Completed()) << "the heart counts from its tap";
    EXPECT_LT(date()->Heart_Meter->percentage(), 100.0f);
    // The carpet took 0.75 s, so this passes the roughly 2.1 s the meter needs after the return.
    h.advance(2);
    EXPECT_FLOAT_EQ(date()->Heart_Meter->percentage(), 100.0f);
    EXPECT_EQ(Played("View_Complete_Sfx.mp3"), 1);
    EXPECT_TRUE(setting_DV->Next_Menu->visible());
}

TEST_F(DatingHeart, NextAfterCompletionGoesToLevelTwoWithTheAdvertisement) {
    for (int k : {1, 2, 3, 4, 5}) Use_Tool(k);
    ASSERT_TRUE(setting_DV->Next_Menu->visible());
    h.tap(kPanelNext.x, kPanelNext.y);
    h.advance(0.5);
    EXPECT_EQ(Selected_Level, 2);
    ASSERT_EQ(h.scene_name(), "Loading_Screen");
    auto* loading = h.layer<Loading_Screen>();
    EXPECT_EQ(loading->level(), 2);
    EXPECT_TRUE(loading->ad_badge()->visible());
    h.advance(2);
    int ads = 0;
    // Adds 1 for each matching host call, so a repeated advertisement would show up as 2.
    for (auto& e : engine::trace().of_type("host_call")) ads += e.get("method") == "ShowFullScreenAd";
    EXPECT_EQ(ads, 1);
    EXPECT_TRUE(Ends_With(h.scene_name(), "Card_Decoration"));
}

}  // namespace
}  // namespace courtship_test
