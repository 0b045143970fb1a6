// What one henna scene is made of: the limb it decorates, where its points sit, how many of
// them each tool use needs, and the few rules in which the foot differs from the hand. The
// hand and leg mehndi are the same scene built from two of these.
#pragma once

#include <array>
#include <span>

#include "common/Bubble_Points.h"
#include "engine/core/math.h"

constexpr int kMehndiTools = 9;
constexpr int kMehndiDesigns = 10;

// When a tool use is done: its counter equals `count`, or reaches it (or more).
struct Done_Rule {
    int count;
    bool exact;
    bool Met(int counter) const { return exact ? counter == count : counter >= count; }
};

struct Mahendi_Config {
    const char* background;
    const char* surround;  // its backdrop carried on over the whole window
    const char* pillow;
    engine::Vec2 pillow_at;
    const char* limb;  // the hand or the foot, source of the canvas snapshots
    engine::Vec2 limb_at;
    const char* bangles;  // nullptr: none
    engine::Vec2 bangles_at;
    const char* dust;
    engine::Vec2 dust_at;
    const char* cream;
    engine::Vec2 cream_at;
    int panel_z, tool_z, strip_z;
    const char* thumb_format;  // "%d" is the design, 1 to 10
    bool locked_designs;       // thumbnails follow the store's unlock flags, with lock marks
    const char* green_format;
    const char* red_format;
    engine::Vec2 design_at;
    std::span<const engine::Vec2> points;
    float stamp_scale;
    std::array<Done_Rule, kMehndiTools + 1> done;  // tool k at done[k]
    Point_Area dryer_square;
    bool back_disables_input;
};
