/*
 * Drives a target node through blinking, resting and placed, with its tag as the only record of
 * being placed. Blink and Place leave running actions alone, so a blinking target needs one of the
 * stop calls before Place.
 */
#include "common/Drop_Target.h"

#include <cstdint>

#include "engine/action/action.h"

using namespace engine;

namespace {
constexpr float kBlinkHalf = 0.2f;
constexpr float kPulseHalf = 0.1f;
}  // namespace

void Drop_Target::Blink(Node* target, std::uint8_t dim, std::uint8_t bright) {
    // The cast turns -1 into 4294967295 rounds of 0.4 seconds, endless in practice.
    target->run_action(repeat(seq(show(), tint_to(kBlinkHalf, dim, dim, dim), tint_to(kBlinkHalf, bright, bright, bright)),
                              static_cast<std::uint32_t>(-1)));
}

void Drop_Target::Stop_Blink(Node* target) {
    target->stop_all_actions();
    target->set_color({255, 255, 255});
    // A placed item may have been stopped mid-pulse.
    if (Is_Placed(target))
        target->set_scale(1.0f);
    else
        target->set_visible(false);
}

void Drop_Target::Stop_Blink_Shown(Node* target) {
    target->stop_all_actions();
    target->set_color({255, 255, 255});
    target->set_scale(1.0f);
}

void Drop_Target::Place(Node* target, float pulse_scale) {
    target->set_visible(true);
    target->set_tag(kPlacedTag);
    target->run_action(seq(ease_in(scale_to(kPulseHalf, pulse_scale), 1.0f), ease_in(scale_to(kPulseHalf, 1.0f), 1.0f)));
}
