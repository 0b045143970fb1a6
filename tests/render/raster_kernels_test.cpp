// Every kernel set this CPU runs gives the scalar set's pixels exactly, over random pixels
// (premultiplied or not), every covered blend, tints, lengths around the vector widths, and
// the fetch loops; the fetches follow the definition of bilinear sampling; the shortcuts of
// the quad drawing give the general path's pixels; the loop-by-loop choice of sets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "engine/render/raster.h"
#include "engine/render/raster_kernels.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"

using namespace engine;
using namespace engine::raster;

namespace {

struct KernelSets : ::testing::Test {
    std::mt19937 gen{2024};
    std::vector<std::uint32_t> pixels(int n, bool premultiplied) {
        std::vector<std::uint32_t> v(std::size_t(n) + 1);
        for (auto& p : v) {
            const std::uint32_t a = (gen() % 4 == 0) ? (gen() % 2) * 255 : gen() & 0xff;
            auto c = [&] { return premultiplied ? (a ? gen() % (a + 1) : 0) : gen() & 0xff; };
            p = c() | c() << 8 | c() << 16 | a << 24;
        }
        // Runs of clear and of opaque pixels take the loops' shortcuts.
        for (int i = 0; i + 20 < n; i += 37) {
            for (int k = 0; k < 16; ++k) v[std::size_t(i + k)] = 0;
            for (int k = 16; k < 20; ++k) v[std::size_t(i + k)] |= 0xff000000u;
        }
        return v;
    }
    const Kernels& scalar() { return *available_kernels().front(); }
    Framebuffer image(int w, int h) {
        Framebuffer img(w, h);
        const auto px = pixels(w * h, true);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) img.at(x, y) = px[std::size_t(y * w + x)];
        return img;
    }
};

// Bilinear by definition: texels clamped to the image, each row mixed and rounded in 8.8
// fixed point, then the two rows.
std::uint32_t lerp_by_definition(std::uint32_t a, std::uint32_t b, unsigned w) {
    std::uint32_t out = 0;
    for (int ch = 0; ch < 4; ++ch) {
        const unsigned ca = (a >> (8 * ch)) & 0xff, cb = (b >> (8 * ch)) & 0xff;
        out |= ((ca * (256 - w) + cb * w + 128) >> 8) << (8 * ch);
    }
    return out;
}
std::uint32_t bilinear_by_definition(const Framebuffer& img, std::int64_t s, std::int64_t t) {
    const int xi = int(s >> 16), yi = int(t >> 16);
    const unsigned wx = unsigned(s >> 8) & 0xff, wy = unsigned(t >> 8) & 0xff;
    auto px = [&](int x, int y) { return img.at(std::clamp(x, 0, img.width() - 1), std::clamp(y, 0, img.height() - 1)); };
    return lerp_by_definition(lerp_by_definition(px(xi, yi), px(xi + 1, yi), wx),
                              lerp_by_definition(px(xi, yi + 1), px(xi + 1, yi + 1), wx), wy);
}

