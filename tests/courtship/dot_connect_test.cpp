/*
 * Drives the dot-connect scene, opened on top of level 1's date, with scripted touches and checks
 * which dots end up connected, where the hint hand stands and which sounds and scene changes
 * follow. The DotConnect fixture opens the scene and reads its state through dots(), and DotStart
 * reuses it for a table of touch starts. Trace leaves the finger down on its last dot, so a test
 * moves on from there or calls Lift. The star test builds its own harness, because the shared
 * generator has to be seeded before the scene is created.
 */
#include <cmath>
#include <set>

#include "common/Hand_Indication.h"
#include "engine/system/random.h"
#include "tests/courtship/courtship_fixture.h"

namespace courtship_test {
namespace {

using engine::director;

class DotConnect : public Level1 {
protected:
    // The base SetUp has to run first, since the dots open from its running date. A fatal failure
    // here keeps the test body from running, so the helpers below can dereference dots()
    // unchecked.
    void SetUp() override {
        Level1::SetUp();
        Open_Dots();
        ASSERT_NE(dots(), nullptr);
    }
    // Starts at 1 to leave out dot 0, which is connected from the beginning. Dots connect in
    // order, so the count is also the number of the last connected dot.
    int Connected() const {
        int n = 0;
        for (int k = 1; k <= Dot_connect::kLastDot; ++k) n += Dot_connect::Is_Connected(dots()->Dot[k]);
        return n;
    }
    Vec2 At(int k) const { return dots()->Dot[k]->position(); }
    bool In_Area(int k, Vec2 p) const { return dots()->Dot[k]->bounding_box().contains(p); }
    Vec2 Hand_At() const { return DC_Hand->Hand->position(); }
};

TEST_F(DotConnect, StartsWithTheSentinelConnectedAndAHintAtDotOne) {
    const Dot_connect* d = dots();
    EXPECT_TRUE(Dot_connect::Is_Connected(d->Dot[0]));
    EXPECT_GT(d->Dot[0]->position().x, 1e7f);
    EXPECT_EQ(Connected(), 0);
    EXPECT_EQ(d->Next_Dot(), 1);
    for (int k = 0; k < Dot_connect::kDots; ++k) {
        EXPECT_FALSE(d->Dot[k]->visible());
        EXPECT_FALSE(d->Dot_Star[k]->visible());
        EXPECT_EQ(d->Dot_Star[k]->position().x, d->Dot[k]->position().x);
    }
    EXPECT_EQ(d->Heart_Guide->opacity(), 50);
    EXPECT_NEAR(Hand_At().x, At(1).x + 20, 0.01);
    EXPECT_NEAR(Hand_At().y, At(1).y - 30, 0.01);
    EXPECT_EQ(DC_Hand, d->Hand);
    EXPECT_EQ(setting_DC, d->Panel);
}

TEST_F(DotConnect, EveryDotCanBeReachedFromItsPredecessorWithAFingerWideArea) {
    // A finger moving straight from one dot to the next crosses the next one's area before
    // it leaves the area of the dot it came from or any later one.
    for (int k = 1; k < Dot_connect::kLastDot; ++k) {
        const Vec2 a = At(k), b = At(k + 1);
        const Vec2 mid{(a.x + b.x) / 2, (a.y + b.y) / 2};
        // Boxes of equal size centred on their dots both contain the midpoint or both miss it.
        // With boxes 44 wide, dots 44 apart on an axis just meet there, 22 from each.
        EXPECT_TRUE(In_Area(k, mid) || In_Area(k + 1, mid)) << "gap between dots " << k << " and " << k + 1;
    }
    const engine::Size area = dots()->Dot[1]->bounding_box().size;
    EXPECT_GE(area.width, 44.0f);
    EXPECT_LE(area.width, 70.0f);
}

struct Start_Case {
    const char* what;
    int connected_before;  // dots traced and lifted first
    int start_dot;         // 0: start at `elsewhere`
    Vec2 elsewhere;
    bool starts;
};
class DotStart : public DotConnect, public ::testing::WithParamInterface<Start_Case> {};

TEST_P(DotStart, OnlyTheNextDotStartsATrace) {
    const Start_Case c = GetParam();
    if (c.connected_before) {
        Trace(1, c.connected_before);
        Lift(At(c.connected_before));
    }
    // Zero is free to mean elsewhere because dot 0 is the far-off sentinel, out of reach of a
    // touch on the screen.
    const Vec2 start = c.start_dot ? At(c.start_dot) : c.elsewhere;
    const int taps = Played("Tap_Sound.mp3");
    h.down(start.x, start.y);
    h.tick();
    EXPECT_EQ(dots()->Dragging, c.starts) << c.what;
    EXPECT_EQ(Played("Tap_Sound.mp3"), taps + (c.starts ? 1 : 0));
    // Sweeping along the following dots connects them only after a proper start.
    const int next = c.connected_before + 1;
    // From dot 1 the sweep covers dots 1 to 4 and leaves 4 connected; resumed at 11 it covers 11
    // to 14 and leaves 14. A refused start stays refused for the whole touch: going down on 13
    // with 10 connected, the finger then crosses 11 and the count stays 10.
    for (int k = next; k < next + 4; ++k) {
        h.move(At(k).x, At(k).y);
        h.tick();
    }
    EXPECT_EQ(Connected(), c.connected_before + (c.starts ? 4 : 0)) << c.what;
    Lift(At(next + 3));
}

INSTANTIATE_TEST_SUITE_P(
    Level1, DotStart,
    ::testing::Values(Start_Case{"on dot 1", 0, 1, {}, true}, Start_Case{"on dot 5 first", 0, 5, {}, false},
                      Start_Case{"on empty space", 0, 0, {384, 640}, false},
                      Start_Case{"on dot 19, the point", 0, 19, {}, false},
                      Start_Case{"on the resumed dot 11", 10, 11, {}, true},
                      Start_Case{"on the connected dot 1", 10, 1, {}, false},
                      Start_Case{"a dot too far on", 10, 13, {}, false}));

TEST_F(DotConnect, AMoveConnectsAtMostOneDot) {
    const Vec2 mid{(At(1).x + At(2).x) / 2, (At(1).y + At(2).y) / 2};
    ASSERT_TRUE(In_Area(1, mid) && In_Area(2, mid));
    h.down(At(1).x, At(1).y);
    h.tick();
    // The midpoint lies in both areas and the down has connected nothing yet, so the first move
    // takes dot 1 and the second, at the same place, takes dot 2. No tick comes between, so the
    // moves themselves do the connecting.
    h.move(mid.x, mid.y);
    EXPECT_EQ(Connected(), 1);
    h.move(mid.x, mid.y);
    EXPECT_EQ(Connected(), 2);
    EXPECT_TRUE(dots()->Dot_Star[2]->visible());
    EXPECT_FALSE(dots()->Dot_Star[3]->visible());
}

TEST_F(DotConnect, AFastSwipeThatSkipsADotStopsThereUntilTheFingerComesBack) {
    Trace(1, 3);
    ASSERT_FALSE(In_Area(4, At(6))) << "dot 6 must lie outside dot 4's area for this swipe";
    for (int k : {6, 7, 8, 9}) {
        h.move(At(k).x, At(k).y);
        h.tick();
    }
    EXPECT_EQ(Connected(), 3);
    EXPECT_FALSE(dots()->Dot_Star[6]->visible());
    // The finger has not lifted since dot 3, so the same touch goes on once it returns to dot 4;
    // skipping ahead pauses the trace without ending it.
    for (int k : {4, 5, 6}) {
        h.move(At(k).x, At(k).y);
        h.tick();
    }
    EXPECT_EQ(Connected(), 6);
    Lift(At(6));
}

TEST_F(DotConnect, LiftingKeepsTheDotsAndMovesTheHintToTheNextOne) {
    Trace(1, 8);
    EXPECT_GT(Hand_At().x, 5000.0f) << "the hint hides while tracing";
    Lift(At(8));
    h.tick();
    EXPECT_EQ(Connected(), 8);
    EXPECT_FALSE(dots()->Dragging);
    EXPECT_NEAR(Hand_At().x, At(9).x, 0.01);
    EXPECT_NEAR(Hand_At().y, At(9).y - 15, 0.01);
    EXPECT_EQ(DC_Hand->Hand->opacity(), 255);
    Trace(9, 20);
    Lift(At(20));
    h.tick();
    EXPECT_EQ(Connected(), 20);
    EXPECT_NEAR(Hand_At().x, At(21).x, 0.01);
}

TEST_F(DotConnect, TheLastDotCelebratesAndPopsExactlyOnceOneSecondLater) {
    Trace(1, Dot_connect::kLastDot - 1);
    const int sparkles = Played("Sparkle_SFx.mp3");
    const int pops = Scene_Changes("pop");
    h.move(At(Dot_connect::kLastDot).x, At(Dot_connect::kLastDot).y);
    EXPECT_EQ(Connected(), Dot_connect::kLastDot);
    h.tick();
    EXPECT_EQ(Played("Sparkle_SFx.mp3"), sparkles + 1);
    // Touches after the end change nothing.
    Lift(At(Dot_connect::kLastDot));
    for (int k : {1, 19, 37}) h.tap(At(k).x, At(k).y);
    h.drag(At(1).x, At(1).y, At(10).x, At(10).y, 0.3);
    EXPECT_TRUE(dots() != nullptr);
    EXPECT_GT(Hand_At().x, 5000.0f) << "no hint after the last dot";
    // The drag's 0.3 s and this 0.2 s stay inside the one-second celebration; the next 0.45 s,
    // with the frames used by the lift and the taps, goes past the pop.
    h.advance(0.2);
    ASSERT_EQ(h.scene_name(), "Dot_connect") << "still celebrating";
    h.advance(0.45);
    EXPECT_EQ(h.scene_name(), "Dating_View");
    h.advance(5);
    EXPECT_EQ(Scene_Changes("pop"), pops + 1);
    EXPECT_EQ(director().stack_depth(), 0u);
    EXPECT_FALSE(director().ended());
}

TEST_F(DotConnect, EveryTouchEndLogsAPositioningLineFromThirtySix) {
    h.tap(100, 200);
    h.tap(300.5f, 400.25f);
    std::vector<std::string> lines;
    for (auto& e : engine::trace().of_type("log"))
        if (e.get("text").rfind("Dummy[", 0) == 0) lines.push_back(e.get("text"));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Dummy[36]->setPosition(Vec2(POSX*100.00, POSY*200.00));");
    EXPECT_EQ(lines[1], "Dummy[37]->setPosition(Vec2(POSX*300.50, POSY*400.25));");
}

TEST(DotConnectStars, SixStarsTurnForEverWithWholeSecondDurationsFromTheSharedGenerator) {
    std::set<int> seen;
    for (std::uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        engine::Harness h;
        engine::random().seed(seed);
        int turn[Dot_connect::kDecorativeStars];
        // Draws the durations the scene is about to draw, then the same seed is set again. This
        // matches only while the stars take the first numbers from the shared generator, in index
        // order.
        for (int& t : turn) t = engine::random().int_between(3, 7);
        engine::random().seed(seed);
        engine::director().run_with_scene(Dot_connect::createScene());
        h.advance(1.0);
        auto* d = h.layer<Dot_connect>();
        ASSERT_NE(d, nullptr);
        for (int i = 0; i < Dot_connect::kDecorativeStars; ++i) {
            // A star with a turn of 4 s stands at 90 degrees after 1 s. The shortest turn is 3 s,
            // so no star has completed a circle yet and the angle needs no wrapping.
            EXPECT_NEAR(d->Star[i]->rotation(), 360.0 * h.time() / turn[i], 0.5) << "seed " << seed << " star " << i;
            seen.insert(turn[i]);
        }
        h.advance(20);
        for (auto* s : d->Star) EXPECT_GT(s->running_action_count(), 0u);
    }
    EXPECT_EQ(seen, (std::set<int>{3, 4, 5, 6, 7}));
}

}  // namespace
}  // namespace courtship_test
