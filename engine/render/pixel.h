// Packed premultiplied RGBA8 pixels: red in the low byte, so the bytes in memory read
// R, G, B, A on the little-endian machines we target and PNG rows copy straight in.
#pragma once

#include <cstdint>

#include "engine/core/math.h"

namespace engine {

constexpr std::uint32_t pack_rgba(std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a) {
    return r | (g << 8) | (b << 16) | (a << 24);
}
constexpr std::uint32_t pixel_r(std::uint32_t p) { return p & 0xff; }
constexpr std::uint32_t pixel_g(std::uint32_t p) { return (p >> 8) & 0xff; }
constexpr std::uint32_t pixel_b(std::uint32_t p) { return (p >> 16) & 0xff; }
constexpr std::uint32_t pixel_a(std::uint32_t p) { return p >> 24; }

// x * y / 255, correctly rounded for 8-bit x and y.
constexpr std::uint32_t mul255(std::uint32_t x, std::uint32_t y) {
    std::uint32_t t = x * y + 128;
    return (t + (t >> 8)) >> 8;
}

// A straight (non-premultiplied) colour as a premultiplied pixel.
constexpr std::uint32_t premultiply(Color4B c) {
    return pack_rgba(mul255(c.r, c.a), mul255(c.g, c.a), mul255(c.b, c.a), c.a);
}
constexpr std::uint32_t premultiply(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    return premultiply(Color4B{r, g, b, a});
}
// The stored (premultiplied) components of a pixel.
constexpr Color4B unpack(std::uint32_t p) {
    return {std::uint8_t(pixel_r(p)), std::uint8_t(pixel_g(p)), std::uint8_t(pixel_b(p)), std::uint8_t(pixel_a(p))};
}
// Back to straight colour, rounding; a transparent pixel becomes transparent black.
constexpr Color4B unpremultiply(std::uint32_t p) {
    std::uint32_t a = pixel_a(p);
    if (a == 0) return {0, 0, 0, 0};
    auto un = [a](std::uint32_t c) { return std::uint8_t(std::min<std::uint32_t>(255, (c * 255 + a / 2) / a)); };
    return {un(pixel_r(p)), un(pixel_g(p)), un(pixel_b(p)), std::uint8_t(a)};
}

}  // namespace engine
