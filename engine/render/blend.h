// Blend functions as (source factor, destination factor) pairs over premultiplied colour:
// result = source * S + destination * D, every channel alike (alpha included).
#pragma once

#include <cstdint>

namespace engine {

enum class BlendFactor : std::uint8_t {
    zero,
    one,
    src_color,
    one_minus_src_color,
    src_alpha,
    one_minus_src_alpha,
    dst_alpha,
    one_minus_dst_alpha,
    dst_color,
    one_minus_dst_color,
};

struct BlendFunc {
    BlendFactor src = BlendFactor::one;
    BlendFactor dst = BlendFactor::one_minus_src_alpha;

    constexpr bool operator==(const BlendFunc&) const = default;

    // Source over destination for premultiplied colour.
    static constexpr BlendFunc normal() { return {BlendFactor::one, BlendFactor::one_minus_src_alpha}; }
    // Light adds up (sparkles, glows).
    static constexpr BlendFunc additive() { return {BlendFactor::src_alpha, BlendFactor::one}; }
    static constexpr BlendFunc add() { return {BlendFactor::one, BlendFactor::one}; }
    // Removes destination where the source is opaque: the erasing brush.
    static constexpr BlendFunc erase() { return {BlendFactor::zero, BlendFactor::one_minus_src_alpha}; }
    // Replaces the destination.
    static constexpr BlendFunc copy() { return {BlendFactor::one, BlendFactor::zero}; }
    // Straight-alpha over, as particle descriptions often ask for.
    static constexpr BlendFunc alpha() { return {BlendFactor::src_alpha, BlendFactor::one_minus_src_alpha}; }
};

// Whether drawing with f at opacity 0 leaves the target as it was: nothing to add and
// nothing taken away.
constexpr bool leaves_target_when_clear(BlendFunc f) {
    return (f.dst == BlendFactor::one_minus_src_alpha || f.dst == BlendFactor::one) && f.src != BlendFactor::dst_color;
}

// The factor for an OpenGL blend enum as particle files store them (0, 1, 0x300...0x307);
// an unknown value gives `fallback`.
BlendFactor blend_factor_from_gl(int gl_enum, BlendFactor fallback);

}  // namespace engine
