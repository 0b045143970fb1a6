// The driver behind the random-play tests: a seeded generator, frames that watch how long
// input stays off, and one random gesture at a time (a back key, a stray release, a tap or
// hold, or a drag between aims). Each level keeps its own mix of gestures and its own aims.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <random>
#include <vector>

#include "engine/backend/headless/harness.h"
#include "engine/core/node.h"
#include "engine/core/ref.h"
#include "engine/core/math.h"

namespace test_support {

// How the gestures are drawn: kind = I(0, kinds - 1), then by thresholds in this order.
struct Gesture_Mix {
    int kinds = 100;
    int back = 1;          // kind < back: the back key...
    int back_roll = 0;     // ...if set, only when I(0, back_roll) == back_hit (else on as a stray)
    int back_hit = 0;
    int special = 0;       // kind < special: the level's own event (an ad watched, ...)
    int stray = 5;         // kind < stray: a release with no touch down
    int work = 0;          // kind < work: the level's own gesture, if it takes it
    int tap = 45;          // kind < tap: a tap or hold in place
    int tap_frames = 6;    // a tap lasts I(1, tap_frames) frames
    int drag_frames = 40;  // each leg of a drag lasts I(2, drag_frames) frames
    int settle_min = 1;    // the pause after a gesture: I(settle_min, settle_max) frames
    int settle_max = 12;
    bool view_points = false;  // touches in window points (y down) instead of design units
};

// Tells a new visit of a level from the same one seen again. The layer last seen is kept
// alive: once freed, its address may be handed to the next visit's layer (without the
// sanitizer's allocator it often is), and an address alone would then miss the new visit.
class Visit_Watch {
public:
    bool New_Visit(engine::Node* layer) {
        if (layer == seen_.get()) return false;
        seen_ = engine::RefPtr<engine::Node>(layer);
        return true;
    }
    void Forget() { seen_ = {}; }

private:
    engine::RefPtr<engine::Node> seen_;
};

class Scene_Monkey {
public:
    using Aim = std::function<engine::Vec2()>;
    // A drag's way: the touch goes down at path[0] and along each leg; a stroke adds a second
    // move one unit lower every frame.
    struct Drag {
        std::vector<engine::Vec2> path;
        int frames = 0;  // I(2, frames) per leg; 0 keeps the mix's
        bool stroke = false;
    };
    using Drag_Of = std::function<Drag(int kind, engine::Vec2 from)>;

    Scene_Monkey(engine::Harness& h, unsigned seed, Gesture_Mix mix = {}) : h_(h), mix_(mix), rng(seed) {}

    float U(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }
    int I(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

    // One tick, watching how long input has been off.
    void Frame();
    void Frames(int n) {
        for (; n > 0; --n) Frame();
    }
    // Forgets an off stretch the test itself caused (a restart played forward).
    void Reset_Input_Watch() { input_off_since_ = -1; }
    double Longest_Off() const { return longest_off_; }

    // One random gesture from the mix, then a short pause. `drag` shapes the drags (by
    // default straight on to another aim); `special` and `work` are the level's own events,
    // `work` returning false when it does not apply.
    void Gesture(const Aim& aim, const Drag_Of& drag = nullptr, const std::function<void()>& special = nullptr,
                 const std::function<bool()>& work = nullptr);

    // What holds in every level: the game runs on, input is never off over 10 s, and the
    // screen stack is as deep as expected.
    void Check_Common(std::size_t stack_depth) const;
    // The first two alone, for levels whose stack varies.
    void Check_Running() const;

    // Long runs keep no in-memory logs.
    static void Quiet_Logs();

private:
    void Down(engine::Vec2 p);
    void Move(engine::Vec2 p);
    void Up(engine::Vec2 p);

    engine::Harness& h_;
    Gesture_Mix mix_;
    double input_off_since_ = -1, longest_off_ = 0;

public:
    std::mt19937 rng;
};

}  // namespace test_support
