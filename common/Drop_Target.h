// Places a dragged item belongs to: hidden until placed (tag 1), blinking while their item
// is carried, hit when the carried item's bounding box meets theirs.
#pragma once

#include <cstdint>

#include "engine/core/node.h"

struct Drop_Target {
    static constexpr int kPlacedTag = 1;

    static bool Is_Placed(const engine::Node* target) { return target->tag() == kPlacedTag; }
    static bool Is_Hit(const engine::Node* carried, const engine::Node* target) {
        return carried->bounding_box().intersects(target->bounding_box());
    }
    static constexpr std::uint8_t kDim = 50;
    static constexpr std::uint8_t kBright = 255;
    static constexpr float kPulseScale = 1.15f;

    // Endless show / dim / brighten, to show where the carried item goes.
    static void Blink(engine::Node* target, std::uint8_t dim = kDim, std::uint8_t bright = kBright);
    // Blinking stops; the target turns white and hides again unless placed (then it is at full size).
    static void Stop_Blink(engine::Node* target);
    // Blinking stops; the target turns white at full size and stays shown, placed or not.
    static void Stop_Blink_Shown(engine::Node* target);
    // Shown for good with a short pulse.
    static void Place(engine::Node* target, float pulse_scale = kPulseScale);
};
