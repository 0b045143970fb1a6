// Every kernel set this CPU runs gives the scalar set's pixels exactly, over random pixels
// (premultiplied or not), every covered blend, tints, lengths around the vector widths, and
// the three fetch loops.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/render/raster.h"
#include "engine/render/raster_kernels.h"

using namespace engine;
using namespace engine::raster;

namespace {

// Runs each available kernel set beside the scalar one on the same random pixels and demands equal
// words, with no tolerance. The fixture's one generator supplies pixels, columns and weights, so
// the order of calls decides the data. Two tests call the kernels of a set directly. The last one
// switches the active set, goes through the public fetch and blend calls, and then puts the
// earlier set back.
struct KernelSets : ::testing::Test {
    std::mt19937 gen{2024};
    // Returns n + 1 pixels, so even n = 0 yields a real element, and the spare one at the end
    // shows up a write past n when whole vectors are compared.
    std::vector<std::uint32_t> pixels(int n, bool premultiplied) {
        std::vector<std::uint32_t> v(std::size_t(n) + 1);
        for (auto& p : v) {
            // About a quarter of the pixels are forced to alpha 0 or 255; the rest draw from the
            // full range.
            const std::uint32_t a = (gen() % 4 == 0) ? (gen() % 2) * 255 : gen() & 0xff;
            // A premultiplied channel may not exceed its alpha, hence the modulo by a + 1: alpha
            // 100 gives 0 to 100.
            auto c = [&] { return premultiplied ? (a ? gen() % (a + 1) : 0) : gen() & 0xff; };
            p = c() | c() << 8 | c() << 16 | a << 24;
        }
        // Runs of clear and of opaque pixels take the loops' shortcuts.
        for (int i = 0; i + 20 < n; i += 37) {
            // Sixteen clear pixels then four opaque ones, 37 apart so that the runs fall at
            // varying offsets within a vector; with n = 200 they start at 0, 37, 74, 111 and 148.
            for (int k = 0; k < 16; ++k) v[std::size_t(i + k)] = 0;
            for (int k = 16; k < 20; ++k) v[std::size_t(i + k)] |= 0xff000000u;
        }
        return v;
    }
    const Kernels& scalar() { return *available_kernels().front(); }
};

TEST_F(KernelSets, TheScalarSetComesFirstAndTheDefaultIsAvailable) {
    const auto sets = available_kernels();
    ASSERT_FALSE(sets.empty());
    EXPECT_EQ(std::string(sets.front()->name), "scalar");
    bool found = false;
    // Compares addresses: the active set must be one of the listed objects, not a copy.
    for (const Kernels* k : sets) found |= k == &kernels();
    EXPECT_TRUE(found) << kernels().name;
    EXPECT_FALSE(use_kernels("no-such-set"));
}

TEST_F(KernelSets, BlendsMatchTheScalarSetBitForBit) {
    const std::uint8_t mods[][4] = {{255, 255, 255, 255}, {200, 120, 40, 180}, {255, 255, 255, 0}, {0, 0, 0, 255}};
    for (const Kernels* k : available_kernels()) {
        for (int n : {0, 1, 3, 4, 7, 8, 9, 15, 16, 17, 31, 32, 33, 63, 64, 65, 200}) {
            for (bool pre : {true, false}) {
                const auto src = pixels(n, pre), dst = pixels(n, true);
                for (const auto& mod : mods)
                    for (int s : {kZero, kOne, kAlpha})
                        for (int d : {kZero, kOne, kInvAlpha}) {
                            auto want = dst, got = dst;
                            scalar().blend(want.data(), src.data(), n, mod, s, d);
                            k->blend(got.data(), src.data(), n, mod, s, d);
                            ASSERT_EQ(got, want) << k->name << " n=" << n << " s=" << s << " d=" << d
                                                 << " premultiplied=" << pre << " mod alpha=" << int(mod[3]);
                        }
            }
        }
    }
}

TEST_F(KernelSets, FetchesMatchTheScalarSetBitForBit) {
    for (const Kernels* k : available_kernels()) {
        for (int n : {1, 4, 5, 8, 13, 16, 21, 32, 47, 64, 100}) {
            // At least one texel more than the row, since the last result also needs its right
            // neighbour when wx is not zero.
            const auto a = pixels(n + 1, true), b = pixels(n + 1, true);
            for (unsigned wx : {0u, 1u, 128u, 255u})
                for (unsigned wy : {0u, 77u, 255u}) {
                    std::vector<std::uint32_t> want(static_cast<std::size_t>(n)), got(static_cast<std::size_t>(n));
                    scalar().unit_row(want.data(), n, a.data(), b.data(), wx, wy);
                    k->unit_row(got.data(), n, a.data(), b.data(), wx, wy);
                    ASSERT_EQ(got, want) << k->name << " unit row n=" << n << " wx=" << wx << " wy=" << wy;
                    scalar().vertical(want.data(), a.data(), b.data(), n, wy);
                    k->vertical(got.data(), a.data(), b.data(), n, wy);
                    ASSERT_EQ(got, want) << k->name << " vertical n=" << n << " wy=" << wy;
                }
            std::vector<std::int32_t> left(static_cast<std::size_t>(n)), right(static_cast<std::size_t>(n));
            std::vector<std::uint8_t> weight(static_cast<std::size_t>(n));
            for (int i = 0; i < n; ++i) {
                // Left and right columns are drawn separately, so a gather cannot pass by taking
                // the right one as left + 1.
                left[std::size_t(i)] = std::int32_t(gen() % std::uint32_t(n));
                right[std::size_t(i)] = std::int32_t(gen() % std::uint32_t(n));
                weight[std::size_t(i)] = std::uint8_t(gen());
            }
            std::vector<std::uint32_t> want(static_cast<std::size_t>(n)), got(static_cast<std::size_t>(n));
            scalar().gather(want.data(), n, a.data(), left.data(), right.data(), weight.data());
            k->gather(got.data(), n, a.data(), left.data(), right.data(), weight.data());
            ASSERT_EQ(got, want) << k->name << " gather n=" << n;
        }
    }
}

TEST_F(KernelSets, AQuadDrawsTheSamePixelsWithEverySet) {
    // Through the public loops, with the set switched: a translucent tinted span, a squashed
    // row and a scaled row.
    Framebuffer img(37, 9);
    const auto px = pixels(37 * 9, true);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 37; ++x) img.at(x, y) = px[std::size_t(y * 37 + x)];
    const std::string before = kernels().name;
    std::vector<std::vector<std::uint32_t>> results;
    for (const Kernels* k : available_kernels()) {
        // If switching failed, the previous set would run again and match itself.
        ASSERT_TRUE(use_kernels(k->name));
        std::vector<std::uint32_t> out(64, 0), dst(64, 0xff336699u), cols;
        // Takes columns -2 to 37 of an image 37 wide, so the fetch runs over both edges.
        fetch_unit_row(out.data(), 40, img, -2, 3, 100, 60);
        blend_span(dst.data(), out.data(), 40, Modulation::of({255, 180, 90}, 200), BlendFunc::normal());
        fetch_scaled_row(out.data(), 60, img, 0x8000, 0x9a00, 4, 33, cols);
        blend_span(dst.data() + 2, out.data(), 60, {}, BlendFunc::erase());
        results.push_back(dst);
    }
    // The choice outlasts this test, so later ones would otherwise run on the last set tried.
    use_kernels(before);
    // Index 0 is the scalar set, the reference for the others.
    for (std::size_t i = 1; i < results.size(); ++i)
        EXPECT_EQ(results[i], results[0]) << available_kernels()[i]->name;
}

}  // namespace
