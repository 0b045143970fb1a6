// The innermost pixel loops as one table per instruction set. The table in use is put
// together loop by loop at start-up: each loop comes from the first set on its own list of
// preference that the CPU runs (a wider register is not faster for every loop), and
// SAGA_SIMD=scalar|sse2|avx2|avx512 forces one whole set instead. Every set gives exactly
// the scalar set's pixels; raster.cpp handles image edges and odd blend factors around them.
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
    // Bilinear samples along any line, s and t in 16.16 texels stepping by ds and dt, from an
    // image `stride` pixels wide; every sample's four texels lie inside the image.
    void (*bilinear)(std::uint32_t* out, int n, const std::uint32_t* img, int stride, std::int32_t s, std::int32_t t,
                     std::int32_t ds, std::int32_t dt);
};

// The loops of a table, for choosing them one by one.
enum class Loop { blend, unit_row, vertical, gather, bilinear };
constexpr Loop kLoops[] = {Loop::blend, Loop::unit_row, Loop::vertical, Loop::gather, Loop::bilinear};
const char* loop_name(Loop l);
// The sets each loop prefers, best first, as measured against each other on the same rows.
// A set missing from a list is never chosen for that loop by default.
std::vector<std::string> preferred_sets(Loop l);
// The table put together from `runnable` (the sets a CPU runs): each loop from the first of
// its preferred sets in `runnable`, else from the scalar set. `name` names the result.
Kernels choose_per_loop(const std::vector<const Kernels*>& runnable, const char* name);
// The set a table's loop comes from, by comparing its function with each set's.
std::string set_of(const Kernels& table, Loop l);

// The table in use.
const Kernels& kernels();
// Every set this machine can run, the scalar reference first, and last the table chosen
// loop by loop ("chosen").
std::vector<const Kernels*> available_kernels();
// Switches to the named set or to "chosen" (tests and benchmarks); false, and no change, if
// it cannot run here.
bool use_kernels(const std::string& name);

}  // namespace engine::raster
