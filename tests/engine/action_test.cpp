/*
 * Steps actions and timers through a headless harness at 60 ticks a second and checks which tick
 * things happen in and what values nodes end with. The fixture builds a running scene with one
 * node; a test starts actions on it, advances the harness and then reads the node or the list of
 * recorded marks. Nothing moves until the harness ticks, so exact tick counts are part of the
 * expectations. Several tests change the tree or the action list from inside a callback, which the
 * stepping loop must survive.
 */
#include <gtest/gtest.h>

#include "engine/action/action.h"
#include "engine/backend/headless/harness.h"
#include "engine/core/director.h"

using namespace engine;

namespace {

// A running scene with one node to act on; records the tick in which call-backs fire.
struct ActionFixture : ::testing::Test {
    Harness h;
    Scene* scene = nullptr;
    // Borrowed pointers: the fixture does not release the scene or the node.
    Node* node = nullptr;
    std::vector<std::pair<std::string, std::uint64_t>> fired;

    void SetUp() override {
        scene = Scene::create();
        node = Node::create();
        scene->add_child(node);
        director().run_with_scene(scene);
    }
    ActionPtr mark(std::string name) {
        // The name is captured by value because the action runs long after this call has returned.
        return call([this, name] { fired.emplace_back(name, director().frames()); });
    }
};

}  // namespace

TEST_F(ActionFixture, InstantStepsFireInOrderInTheTickTheirTimeComes) {
    // A zero delay uses up no tick, so a and b both fire in tick 1. The half second is counted
    // from the start and ends in tick 30, which is 1 + 28 + 1 below.
    node->run_action(seq(mark("a"), delay(0), mark("b"), delay(0.5f), mark("c"), mark("d")));
    h.tick();
    ASSERT_EQ(fired.size(), 2u);
    EXPECT_EQ(fired[0], std::make_pair(std::string("a"), std::uint64_t{1}));
    EXPECT_EQ(fired[1].first, "b");
    EXPECT_EQ(fired[1].second, 1u);
    h.tick(28);
    EXPECT_EQ(fired.size(), 2u);
    h.tick();  // frame 30: half a second has passed
    ASSERT_EQ(fired.size(), 4u);
    EXPECT_EQ(fired[2], std::make_pair(std::string("c"), std::uint64_t{30}));
    EXPECT_EQ(fired[3], std::make_pair(std::string("d"), std::uint64_t{30}));
}

TEST_F(ActionFixture, LeftoverTimeCarriesIntoTheNextStep) {
    node->run_action(seq(move_to(0.25f, {100, 0}), move_to(0.25f, {100, 100})));
    h.tick(15);  // exactly the first move
    EXPECT_NEAR(node->position().x, 100, 1e-3);
    // The wider tolerance on y leaves room for a rounding leftover that has already begun the
    // second move.
    EXPECT_NEAR(node->position().y, 0, 1e-2);
    h.tick(15);
    EXPECT_NEAR(node->position().y, 100, 1e-3);
    EXPECT_EQ(node->running_action_count(), 0u);
}

TEST_F(ActionFixture, SpawnEndsWithItsLongestPart) {
    // The move is over after 30 ticks but the fade needs 60, and the mark must wait for the fade.
    node->run_action(seq(all(move_by(0.5f, {60, 0}), fade_out(1.0f)), mark("done")));
    h.tick(30);
    EXPECT_NEAR(node->position().x, 60, 1e-3);
    EXPECT_TRUE(fired.empty());
    h.tick(30);
    EXPECT_EQ(node->opacity(), 0);
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_EQ(fired[0].second, 60u);
}

TEST_F(ActionFixture, RepeatCountsIncludingZeroAndTheLargestCount) {
    struct Case {
        std::uint32_t times;
        int ticks;
        int expected_marks;
        bool still_running;
    } cases[] = {
        {0, 5, 0, false},
        {3, 60, 3, false},            // 0.1 s body: three runs in 0.3 s
        {4294967295u, 600, 100, true},  // caller's -1: runs until stopped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.times);
        fired.clear();
        // The unlimited case would otherwise keep running into a case added after it.
        node->stop_all_actions();
        // The body lasts 0.1 s, or six ticks, so 600 ticks hold exactly 100 runs. Time lost
        // between runs would lower that count.
        node->run_action(repeat(seq(delay(0.1f), mark("r")), c.times));
        h.tick(c.ticks);
        EXPECT_EQ(static_cast<int>(fired.size()), c.expected_marks);
        EXPECT_EQ(node->running_action_count() > 0, c.still_running);
    }
}

TEST_F(ActionFixture, RepeatOfAZeroTimeBodyDoesNotHang) {
    int n = 0;
    // The body takes no time, so a repeat that ran until time was used up would loop four billion
    // times in one tick. The bounds ask that it gives up the tick after some number of runs, while
    // the small count of 7 below must still finish within one.
    node->run_action(repeat(call([&] { ++n; }), 4294967295u));
    h.tick();
    EXPECT_GT(n, 0);
    EXPECT_LT(n, 1000000);
    node->stop_all_actions();
    n = 0;
    node->run_action(repeat(call([&] { ++n; }), 7));
    h.tick();
    EXPECT_EQ(n, 7);
}

TEST_F(ActionFixture, RemoveSelfFreesTheNodeAfterTheStep) {
    Node* other = Node::create();
    scene->add_child(other);
    other->run_action(seq(delay(0.1f), remove_self(), mark("after")));
    // Six ticks make 0.1 s, so the removal happens in the last of them and the child left is the
    // fixture's node.
    h.tick(6);
    EXPECT_TRUE(scene->children().size() == 1);
    EXPECT_TRUE(fired.empty()) << "a removed node's remaining steps must not run";
}

