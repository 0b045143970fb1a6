// Engine timing at durations that are not whole frames, timers re-scheduled mid-wait, the
// scene being left through an animated change, and rotations across 0 degrees.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/action/action.h"
#include "engine/backend/headless/harness.h"
#include "engine/core/director.h"

using namespace engine;

namespace {

struct Timing : ::testing::Test {
    Harness h;
    Node* node = nullptr;
    void SetUp() override {
        Scene* scene = Scene::create();
        node = Node::create();
        scene->add_child(node);
        director().run_with_scene(scene);
    }
};

// A chain of steps that each end between two frames: what a finished step leaves over of its
// frame belongs to the next, so the chain keeps to game time instead of slipping a frame a step.
TEST_F(Timing, StepsThatEndBetweenFramesKeepToGameTime) {
    for (float step : {0.13f, 0.078f}) {
        SCOPED_TRACE(step);
        node->stop_all_actions();
        node->set_position(0, 0);
        int fired = 0;
        std::vector<ActionPtr> steps;
        for (int i = 0; i < 20; ++i) {
            steps.push_back(move_by(step, {10, 0}));
            steps.push_back(call([&] { ++fired; }));
        }
        node->run_action(sequence(std::move(steps)));
        const double start = h.time();
        for (int frame = 1; frame <= 20 * step * 60 + 2; ++frame) {
            h.tick();
            const double t = h.time() - start;
            // The steps done by now, allowing for float rounding right at a boundary.
            const int due = int(std::floor(t / step + 1e-3));
            EXPECT_EQ(fired, std::min(due, 20)) << "at t=" << t;
            if (fired < 20) {
                EXPECT_NEAR(node->position().x, 10 * t / step, 0.05) << "at t=" << t;
            }
        }
        EXPECT_EQ(fired, 20);
        EXPECT_NEAR(node->position().x, 200, 1e-2);
    }
}

TEST_F(Timing, ARescheduledTimerWaitsItsFullDelayFromTheReschedule) {
    int fired = 0;
    node->schedule_once([&] { ++fired; }, 1.0f, "k");
    h.advance(0.6);
    node->schedule_once([&] { fired += 10; }, 1.0f, "k");
    h.advance(0.95);  // 1.55 s since the first schedule, 0.95 s since the second
    EXPECT_EQ(fired, 0) << "the re-scheduled key kept the time it had waited";
    h.advance(0.1);
    EXPECT_EQ(fired, 10);
}

// The screen being left keeps animating under the transition (a fade shows both).
TEST_F(Timing, TheOutgoingSceneAdvancesThroughAnAnimatedReplace) {
    node->run_action(move_by(2.0f, {200, 0}));
    RefPtr<Node> keep(node);
    director().replace_scene(Scene::create(), TransitionKind::fade, 1.0f);
    h.tick();
    ASSERT_NE(director().transition(), nullptr);
    const float at_start = node->position().x;
    h.advance(0.5);
    ASSERT_NE(director().transition(), nullptr);
    EXPECT_NEAR(node->position().x - at_start, 50, 2) << "half a second of a 100 units/s move";
}

TEST_F(Timing, RotateToTurnsTheShortWayAcrossZero) {
    struct Case {
        float from, to, halfway;
    };
    for (const Case c : {Case{350, 10, 360}, Case{10, 350, 0}, Case{-20, 20, 0}, Case{700, 20, 360}}) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        node->stop_all_actions();
        node->set_rotation(c.from);
        node->run_action(rotate_to(1.0f, c.to));
        h.advance(0.5);
        // Equal angles modulo a full turn.
        const float diff = std::remainder(node->rotation() - c.halfway, 360.0f);
        EXPECT_NEAR(diff, 0, 0.5f) << "at " << node->rotation();
        h.advance(0.55);
        EXPECT_NEAR(std::remainder(node->rotation() - c.to, 360.0f), 0, 1e-3);
    }
}

}  // namespace
