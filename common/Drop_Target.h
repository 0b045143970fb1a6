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
    // Endless show / dim / brighten (to `bright`), to show where the carried item goes.
    static void Blink(engine::Node* target, std::uint8_t bright = 255);
    // Blinking stops; the target turns white and hides again unless placed (then it is at full size).
    static void Stop_Blink(engine::Node* target);
    // Shown for good with a short pulse.
    static void Place(engine::Node* target);
};
