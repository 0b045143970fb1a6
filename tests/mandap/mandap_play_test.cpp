// The mandap's seven steps played by touch: tools rising into the slot, the tilak walk, the
// drag steps and their fly-back, the two pushed close-ups and the phera's dissolve.
#include <cmath>

#include "tests/mandap/mandap_fixture.h"

namespace mandap_test {
namespace {

// Builds its own harness instead of using Level14, whose SetUp already lets the first tool rise.
// One tick after the start the parked state can still be read, and after kToolRise the same
// objects are read again.
TEST(MandapEntry, TheFirstToolRisesIntoTheSlotAndTheOthersWaitBelow) {
    engine::Harness h;
    director().run_with_scene(Mandap_Decoration::createScene());
    h.tick();
    auto* m = h.layer<Mandap_Decoration>();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(MD_Hand, m->Hand);
    EXPECT_EQ(stn_Panel, m->Panel);
    EXPECT_EQ(m->Hand->local_z(), 5);
    EXPECT_EQ(m->Panel->local_z(), 5);
    // Each tool starts 500 below the slot's height of 120, so at -380, the same height a used tool
    // goes back down to.
    for (auto* t : m->Tool) EXPECT_FLOAT_EQ(t->position().y, 120.0f - 500.0f);
    for (engine::Node* n : {static_cast<engine::Node*>(m->Tilak_Mark[0]), static_cast<engine::Node*>(m->Tilak_Mark[1]),
                            static_cast<engine::Node*>(m->Mala[0]), static_cast<engine::Node*>(m->Mala[1]),
                            static_cast<engine::Node*>(m->Bandhan_Knot), static_cast<engine::Node*>(m->Sindoor_Mark),
                            static_cast<engine::Node*>(m->Mangalsutra_Item)})
        EXPECT_FALSE(n->visible());
    EXPECT_FLOAT_EQ(m->Bandhan_Knot->percentage(), 100.0f);
    EXPECT_GT(m->Phera_Grid->position().x, 1e7f) << "the phera waits off-screen";
    EXPECT_GT(m->Tilak_Hand->position().x, 768.0f) << "the tilak hand waits off-screen right";
    h.advance(kToolRise);
    const auto sounds = Times_Of("Tool_Exit.mp3");
    ASSERT_EQ(sounds.size(), 1u);
    // The sound goes with the start of the move, after the 1 s wait. The tolerance is a frame and
    // a half, since an action can only begin on a tick.
    EXPECT_NEAR(sounds[0], 1.0, 1.5 / 60);
    EXPECT_FLOAT_EQ(m->Tool[0]->position().y, 120.0f);
    EXPECT_EQ(m->Tool[0]->running_action_count(), 0u);
    // Steps count from 1 and the array from 0, so step k uses Tool[k - 1].
    for (int k = 2; k <= 7; ++k) EXPECT_FLOAT_EQ(m->Tool[k - 1]->position().y, -380.0f) << "tool " << k;
    EXPECT_EQ(m->Step, 1);
}

TEST(MandapEntry, TheFireRunsTwentyFiveFramesATenthOfASecondEachForEver) {
    engine::Harness h;
    director().run_with_scene(Mandap_Decoration::createScene());
    auto* m = h.layer<Mandap_Decoration>();
    ASSERT_NE(m, nullptr);
    // Sample mid-frame, across more than one round of the loop.
    for (double at = 0.05; at < 6.0; at += 0.3) {
        // The argument is a length of time, not a moment. Subtracting the current time aims each
        // sample at 0.05, 0.35, 0.65 and so on, half-way through a picture, without rounding
        // adding up.
        h.advance(at - h.time());
        // At 2.45 s this gives 24 % 25 + 1 = 25, the last picture; at 2.75 s it gives 27 % 25 + 1
        // = 3, in the second round. The 1e-6 keeps a time a hair under a boundary from counting as
        // the picture before.
        const int frame = int(std::floor(h.time() / 0.1 + 1e-6)) % 25 + 1;
        EXPECT_TRUE(Ends_With(m->Kund[1]->texture_name(), Format("MD_Fire_%d.png", frame)))
            << "at " << h.time() << ": " << m->Kund[1]->texture_name();
    }
    EXPECT_FLOAT_EQ(m->Kund[1]->scale(), 0.75f);
    EXPECT_TRUE(Ends_With(m->Kund[0]->texture_name(), "MD_Kund_1.png")) << "only part 2 burns";
}

using MandapSteps = Level14;

TEST_F(MandapSteps, TouchesWhileAToolSlidesInAreIgnored) {
    Do_Tilak();
    Tap_Slot();  // the garland tool, just risen: the real pick-up
    Lift(kSlot);
    // Outlasts the 0.3 s the released garland takes to fly back, so the next pick-up finds the
    // tool at rest.
    h.advance(0.35);
    // Now through the exit of tool 2 and the entry of tool 3, tapping every few frames.
    Drop(kMalaAt[0]);
    h.advance(0.25);
    Drop(kMalaAt[1]);
    ASSERT_EQ(mandap()->Step, 3);
    // Counted after the real pick-ups. A touch that takes plays this sound, so an unchanged count
    // later shows that none of the taps took.
    const int taps = Played("Tap_Sound.mp3");
    // Each pass uses four ticks, hence the step of 4. The 100 frames last about 1.67 s, which ends
    // just before tool 3 comes to rest 1.7 s after the step changed.
    for (int f = 0; f < 100; f += 4) {
        h.down(kSlot.x, kSlot.y);
        h.tick();
        EXPECT_FALSE(mandap()->Dragging) << "frame " << f;
        h.move(kBandhanAt.x, kBandhanAt.y);
        h.tick();
        h.up(kBandhanAt.x, kBandhanAt.y);
        h.tick();
        h.tick();
    }
    EXPECT_EQ(Played("Tap_Sound.mp3"), taps);
    EXPECT_EQ(mandap()->Bandhan_Knot->tag(), -1);
    EXPECT_EQ(mandap()->Step, 3);
    h.advance(0.3);
    // No running action means the tool has arrived. Without this check a failed drop below could
    // be mere bad timing.
    ASSERT_EQ(mandap()->Tool[2]->running_action_count(), 0u);
    Drop(kBandhanAt);
    EXPECT_EQ(mandap()->Step, 4) << "once at rest the tool works";
}

TEST_F(MandapSteps, TheTilakHandPutsBothMarksAndTouchesDuringItsWalkAreIgnored) {
    const double t0 = h.time();
    Tap_Slot();
    auto* m = mandap();
    // Read after the tap that starts the walk, so that tap's own sound is already in the count.
    const int taps = Played("Tap_Sound.mp3");
    struct Stop {
        double at;
        int marks;
    };
    // The hand walks 1 s to the groom, rests 0.5 s, walks 1 s to the bride, rests, leaves in 0.2 s.
    for (Stop s : {Stop{0.5, 0}, Stop{1.05, 1}, Stop{2.45, 1}, Stop{2.55, 2}, Stop{3.15, 2}}) {
        // Measured from t0 so that time used by the taps does not shift the stops. They sit just
        // either side of the arrivals at 1.0 and 2.5 s, and the last, at 3.15 s, is just before
        // the walk ends at 3.2 s.
        h.advance(t0 + s.at - h.time());
        Tap_Slot();
        EXPECT_EQ(int(m->Tilak_Mark[0]->visible()) + int(m->Tilak_Mark[1]->visible()), s.marks) << "at " << s.at;
        EXPECT_EQ(m->Step, 1) << "at " << s.at;
    }
    EXPECT_EQ(Played("Tap_Sound.mp3"), taps) << "no tap during the walk took";
    h.advance(0.1);
    EXPECT_EQ(m->Step, 2);
    EXPECT_LT(m->Tilak_Hand->position().x, 0.0f) << "out to the left";
    EXPECT_EQ(Played("Sparkle_SFx.mp3"), 2);
    h.advance(0.2);
    // By now about 3.45 s have passed. Tool 1 went out 0.2 s after the step changed at 3.2 s,
    // while the entry of tool 2, 1 s after that change, is still to come and is not counted.
    EXPECT_EQ(Times_Of("Tool_Exit.mp3").size(), 1u + 2u + 1u) << "entry, two walks, tool 1 out";
}

TEST_F(MandapSteps, GarlandsHangOnEitherFigureFirstAndTheStepEndsWithTheSecond) {
    for (int first : {0, 1}) {
        director().replace_scene(Mandap_Decoration::createScene());
        h.advance(kToolRise);
        Do_Tilak();
        auto* m = mandap();
        const int second = 1 - first;
        // The finger is still down here: a garland hangs as soon as it is carried over its figure,
        // not when it is let go. That ends the drag at once.
        Carry(kMalaAt[first]);
        EXPECT_FALSE(m->Dragging);
        EXPECT_EQ(m->Mala[first]->tag(), 1);
        EXPECT_TRUE(m->Mala[first]->visible());
        // Shown 50 below its place, it rises there in 0.2 s.
        EXPECT_NEAR(m->Mala[first]->position().y, kMalaAt[first].y - 50 + 50 * (1.0f / 60 / 0.2f), 1.0f);
        EXPECT_FALSE(m->Mala[second]->visible()) << "the missing one hides again";
        EXPECT_GT(m->Held->position().x, 1e7f) << "the held garland is parked";
        Lift(kMalaAt[first]);
        h.advance(0.25);
        EXPECT_FLOAT_EQ(m->Mala[first]->position().y, kMalaAt[first].y);
        EXPECT_EQ(m->Step, 2) << "one garland is not the step";
        Carry(kMalaAt[first]);
        EXPECT_TRUE(m->Dragging) << "a hung garland takes no second drop";
        Carry(kMalaAt[second]);
        EXPECT_EQ(m->Mala[second]->tag(), 1);
        // The step moves on when the second garland takes, before the finger lifts, in whichever
        // order the two were hung.
        EXPECT_EQ(m->Step, 3) << "first " << first;
        Lift(kMalaAt[second]);
        EXPECT_EQ(Played("Tool_Exit.mp3") >= 2, true);
    }
}

// Each drag step's item released over nothing: back to the slot in 0.3 s and hidden, its
// blinking target hidden again; a hung garland stays.
TEST_F(MandapSteps, ADraggedItemReleasedOffTargetFliesBackAndItsTargetHides) {
    struct Case {
        int step;
        const char* image;
    };
    // Reach plays from step 1 and checks the step number as it goes, so each case needs a new
    // mandap.
    for (Case c : {Case{2, "MD_Mala_1.png"}, Case{3, "MD_Bandhan_Use.png"}, Case{5, "MD_Mangalsutra_Use.png"}}) {
        director().replace_scene(Mandap_Decoration::createScene());
        h.advance(kToolRise);
        Reach(c.step);
        ASSERT_FALSE(HasFatalFailure());
        auto* m = mandap();
        if (c.step == 2) {
            // Hangs one garland first, which leaves Mala[0] as the target and lets the test see
            // that the release does not hide the hung one too.
            Drop(kMalaAt[1]);
            h.advance(0.25);
        }
        Carry(kAway);
        ASSERT_TRUE(m->Dragging) << "step " << c.step;
        EXPECT_TRUE(Ends_With(m->Held->texture_name(), c.image));
        h.advance(0.3);
        engine::Node* target = c.step == 2 ? static_cast<engine::Node*>(m->Mala[0])
                               : c.step == 3 ? static_cast<engine::Node*>(m->Bandhan_Knot)
                                             : static_cast<engine::Node*>(m->Mangalsutra_Item);
        EXPECT_GT(target->running_action_count(), 0u) << "blinking while carried, step " << c.step;
        Lift(kAway);
        EXPECT_FALSE(target->visible()) << "step " << c.step;
        EXPECT_EQ(target->color(), engine::Color3B::white());
        EXPECT_EQ(target->running_action_count(), 0u);
        if (c.step == 2) {
            EXPECT_TRUE(m->Mala[1]->visible()) << "the hung garland stays";
            EXPECT_EQ(m->Mala[1]->color(), engine::Color3B::white());
        }
        EXPECT_TRUE(m->Held->visible());
        // Lift has already run one tick, so the flight is about 0.27 s old here and about 0.32 s
        // old after the next advance, either side of its 0.3 s.
        h.advance(0.25);
        EXPECT_TRUE(m->Held->Busy()) << "still flying, step " << c.step;
        h.advance(0.05);
        EXPECT_FALSE(m->Held->visible()) << "step " << c.step;
        EXPECT_FLOAT_EQ(m->Held->position().x, kSlot.x);
        EXPECT_FLOAT_EQ(m->Held->position().y, kSlot.y);
        EXPECT_EQ(m->Step, c.step);
        // The tag is -1 until an item is in place and 1 from then on, so a failed drop leaves it
        // as it was.
        EXPECT_EQ(target->tag(), -1);
    }
}

TEST_F(MandapSteps, TheBandhanIsDrawnInFromTheLeftOverASecond) {
    Reach(3);
    ASSERT_FALSE(HasFatalFailure());
    auto* knot = mandap()->Bandhan_Knot;
    Carry(kBandhanAt);
    EXPECT_EQ(knot->tag(), 1);
    EXPECT_TRUE(knot->visible());
    // One tick into a fill of one second is 1/60 of 100, about 1.67 percent. The next check, half
    // a second later, expects that first tick on top of 50.
    EXPECT_NEAR(knot->percentage(), 100.0f / 60, 0.5f);
    // The fixed point is the left edge and only the width changes, which makes the bar grow from
    // left to right at full height.
    EXPECT_EQ(knot->midpoint(), Vec2(0, 1));
    EXPECT_EQ(knot->bar_change_rate(), Vec2(1, 0));
    h.advance(0.5);
    EXPECT_NEAR(knot->percentage(), 50.0f + 100.0f / 60, 3.0f);
    h.advance(0.55);
    EXPECT_FLOAT_EQ(knot->percentage(), 100.0f);
    EXPECT_EQ(mandap()->Step, 4);
}

TEST_F(MandapSteps, TheMangalsutraRisesOneHundredUnitsIntoPlace) {
    Reach(5);
    ASSERT_FALSE(HasFatalFailure());
    auto* item = mandap()->Mangalsutra_Item;
    Carry(kMangalsutraAt);
    EXPECT_EQ(item->tag(), 1);
    // One tick is a twelfth of the 0.2 s rise, so about 8.3 of the 100 units are done: 729.6 - 100
    // + 8.3 = 637.9.
    EXPECT_NEAR(item->position().y, kMangalsutraAt.y - 100 + 100 * (1.0f / 60 / 0.2f), 1.0f);
    h.advance(0.25);
    EXPECT_FLOAT_EQ(item->position().y, kMangalsutraAt.y);
    EXPECT_EQ(mandap()->Step, 6);
}

TEST_F(MandapSteps, EveryTouchEndLogsToolLinesCountingFromOne) {
    h.tap(300, 500);
    Carry(kAway);
    // Let go at a different point from where the item was carried, which shows that the logged
    // position is that of the release.
    Lift({310, 520});
    std::vector<std::string> lines;
    for (auto& e : engine::trace().of_type("log"))
        if (e.get("text").rfind("Tool[", 0) == 0) lines.push_back(e.get("text"));
    ASSERT_EQ(lines.size(), 2u);
    // The number in brackets counts touch ends and has nothing to do with the current tool: a
    // plain tap beside the slot is 1 and the release of a drag is 2.
    EXPECT_EQ(lines[0], "Tool[1]->setPosition(Vec2(POSX*300.00,POSY*500.00));");
    EXPECT_EQ(lines[1], "Tool[2]->setPosition(Vec2(POSX*310.00,POSY*520.00));");
}

}  // namespace
}  // namespace mandap_test