// Restores the table in use when a test has switched sets.
struct KeepSet {
    std::string before = kernels().name;
    ~KeepSet() { use_kernels(before); }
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
            const auto a = pixels(n + 1, true), b = pixels(n + 1, true);
            // Odd and even weights: the wide sets take even ones through another multiply.
            for (unsigned wx : {0u, 1u, 2u, 128u, 254u, 255u})
                for (unsigned wy : {0u, 2u, 77u, 96u, 254u, 255u}) {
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

TEST_F(KernelSets, TheBilinearLoopFollowsTheDefinitionOnEverySet) {
    const Framebuffer img = image(45, 31);
    for (const Kernels* k : available_kernels())
        for (int n : {1, 3, 4, 5, 7, 8, 9, 15, 16, 17, 31, 32, 33, 40}) {
            // A line through the inside of the image in a random direction: both steps at
            // most 1/n of the inside, so every sample's four texels are inside.
            const std::int32_t span = (44 << 16) - 1, down = (30 << 16) - 1;
            const std::int32_t ds = std::int32_t(gen() % std::uint32_t(2 * span / n + 1)) - span / n;
            const std::int32_t dt = std::int32_t(gen() % std::uint32_t(2 * down / n + 1)) - down / n;
            const std::int32_t s = ds >= 0 ? std::int32_t(gen() % std::uint32_t(span - ds * (n - 1) + 1))
                                           : -ds * (n - 1) + std::int32_t(gen() % std::uint32_t(span + ds * (n - 1) + 1));
            const std::int32_t t = dt >= 0 ? std::int32_t(gen() % std::uint32_t(down - dt * (n - 1) + 1))
                                           : -dt * (n - 1) + std::int32_t(gen() % std::uint32_t(down + dt * (n - 1) + 1));
            std::vector<std::uint32_t> got(std::size_t(n) + 1, 0xdeadbeef);
            k->bilinear(got.data(), n, img.data(), img.width(), s, t, ds, dt);
            for (int i = 0; i < n; ++i)
                ASSERT_EQ(got[std::size_t(i)], bilinear_by_definition(img, s + std::int64_t(ds) * i, t + std::int64_t(dt) * i))
                    << k->name << " n=" << n << " i=" << i << " s=" << s << " t=" << t << " ds=" << ds << " dt=" << dt;
            ASSERT_EQ(got[std::size_t(n)], 0xdeadbeef) << k->name << " wrote past the end, n=" << n;
        }
}

TEST_F(KernelSets, FetchesFollowTheDefinitionAcrossTheEdges) {
    // Lines running into and out of the image on either side, and rows of whole texels (the
    // squash's case) starting left of, inside and right of the image.
    const Framebuffer img = image(29, 11);
    KeepSet keep;
    for (const Kernels* k : available_kernels()) {
        ASSERT_TRUE(use_kernels(k->name));
        for (int trial = 0; trial < 60; ++trial) {
            const int n = 1 + int(gen() % 48);
            const std::int32_t s = std::int32_t(gen() % (40u << 16)) - (6 << 16), t = std::int32_t(gen() % (16u << 16)) - (3 << 16);
            const std::int32_t ds = std::int32_t(gen() % 0x30000) - 0x18000, dt = std::int32_t(gen() % 0x10000) - 0x8000;
            std::vector<std::uint32_t> got(static_cast<std::size_t>(n));
            fetch_bilinear(got.data(), n, img, s, t, ds, dt);
            for (int i = 0; i < n; ++i)
                ASSERT_EQ(got[std::size_t(i)], bilinear_by_definition(img, s + std::int64_t(ds) * i, t + std::int64_t(dt) * i))
                    << k->name << " line n=" << n << " i=" << i << " s=" << s << " t=" << t << " ds=" << ds << " dt=" << dt;
            const int x0 = int(gen() % 50) - 15, y0 = int(gen() % 15) - 2;
            const unsigned wy = trial % 4 == 0 ? 0 : gen() % 256;
            fetch_unit_row(got.data(), n, img, x0, y0, 0, wy);
            for (int i = 0; i < n; ++i)
                ASSERT_EQ(got[std::size_t(i)], bilinear_by_definition(img, std::int64_t(x0 + i) << 16, (std::int64_t(y0) << 16) + (wy << 8)))
                    << k->name << " whole texels n=" << n << " i=" << i << " x0=" << x0 << " y0=" << y0 << " wy=" << wy;
        }
    }
}

TEST_F(KernelSets, SquashedOpaqueRowsDrawAsTheGeneralPath) {
    // Row kinds let opaque rows skip the blend; without them every row is fetched and blended.
    // Opaque, translucent and clear rows, placed anywhere on targets of any size and clip.
    Framebuffer img = image(53, 40);
    std::vector<std::uint8_t> kinds(40);
    for (int y = 0; y < 40; ++y) {
        const int kind = y % 7 < 4 ? Texture::opaque_row : y % 7 < 6 ? Texture::mixed_row : Texture::clear_row;
        for (int x = 0; x < 53; ++x) {
            std::uint32_t& p = img.at(x, y);
            if (kind == Texture::opaque_row) p |= 0xff000000u;
            if (kind == Texture::clear_row) p = 0;
        }
        // A mixed row keeps at least one pixel that is not opaque.
        if (kind == Texture::mixed_row) img.at(int(gen() % 53), y) = 0x40102030u;
        kinds[std::size_t(y)] = std::uint8_t(kind);
    }
    KeepSet keep;
    for (const Kernels* k : available_kernels()) {
        ASSERT_TRUE(use_kernels(k->name));
        for (int trial = 0; trial < 24; ++trial) {
            const int w = 20 + int(gen() % 90), h = 20 + int(gen() % 70);
            const auto back = pixels(w * h, true);
            Framebuffer general(w, h), shortcut(w, h);
            std::copy(back.begin(), back.begin() + w * h, general.data());
            std::copy(back.begin(), back.begin() + w * h, shortcut.data());
            Quad q;
            q.image = &img;
            q.size = {53, 40};
            const float squash = trial % 3 == 0 ? 0.8f : trial % 3 == 1 ? 1.0f : 0.55f + float(gen() % 100) / 100.0f;
            q.world = Affine::translation(float(int(gen() % 80) - 30), float(gen() % 9000) / 100.0f - 20) * Affine::scaling(1, squash);
            const Rect clip(float(gen() % 30), float(gen() % 30), float(gen() % 80), float(gen() % 80));
            Renderer rg(general), rs(shortcut);
            rg.push_clip(clip);
            rs.push_clip(clip);
            rg.draw(q);
            q.row_kinds = kinds.data();
            rs.draw(q);
            for (int i = 0; i < w * h; ++i)
                ASSERT_EQ(shortcut.data()[i], general.data()[i]) << k->name << " trial " << trial << " pixel " << i % w << ","
                                                                  << i / w << " on " << w << "x" << h << " squash " << squash;
        }
    }
}

// Stand-in tables whose loops tell apart which table each loop was taken from.
template <int N> void fake_blend(std::uint32_t*, const std::uint32_t*, int, const std::uint8_t*, int, int) {}
template <int N> void fake_unit_row(std::uint32_t*, int, const std::uint32_t*, const std::uint32_t*, unsigned, unsigned) {}
template <int N> void fake_vertical(std::uint32_t*, const std::uint32_t*, const std::uint32_t*, int, unsigned) {}
template <int N> void fake_gather(std::uint32_t*, int, const std::uint32_t*, const std::int32_t*, const std::int32_t*,
                                  const std::uint8_t*) {}
template <int N> void fake_bilinear(std::uint32_t*, int, const std::uint32_t*, int, std::int32_t, std::int32_t, std::int32_t,
                                    std::int32_t) {}
template <int N> Kernels fake(const char* name) {
    return {name, fake_blend<N>, fake_unit_row<N>, fake_vertical<N>, fake_gather<N>, fake_bilinear<N>};
}
template <int N> bool from(const Kernels& k, Loop l) {
    switch (l) {
        case Loop::blend: return k.blend == &fake_blend<N>;
        case Loop::unit_row: return k.unit_row == &fake_unit_row<N>;
        case Loop::vertical: return k.vertical == &fake_vertical<N>;
        case Loop::gather: return k.gather == &fake_gather<N>;
        case Loop::bilinear: return k.bilinear == &fake_bilinear<N>;
    }
    return false;
}

TEST_F(KernelSets, EachLoopComesFromItsFirstPreferredSetTheCpuRuns) {
    // CPUs that run up to each set, and one whose sets come in another order: every loop is
    // taken from the first set of its own list the CPU runs, never from a set off its list.
    const Kernels scalar_fake = fake<0>("scalar"), sse2 = fake<1>("sse2"), avx2 = fake<2>("avx2"), avx512 = fake<3>("avx512"),
                  neon = fake<4>("neon");
    struct Cpu { std::vector<const Kernels*> runs; };
    const Cpu cpus[] = {{{&scalar_fake}}, {{&scalar_fake, &sse2}}, {{&scalar_fake, &sse2, &avx2}},
                        {{&scalar_fake, &sse2, &avx2, &avx512}}, {{&avx512, &avx2, &sse2, &scalar_fake}},
                        {{&scalar_fake, &neon}}};
    for (const Cpu& cpu : cpus) {
        const Kernels t = choose_per_loop(cpu.runs, "picked");
        EXPECT_STREQ(t.name, "picked");
        for (Loop l : kLoops) {
            std::string want = "scalar";
            for (const std::string& p : preferred_sets(l))
                if (std::any_of(cpu.runs.begin(), cpu.runs.end(), [&](const Kernels* k) { return p == k->name; })) {
                    want = p;
                    break;
                }
            const bool ok = want == "sse2"     ? from<1>(t, l)
                            : want == "avx2"   ? from<2>(t, l)
                            : want == "avx512" ? from<3>(t, l)
                            : want == "neon"   ? from<4>(t, l)
                                               : false;
            // Only a CPU with nothing but the scalar set gets the scalar loops: they are the
            // real ones, not the stand-in.
            if (want == "scalar") {
                EXPECT_EQ(cpu.runs.size(), 1u) << loop_name(l);
            } else {
                EXPECT_TRUE(ok) << loop_name(l) << " should come from " << want << " with " << cpu.runs.size() << " sets";
            }
        }
    }
    // Every loop has a vector set before the scalar one, whichever CPU family runs it.
    for (Loop l : kLoops) {
        const auto prefs = preferred_sets(l);
        EXPECT_TRUE(std::find(prefs.begin(), prefs.end(), "sse2") != prefs.end()) << loop_name(l);
        EXPECT_TRUE(std::find(prefs.begin(), prefs.end(), "neon") != prefs.end()) << loop_name(l);
    }
}

TEST_F(KernelSets, TheDefaultTableIsChosenLoopByLoopFromSetsThisCpuRuns) {
    const auto sets = available_kernels();
    ASSERT_STREQ(sets.back()->name, "chosen");
    const Kernels& chosen = *sets.back();
    for (Loop l : kLoops) {
        const std::string from_set = set_of(chosen, l);
        EXPECT_TRUE(std::any_of(sets.begin(), sets.end() - 1, [&](const Kernels* k) { return from_set == k->name; }))
            << loop_name(l) << " from " << from_set;
        // With a vector set here, no loop falls back to the scalar one.
        if (sets.size() > 2) {
            EXPECT_NE(from_set, "scalar") << loop_name(l);
        }
    }
    if (!std::getenv("SAGA_SIMD")) {
        EXPECT_EQ(&kernels(), &chosen);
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