TEST_F(ActionFixture, RemovingTheNodeFromInsideItsOwnCallback) {
    Node* other = Node::create();
    scene->add_child(other);
    bool second = false;
    // The callback removes the node whose action list is being stepped. Both the next step and the
    // timer set the same flag, so either one surviving the removal fails the test.
    other->run_action(seq(call([other] { other->remove_from_parent(); }), call([&] { second = true; })));
    other->schedule_once([&] { second = true; }, 0.5f, "later");
    // One second is well past the 0.5 s timer, so a timer that outlived its node would have fired.
    h.tick(60);
    EXPECT_EQ(scene->children().size(), 1u);
    EXPECT_FALSE(second);
}

TEST_F(ActionFixture, StopAllFromACallbackStopsTheRest) {
    node->run_action(seq(call([this] { node->stop_all_actions(); }), mark("x")));
    // This separate sequence is still waiting when the first one stops everything in tick 1, so y
    // must not appear in tick 6.
    node->run_action(seq(delay(0.1f), mark("y")));
    h.tick(10);
    EXPECT_TRUE(fired.empty());
    EXPECT_EQ(node->running_action_count(), 0u);
}

TEST_F(ActionFixture, IntervalActionsReachTheirEndValues) {
    node->set_opacity(0);
    // From 350 to 10 the short way is +20 degrees, which may leave the rotation at 370; the check
    // below therefore compares modulo 360.
    node->set_rotation(350);
    node->run_action(all(scale_to(0.3f, 2.0f, 0.5f), fade_in(0.3f), rotate_to(0.3f, 10), tint_to(0.3f, 100, 100, 100),
                         ease_back_out(move_to(0.3f, {50, 60}))));
    // Nine ticks are half of the 0.3 s, so the fade has to be strictly between its ends.
    h.tick(9);
    EXPECT_GT(node->opacity(), 0);
    EXPECT_LT(node->opacity(), 255);
    h.tick(9);
    EXPECT_FLOAT_EQ(node->scale_x(), 2.0f);
    EXPECT_FLOAT_EQ(node->scale_y(), 0.5f);
    EXPECT_EQ(node->opacity(), 255);
    EXPECT_NEAR(std::fmod(node->rotation() + 360, 360), 10, 1e-3);  // the short way round
    EXPECT_EQ(node->color(), Color3B(100, 100, 100));
    EXPECT_EQ(node->position(), Vec2(50, 60));
}

TEST_F(ActionFixture, JumpsEndOnTheGroundAtTheTarget) {
    // Two jumps in one second take half a second each, so the first peaks at 0.25 s, which is tick
    // 15, at the full height of 50.
    node->run_action(jump_to(1.0f, {200, 0}, 50, 2));
    h.tick(15);  // a quarter: top of the first jump
    EXPECT_NEAR(node->position().y, 50, 1.0);
    h.tick(45);
    EXPECT_EQ(node->position(), Vec2(200, 0));
}

TEST_F(ActionFixture, EasingCurvesStartAtZeroAndEndAtOne) {
    using F = float (*)(float);
    // The back curves overshoot in between, so just the end points are compared for the whole set.
    F curves[] = {ease::back_out, ease::back_in, ease::sine_in_out, ease::sine_out, ease::exponential_in_out,
                  ease::bounce_out};
    for (F f : curves) {
        EXPECT_NEAR(f(0), 0, 1e-3);
        EXPECT_NEAR(f(1), 1, 1e-3);
    }
    // With rate 2 the ease in squares the time, 0.5 to 0.25, and the ease out takes its square
    // root, 0.25 to 0.5.
    EXPECT_NEAR(ease::in(0.5f, 2), 0.25f, 1e-6);
    EXPECT_NEAR(ease::out(0.25f, 2), 0.5f, 1e-6);
}

TEST_F(ActionFixture, TimersFireOnceByKeyAndCanBeCancelled) {
    int a = 0, b = 0;
    node->schedule_once([&] { ++a; }, 0.5f, "a");
    node->schedule_once([&] { ++b; }, 0.5f, "b");
    // The replacement restarts the wait as well: nothing reaches a at tick 30, and at tick 60 it
    // becomes 10 rather than 11.
    node->schedule_once([&] { a += 10; }, 1.0f, "a");  // same key replaces
    h.tick(30);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    node->schedule_once([&] { ++b; }, 0.1f, "b2");
    node->unschedule("b2");
    h.tick(30);
    EXPECT_EQ(a, 10);
    EXPECT_EQ(b, 1);
    EXPECT_FALSE(node->is_scheduled("a"));
}

TEST_F(ActionFixture, PerFrameUpdateRunsAfterActionsAndTimers) {
    struct Probe : Node {
        std::vector<std::string>* log;
        void update(float) override { log->push_back("update"); }
    };
    std::vector<std::string> order;
    auto* p = Node::make<Probe>();
    // The log pointer has no initial value, so it must be set before a tick can call update.
    p->log = &order;
    scene->add_child(p);
    p->run_action(call([&] { order.push_back("action"); }));
    // A delay of zero still waits for the next tick instead of calling back from here.
    p->schedule_once([&] { order.push_back("timer"); }, 0, "t");
    p->schedule_update();
    h.tick();
    EXPECT_EQ(order, (std::vector<std::string>{"action", "timer", "update"}));
    p->unschedule_update();
    // The timer was a one-shot and updates are now off, so this tick adds nothing.
    h.tick();
    EXPECT_EQ(order.size(), 3u);
}
