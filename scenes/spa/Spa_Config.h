// What one face spa is made of: the look of the character and where things sit on it. The
// bridal and groom spas are the same scene built from two of these.
#pragma once

#include <array>

#include "engine/core/math.h"

constexpr int kSpaTools = 16;
constexpr int kSpaPoints = 29;
constexpr int kSpaSets = 6;
constexpr engine::Vec2 kSpaOffScreen{100000000.0f, 100000000.0f};

struct Spa_Config {
    const char* background;
    const char* surround;  // its backdrop carried on over the whole window
    const char* character;
    const char* dust_format;  // "%d" is the patch, 1 to 3
    std::array<engine::Vec2, 3> dust;      // in the character's own space
    std::array<engine::Vec2, 5> pimples;   // in the character's own space
    const char* mask_format;  // the treatment of set n, "%d" is n
    engine::Vec2 mask_at_creation;
    std::array<engine::Vec2, 3> mask;      // sets 1 to 3
    std::array<engine::Vec2, 10> hairs;
    engine::Vec2 eye_dirt;
    std::array<engine::Vec2, 2> pads;
    std::array<engine::Vec2, 2> slices;    // cucumber and lemon alike
    std::array<engine::Vec2, kSpaTools> tray;  // tool k at tray[k - 1]
    float marker_scale;
    std::array<engine::Vec2, kSpaPoints> points;
    bool eye_mask_done;  // a spa without the eye-mask step
    const char* log_format;
};
