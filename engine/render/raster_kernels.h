// The innermost pixel loops as one table per instruction set, chosen once at start-up from
// what the CPU reports (SAGA_SIMD=scalar|sse2|portable|avx2|avx512 overrides it). Every set
// gives exactly the scalar set's pixels; raster.cpp handles image edges and odd blend
// factors around them.
//
// This header is included by files compiled with wider instruction flags: it must hold no
// inline code.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine::raster {

// Source and destination terms of the blends the loops cover; anything else is blended one
// pixel at a time in raster.cpp.
constexpr int kZero = 0;      // zero
constexpr int kOne = 1;       // one
constexpr int kAlpha = 2;     // source: source alpha
constexpr int kInvAlpha = 2;  // destination: one minus source alpha

struct Kernels {
    const char* name;
    // dst[i] = S * (src[i] * mod) + D * dst[i], mod = {r, g, b, a} factors out of 255.
    void (*blend)(std::uint32_t* dst, const std::uint32_t* src, int n, const std::uint8_t* mod, int s, int d);
    // Bilinear samples at one texel a pixel with fixed 8-bit weights; reads a[0..n], b[0..n]
    // (b only when wy is not 0).
    void (*unit_row)(std::uint32_t* out, int n, const std::uint32_t* a, const std::uint32_t* b, unsigned wx,
                     unsigned wy);
    // out[x] = a[x] and b[x] mixed by wy, for m pixels.
    void (*vertical)(std::uint32_t* out, const std::uint32_t* a, const std::uint32_t* b, int m, unsigned wy);
    // out[i] = col[left[i]] and col[right[i]] mixed by weight[i].
    void (*gather)(std::uint32_t* out, int n, const std::uint32_t* col, const std::int32_t* left,
                   const std::int32_t* right, const std::uint8_t* weight);
};

// The set in use.
const Kernels& kernels();
// Every set this machine can run, the scalar reference first.
std::vector<const Kernels*> available_kernels();
// Switches to the named set (tests and benchmarks); false, and no change, if it cannot run here.
bool use_kernels(const std::string& name);

}  // namespace engine::raster
