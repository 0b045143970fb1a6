// The pixel loops under the renderer: blending spans of source pixels into a target row and
// fetching (bilinear) texture samples into a line buffer. SSE2 where it pays, scalar tails.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/blend.h"
#include "engine/render/framebuffer.h"

namespace engine::raster {

// Per-channel factors applied to premultiplied source pixels before blending: the tint times
// the opacity for colour, the opacity for alpha.
struct Modulation {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    bool identity() const { return (r & g & b & a) == 255; }
    static Modulation of(Color3B tint, std::uint8_t opacity) {
        return {std::uint8_t(mul255(tint.r, opacity)), std::uint8_t(mul255(tint.g, opacity)),
                std::uint8_t(mul255(tint.b, opacity)), opacity};
    }
};

// dst[i] = blend(src[i] * m, dst[i]) for n pixels.
void blend_span(std::uint32_t* dst, const std::uint32_t* src, int n, Modulation m, BlendFunc f);

// dst[i] = src[i]. A plain vector loop: library memcpy of short rows between buffers with the
// same alignment can hit slow string-copy paths.
void copy_span(std::uint32_t* dst, const std::uint32_t* src, int n);

// One pixel of the same arithmetic, for reference and odd cases.
std::uint32_t blend_pixel(std::uint32_t src, std::uint32_t dst, BlendFunc f);

// Bilinear samples along a line through texel space. s and t are 16.16 fixed-point texel
// coordinates of the first sample point, already shifted by half a texel (so integer values
// hit texel centres); ds/dt step per output pixel. Reads clamp to the image edges.
void fetch_bilinear(std::uint32_t* out, int n, const Framebuffer& img, std::int32_t s, std::int32_t t,
                    std::int32_t ds, std::int32_t dt);

// The same for a line running along texture rows at one texel per pixel: both weights are
// constant, so this runs vectorised. x0 is the texel left of the first sample, wx and wy the
// 8-bit weights of the right and lower neighbours; y0 the upper row.
void fetch_unit_row(std::uint32_t* out, int n, const Framebuffer& img, int x0, int y0, unsigned wx, unsigned wy);

// The same for a line along texture rows at any horizontal step ds (16.16, may be negative):
// the two source rows are blended once per texel column into `columns`, then each sample
// blends its two columns. Blending columns first rounds differently from rows first by at
// most one per channel, for a third of the cost of the general path.
void fetch_scaled_row(std::uint32_t* out, int n, const Framebuffer& img, std::int32_t s, std::int32_t ds, int y0,
                      unsigned wy, std::vector<std::uint32_t>& columns);

// Where each of n samples along a row falls (texel columns and weights), worked out once for
// every row of a quad that starts at the same s with the same step.
class ScaledRowPlan {
public:
    // Recomputes only when something differs from the last call.
    void prepare(int n, int image_width, std::int32_t s, std::int32_t ds);
    int first = 0;    // leftmost texel column read
    int columns = 0;  // columns read, from `first`
    std::vector<std::int32_t> left, right;  // per sample, relative to `first`
    std::vector<std::uint8_t> weight;       // of the right column

private:
    int n_ = -1, width_ = 0;
    std::int32_t s_ = 0, ds_ = 0;
};
void fetch_scaled_row(std::uint32_t* out, int n, const Framebuffer& img, int y0, unsigned wy, const ScaledRowPlan& plan,
                      std::vector<std::uint32_t>& columns);

}  // namespace engine::raster
