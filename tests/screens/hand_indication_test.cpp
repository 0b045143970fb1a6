/*
 * Steps a level's animated hand through time and checks its place, size and opacity along with the
 * actions, particle bursts and sounds it leaves behind. The fixture runs a Tiny_Level scene and
 * then takes the hand from the global Tiny_Hand; each test starts a move, tap or burst and
 * advances the clock. Moves end invisible at kFar, whereas a counted tap ends visible where it
 * tapped. Timed checks sit slightly before and after the expected moment, because time advances in
 * whole ticks.
 */
#include "common/Hand_Indication.h"

#include <set>

#include "engine/fx/particle_system.h"
#include "engine/render/sprite.h"
#include "screens_fixture.h"

using namespace engine;
using screens_test::effects;

namespace {

const Vec2 kFar{Hand_Indication::kHiddenXY, Hand_Indication::kHiddenXY};

class Hand : public screens_test::Screens {
protected:
    Hand() {
        run(Tiny_Level::createScene());
        hand = Tiny_Hand;
    }
    // The hand sprite and the bursts share one parent, so children are told apart by their dynamic
    // type. A burst that has removed itself drops out of the count.
    int bursts() const {
        int n = 0;
        for (Node* c : hand->children()) n += dynamic_cast<ParticleSystem*>(c) != nullptr;
        return n;
    }
    Hand_Indication* hand = nullptr;
};

TEST_F(Hand, StartsInvisibleFarAwayAtScaleZero) {
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(hand->Hand->opacity(), 0);
    EXPECT_EQ(hand->Hand->scale(), 0.0f);
    EXPECT_EQ(hand->Hand->position(), kFar);
    EXPECT_EQ(hand->Hand->anchor_point(), Vec2(0.5f, 0.5f));
    hand->HideHand();
    // HideHand also moves the anchor from the centre to the left edge, 0.87 of the way up, so a
    // later position places that point of the picture.
    EXPECT_EQ(hand->Hand->anchor_point(), Vec2(0.0f, 0.87f));
}

TEST_F(Hand, OneWayMoveShowsTheHandOnlyWhenItRepeats) {
    struct Case {
        int times;
        bool ever_visible;
        double lasts;
    };
    // The time is the 0.5 s delay plus 1.5 s per repeat, so two repeats last 3.5 s. With zero
    // repeats only the delay passes and the hand stays invisible.
    for (Case c : {Case{0, false, 0.5}, Case{1, true, 0.5 + 1.5}, Case{2, true, 0.5 + 3.0}}) {
        SCOPED_TRACE(c.times);
        hand->HideHand();
        hand->OneWayMove({100, 100}, {400, 300}, 30, 0.5f, 0.8f, c.times);
        EXPECT_FLOAT_EQ(hand->Hand->scale(), 0.8f);
        EXPECT_FLOAT_EQ(hand->Hand->rotation(), 30);
        bool seen = false, reached_to = false;
        const int frames = int((c.lasts + 0.2) * 60);
        for (int i = 0; i < frames; ++i) {
            h.tick();
            // Both flags latch, because the hand is back at kFar by the end and a single check
            // there would miss that it had been shown.
            seen = seen || hand->Hand->opacity() > 0;
            reached_to = reached_to || hand->Hand->position() == Vec2(400, 300);
        }
        EXPECT_EQ(seen, c.ever_visible);
        EXPECT_EQ(reached_to, c.ever_visible);
        EXPECT_EQ(hand->Hand->position(), kFar);
        EXPECT_EQ(hand->Hand->opacity(), 0);
        EXPECT_EQ(hand->Hand->running_action_count(), 0u);
    }
}

TEST_F(Hand, TowMoveVisitsBothSegmentsThenHides) {
    hand->TowMove({100, 100}, {200, 400}, {600, 400}, 0, 0, 1.0f, 1);
    auto near = [](Vec2 a, Vec2 b) { return std::abs(a.x - b.x) < 0.01f && std::abs(a.y - b.y) < 0.01f; };
    h.advance(1.0);
    EXPECT_TRUE(near(hand->Hand->position(), {200, 400}));
    EXPECT_EQ(hand->Hand->opacity(), 255);
    h.advance(1.0);
    EXPECT_TRUE(near(hand->Hand->position(), {600, 400}));
    h.advance(0.6);
    EXPECT_EQ(hand->Hand->position(), kFar);
}

TEST_F(Hand, TapEffectGrowsFromNothingWhenNoMoveCameFirst) {
    hand->TapEffect({300, 300}, 0, 1.0f, 2, 15);
    // Growth from 0 to 0.9 takes 0.3 s, so half that time should give about 0.45. The wide bounds
    // leave room for tick rounding.
    h.advance(0.15);
    const float half_way = hand->Hand->scale();
    EXPECT_GT(half_way, 0.3f);
    EXPECT_LT(half_way, 0.6f);
    EXPECT_EQ(hand->Hand->opacity(), 255);
    EXPECT_EQ(hand->Hand->position(), Vec2(300, 300));
    h.advance(0.15);
    EXPECT_NEAR(hand->Hand->scale(), 0.9f, 1e-4);
    h.advance(0.3);
    EXPECT_NEAR(hand->Hand->scale(), 1.0f, 1e-4);
    h.advance(2.0);
    // Ends visible where it tapped.
    EXPECT_EQ(hand->Hand->opacity(), 255);
    EXPECT_EQ(hand->Hand->position(), Vec2(300, 300));
}

TEST_F(Hand, TapEffectWithMinusOneTapsUntilHidden) {
    hand->TapEffect({300, 300}, 0, 1.0f, -1, 0);
    h.advance(120);
    // After two minutes the endless tap is still a single action, so repeats do not pile up on the
    // sprite.
    EXPECT_EQ(hand->Hand->running_action_count(), 1u);
    hand->HideHand();
    EXPECT_EQ(hand->Hand->running_action_count(), 0u);
    EXPECT_EQ(hand->Hand->position(), kFar);
}

TEST_F(Hand, TwoStarBurstsAreIndependentAndEachGoesASecondAfterItStarted) {
    hand->Particle_Star({200, 200}, 0);
    h.advance(0.5);
    hand->Particle({400, 400}, 0, false);
    h.tick();
    EXPECT_EQ(bursts(), 2);
    EXPECT_EQ(effects("Sparkle_SFx.mp3"), 2);
    h.advance(0.45);  // 0.97 s after the first
    EXPECT_EQ(bursts(), 2);
    h.advance(0.1);
    EXPECT_EQ(bursts(), 1);
    // The second burst began about 0.5 s after the first and is now roughly 1.07 s old, past its
    // own second.
    h.advance(0.5);
    EXPECT_EQ(bursts(), 0);
}

TEST_F(Hand, BurstWaitsForItsDelayBeforeItSparkles) {
    hand->Particle_Star({200, 200}, 0.5f);
    h.advance(0.45);
    EXPECT_EQ(effects("Sparkle_SFx.mp3"), 0);
    h.advance(0.1);
    EXPECT_EQ(effects("Sparkle_SFx.mp3"), 1);
    h.advance(0.9);
    // The second of life counts from the end of the delay: at 1.45 s the burst is 0.95 s old, and
    // at 1.55 s it is gone.
    EXPECT_EQ(bursts(), 1);
    h.advance(0.1);
    EXPECT_EQ(bursts(), 0);
}

TEST_F(Hand, ASecondCompletionBurstLeavesTheFirstAndPlaysTheFanfareAgain) {
    hand->Particle({384, 512}, 0, true);
    ParticleSystem* first = hand->Complete_Particle;
    h.advance(2.0);
    hand->Particle({384, 512}, 0, true);
    h.advance(5.0);
    // The first completion burst is about 7 s old here and still present, unlike a star burst.
    // Complete_Particle refers to the newer one.
    EXPECT_EQ(bursts(), 2);
    EXPECT_NE(hand->Complete_Particle, first);
    EXPECT_EQ(effects("View_Complete_Sfx.mp3"), 2);
}

TEST_F(Hand, PraiseIsOneOfTheEightSounds) {
    // With eight equally likely sounds, the chance that 200 calls miss one of them is far below
    // one in a billion.
    for (int i = 0; i < 200; ++i) hand->Appriciation();
    auto played = audio().effects_played();
    const std::set<std::string> heard(played.begin(), played.end());
    const std::set<std::string> all = {
        "Appriciation_amzing.mp3",        "Appriciation_awesome.mp3",      "Appriciation_New_Excellent.mp3",
        "Appriciation_New_GOOD_JOB.mp3",  "Appriciation_New_owsome.mp3",   "Appriciation_New_perfect.mp3",
        "Appriciation_New_Vary_Good.mp3", "Appriciation_New_Well_Done.mp3"};
    EXPECT_EQ(heard, all);
    EXPECT_EQ(played.size(), 200u);
}

}  // namespace
