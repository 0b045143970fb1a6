// Pixel arithmetic and quad rasterisation on small framebuffers.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "engine/render/raster.h"
#include "render_fixture.h"

using namespace engine;
using render_test::at_yup;
using render_test::near_pixel;
using render_test::solid;

namespace {

// Checks pixel arithmetic first, then whole quads drawn by the renderer. Blends and tints run over
// short spans against results worked out by hand, within near_pixel's tolerance. The fetches are
// held against a plain bilinear reference written here, exactly for unit and general rows and
// within one step per channel for scaled rows. The renderer tests place small textures in small
// buffers; node coordinates run up from the bottom left while framebuffer rows run down from the
// top, so mind which of the two an expected position uses.
struct BlendCase {
    const char* name;
    std::uint32_t src, dst;
    BlendFunc blend;
    std::uint32_t expected;
};

// Half red over blue keeps 255 * (255 - 128) / 255 = 127 of the blue. additive_alpha_one scales
// the source by its alpha first, 64 * 128 / 255 = 32, and adding 10 gives 42. add_saturates would
// reach 300 in red, green and alpha and has to stop at 255 without carrying into the next channel.
const BlendCase kBlendCases[] = {
    {"normal_half_red_over_blue", pack_rgba(128, 0, 0, 128), pack_rgba(0, 0, 255, 255), BlendFunc::normal(),
     pack_rgba(128, 0, 127, 255)},
    {"normal_opaque_replaces", pack_rgba(10, 20, 30, 255), pack_rgba(200, 100, 50, 255), BlendFunc::normal(),
     pack_rgba(10, 20, 30, 255)},
    {"normal_clear_keeps", pack_rgba(0, 0, 0, 0), pack_rgba(200, 100, 50, 255), BlendFunc::normal(),
     pack_rgba(200, 100, 50, 255)},
    {"normal_onto_clear", pack_rgba(60, 30, 0, 100), 0, BlendFunc::normal(), pack_rgba(60, 30, 0, 100)},
    {"erase_opaque_clears", pack_rgba(255, 255, 255, 255), pack_rgba(200, 100, 50, 255), BlendFunc::erase(), 0},
    {"erase_half_halves", pack_rgba(128, 128, 128, 128), pack_rgba(200, 100, 50, 255), BlendFunc::erase(),
     pack_rgba(100, 50, 25, 127)},
    {"erase_clear_keeps", 0, pack_rgba(200, 100, 50, 255), BlendFunc::erase(), pack_rgba(200, 100, 50, 255)},
    {"additive_alpha_one", pack_rgba(64, 32, 0, 128), pack_rgba(10, 10, 10, 255), BlendFunc::additive(),
     pack_rgba(42, 26, 10, 255)},
    {"add_saturates", pack_rgba(200, 100, 0, 200), pack_rgba(100, 200, 50, 100), BlendFunc::add(),
     pack_rgba(255, 255, 50, 255)},
    {"copy_replaces_even_clear", 0, pack_rgba(1, 2, 3, 4), BlendFunc::copy(), 0},
    {"straight_alpha_over", pack_rgba(255, 0, 0, 255), pack_rgba(0, 0, 0, 255), BlendFunc::alpha(),
     pack_rgba(255, 0, 0, 255)},
    {"multiply_dst_color_zero", pack_rgba(128, 255, 0, 255), pack_rgba(200, 200, 200, 255),
     {BlendFactor::dst_color, BlendFactor::zero}, pack_rgba(100, 200, 0, 255)},
};

class BlendTable : public ::testing::TestWithParam<BlendCase> {};

// Fifteen pixels: a block of eight, a block of four and a scalar tail of three.
TEST_P(BlendTable, SpanMatchesHandComputedResult) {
    const BlendCase& c = GetParam();
    std::vector<std::uint32_t> src(15, c.src), dst(15, c.dst);
    raster::blend_span(dst.data(), src.data(), 15, {}, c.blend);
    for (int i = 0; i < 15; ++i) EXPECT_TRUE(near_pixel(dst[i], c.expected)) << "pixel " << i;
    EXPECT_TRUE(near_pixel(raster::blend_pixel(c.src, c.dst, c.blend), c.expected));
}

// The case name becomes part of the test name, so names must be unique and hold just letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Raster, BlendTable, ::testing::ValuesIn(kBlendCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct TintCase {
    Color3B tint;
    std::uint8_t opacity;
    std::uint32_t expected;  // a white opaque texel over opaque black
};

TEST(Raster, TintAndOpacityMultiplyTheSource) {
    // Tint and opacity multiply together: green 128 at opacity 128 is 128 * 128 / 255 = 64. Alpha
    // stays 255 because the opaque background fills what the source leaves, 128 + 127.
    const TintCase cases[] = {
        {{255, 255, 255}, 255, pack_rgba(255, 255, 255, 255)},
        {{255, 128, 0}, 255, pack_rgba(255, 128, 0, 255)},
        {{255, 255, 255}, 128, pack_rgba(128, 128, 128, 255)},
        {{255, 128, 0}, 128, pack_rgba(128, 64, 0, 255)},
        {{100, 100, 100}, 0, pack_rgba(0, 0, 0, 255)},
    };
    for (const TintCase& c : cases) {
        std::vector<std::uint32_t> src(13, pack_rgba(255, 255, 255, 255)), dst(13, pack_rgba(0, 0, 0, 255));
        raster::blend_span(dst.data(), src.data(), 13, raster::Modulation::of(c.tint, c.opacity), BlendFunc::normal());
        for (auto px : dst) EXPECT_TRUE(near_pixel(px, c.expected)) << int(c.tint.g) << " " << int(c.opacity);
    }
}

// Bilinear by definition: rows first, each lerp rounded to nearest in 8.8 fixed point.
std::uint32_t reference_bilinear(const Framebuffer& img, int x, int y, unsigned wx, unsigned wy) {
    auto px = [&](int xx, int yy) {
        return img.at(std::clamp(xx, 0, img.width() - 1), std::clamp(yy, 0, img.height() - 1));
    };
    auto lerp8 = [](std::uint32_t a, std::uint32_t b, unsigned w) {
        std::uint32_t out = 0;
        for (int ch = 0; ch < 4; ++ch) {
            unsigned ca = (a >> (8 * ch)) & 0xff, cb = (b >> (8 * ch)) & 0xff;
            // Weights are in 256ths, and 128 is the rounding half: 0 and 255 at w = 128 give
            // (32640 + 128) >> 8 = 128. The result cannot pass 255, so no channel spills into its
            // neighbour.
            out |= ((ca * (256 - w) + cb * w + 128) >> 8) << (8 * ch);
        }
        return out;
    };
    // The order matters because each pass rounds; blending columns first could differ in the last
    // bit, and the unit and general fetches are compared exactly.
    return lerp8(lerp8(px(x, y), px(x + 1, y), wx), lerp8(px(x, y + 1), px(x + 1, y + 1), wx), wy);
}

TEST(Raster, FetchesMatchReferenceBilinear) {
    Framebuffer img(13, 5);
    std::mt19937 gen(7);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            std::uint32_t a = gen() & 0xff;
            img.at(x, y) = pack_rgba(mul255(gen() & 0xff, a), mul255(gen() & 0xff, a), mul255(gen() & 0xff, a), a);
        }
    struct Case { int x0, y0; unsigned wx, wy; int n; };
    // The cases run over the image's borders: x0 = -2 with 16 pixels spans columns -2 to 13 where
    // the last is 12, y0 = 4 has its lower row clamped, and y0 = -1 its upper one.
    const Case cases[] = {{0, 0, 0, 0, 13}, {-2, 1, 64, 200, 16}, {3, 3, 255, 1, 9}, {5, 4, 128, 128, 8},
                          {-1, -1, 10, 0, 15}, {0, 2, 0, 77, 13}, {-3, 0, 0, 0, 16}};
    for (const Case& c : cases) {
        std::vector<std::uint32_t> fast(std::size_t(c.n)), general(std::size_t(c.n));
        raster::fetch_unit_row(fast.data(), c.n, img, c.x0, c.y0, c.wx, c.wy);
        // The general fetch takes 16.16 positions: the texel index in the high half and the 8-bit
        // weight at the top of the fraction, so wx = 64 becomes 0x4000, a quarter. Stepping 1 <<
        // 16 across and 0 down makes it the same row as the unit fetch.
        raster::fetch_bilinear(general.data(), c.n, img, (c.x0 << 16) + int(c.wx << 8), (c.y0 << 16) + int(c.wy << 8),
                               1 << 16, 0);
        for (int i = 0; i < c.n; ++i) {
            const std::uint32_t want = reference_bilinear(img, c.x0 + i, c.y0, c.wx, c.wy);
            EXPECT_EQ(fast[std::size_t(i)], want) << "unit row x0=" << c.x0 << " y0=" << c.y0 << " i=" << i;
            EXPECT_EQ(general[std::size_t(i)], want) << "general x0=" << c.x0 << " y0=" << c.y0 << " i=" << i;
        }
    }
}

TEST(Raster, ScaledRowFetchIsBilinearWithinOnePerChannel) {
    Framebuffer img(13, 5);
    std::mt19937 gen(11);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            std::uint32_t a = gen() & 0xff;
            img.at(x, y) = pack_rgba(mul255(gen() & 0xff, a), mul255(gen() & 0xff, a), mul255(gen() & 0xff, a), a);
        }
    // s and ds in 16.16: shrinking, enlarging, mirrored, and running past both edges.
    struct Case { std::int32_t s, ds; int y0; unsigned wy; int n; };
    // The mirrored case starts at column 12 and steps back to 0. The one from -3 by 1.2 reaches 15
    // at its sixteenth pixel, beyond the last column, 12.
    const Case cases[] = {{0, 0x11c71, 1, 90, 11},      {0x8000, 0x0e666, 0, 0, 14},  {12 << 16, -0x10000, 2, 200, 13},
                          {-3 << 16, 0x13333, 3, 255, 16}, {0x4000, 0x08000, 4, 17, 26}, {11 << 16, -0x1c000, -1, 128, 9}};
    // Scratch kept between cases of different length, so what one row leaves behind must not
    // affect the next.
    std::vector<std::uint32_t> columns;
    for (const Case& c : cases) {
        std::vector<std::uint32_t> got(std::size_t(c.n));
        raster::fetch_scaled_row(got.data(), c.n, img, c.s, c.ds, c.y0, c.wy, columns);
        std::int32_t s = c.s;
        for (int i = 0; i < c.n; ++i, s += c.ds) {
            // The shift rounds down for negatives too, so the fraction stays positive: -3 + 1.2 =
            // -1.8 is column -2 with weight 0x33, about 0.2.
            const std::uint32_t want = reference_bilinear(img, s >> 16, c.y0, (std::uint32_t(s) >> 8) & 0xff, c.wy);
            for (int ch = 0; ch < 4; ++ch) {
                const int g = int((got[std::size_t(i)] >> (8 * ch)) & 0xff), w = int((want >> (8 * ch)) & 0xff);
                EXPECT_LE(std::abs(g - w), 1) << "s=" << c.s << " ds=" << c.ds << " i=" << i << " channel " << ch;
            }
        }
    }
}

// A 4x2 texture: left half red, right half blue.
std::shared_ptr<Texture> red_blue() {
    Framebuffer fb(4, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) fb.at(x, y) = x < 2 ? pack_rgba(255, 0, 0, 255) : pack_rgba(0, 0, 255, 255);
    return std::make_shared<Texture>("red_blue", std::move(fb));
}

const std::uint32_t kRed = pack_rgba(255, 0, 0, 255), kBlue = pack_rgba(0, 0, 255, 255);
const std::uint32_t kBlack = pack_rgba(0, 0, 0, 255), kWhite = pack_rgba(255, 255, 255, 255);

TEST(Renderer, NodeSpaceYUpMapsToRowsFromTheTop) {
    Framebuffer fb(8, 8, kBlack);
    Renderer r(fb);
    r.draw_textured_quad(*solid(2, 2, kRed), Affine::translation(1, 1), {2, 2}, Color3B::white(), 255);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            bool in = x >= 1 && x < 3 && y >= 1 && y < 3;
            EXPECT_EQ(at_yup(fb, x, y), in ? kRed : kBlack) << x << "," << y;
        }
    EXPECT_EQ(fb.at(1, 6), kRed);  // row 6 from the top is y = 1 from the bottom
}

TEST(Renderer, AlignedOpaqueSpriteCopiesTexelsExactly) {
    Framebuffer tex(5, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) tex.at(x, y) = pack_rgba(40 * x, 70 * y, 9, 255);
    Texture t("pattern", tex);
    Framebuffer fb(9, 9, kBlack);
    Renderer r(fb);
    r.draw_textured_quad(t, Affine::translation(2, 4), {5, 3}, Color3B::white(), 255);
    // Buffer rows count from the top: the quad spans y 4 to 7 of 9, so its first row is 9 - 4 - 3
    // = 2.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) EXPECT_EQ(fb.at(2 + x, 9 - 4 - 3 + y), tex.at(x, y));
}

// A colour of 0 means that direction is not checked, because there the edge between the two halves
// runs through the sample.
struct OrientCase {
    const char* name;
    float rotation;  // degrees clockwise
    bool flip_x;
    std::uint32_t above, below, left, right;  // colour just off the centre in each direction
};

TEST(Renderer, RotationAndFlipOrientTheImage) {
    const OrientCase cases[] = {
        {"plain", 0, false, 0, 0, kRed, kBlue},
        {"flip_x", 0, true, 0, 0, kBlue, kRed},
        {"cw90", 90, false, kRed, kBlue, 0, 0},
        {"ccw90", -90, false, kBlue, kRed, 0, 0},
        {"cw180", 180, false, 0, 0, kBlue, kRed},
    };
    auto tex = red_blue();
    for (const OrientCase& c : cases) {
        Framebuffer fb(16, 16, kBlack);
        Renderer r(fb);
        const float rad = deg_to_rad(c.rotation);
        // With y up this turns clockwise: at 90 degrees the image's right side points down, which
        // puts blue below and red above. It is applied after the quad is centred on the origin;
        // otherwise the image would swing about its corner.
        const Affine spin{std::cos(rad), -std::sin(rad), std::sin(rad), std::cos(rad), 0, 0};
        // 4x2 texels stretched over 8x4 points, centred on (8, 8).
        const Affine world = Affine::translation(8, 8) * spin * Affine::translation(-4, -2);
        r.draw_textured_quad(*tex, world, {8, 4}, Color3B::white(), 255, BlendFunc::normal(), c.flip_x);
        if (c.left) {
            EXPECT_EQ(at_yup(fb, 5, 8), c.left) << c.name;
        }
        if (c.right) {
            EXPECT_EQ(at_yup(fb, 10, 8), c.right) << c.name;
        }
        if (c.above) {
            EXPECT_EQ(at_yup(fb, 8, 10), c.above) << c.name;
        }
        if (c.below) {
            EXPECT_EQ(at_yup(fb, 8, 5), c.below) << c.name;
        }
    }
}

TEST(Renderer, FlipYSwapsTopAndBottom) {
    Framebuffer tex(2, 2);
    tex.at(0, 0) = tex.at(1, 0) = kRed;   // top row
    tex.at(0, 1) = tex.at(1, 1) = kBlue;  // bottom row
    Texture t("top_bottom", tex);
    for (bool flip : {false, true}) {
        Framebuffer fb(2, 2, kBlack);
        Renderer r(fb);
        r.draw_textured_quad(t, Affine::identity(), {2, 2}, Color3B::white(), 255, BlendFunc::normal(), false, flip);
        EXPECT_EQ(at_yup(fb, 0, 1), flip ? kBlue : kRed);
        EXPECT_EQ(at_yup(fb, 0, 0), flip ? kRed : kBlue);
    }
}

TEST(Renderer, ClipRectanglesIntersectAndPop) {
    Framebuffer fb(8, 8, kBlack);
    Renderer r(fb);
    auto white = solid(1, 1, kWhite);
    auto count_white = [&] {
        int n = 0;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) n += fb.at(x, y) == kWhite;
        return n;
    };
    r.push_clip(Rect(0, 0, 4, 4));
    r.push_clip(Rect(2, 2, 6, 6));  // leaves (2..4) x (2..4)
    r.draw_textured_quad(*white, Affine::identity(), {8, 8}, Color3B::white(), 255);
    EXPECT_EQ(count_white(), 4);
    EXPECT_EQ(at_yup(fb, 2, 2), kWhite);
    EXPECT_EQ(at_yup(fb, 3, 3), kWhite);
    EXPECT_EQ(at_yup(fb, 1, 1), kBlack);
    // Popping restores the outer 4 x 4 clip, so the second draw fills 16 pixels, the earlier 4
    // among them.
    r.pop_clip();
    r.draw_textured_quad(*white, Affine::identity(), {8, 8}, Color3B::white(), 255);
    EXPECT_EQ(count_white(), 16);
    EXPECT_EQ(at_yup(fb, 0, 0), kWhite);
    EXPECT_EQ(at_yup(fb, 4, 4), kBlack);
    r.pop_clip();
    r.fill_rect(Rect(0, 0, 8, 8), {255, 255, 255, 255});
    EXPECT_EQ(count_white(), 64);
}

TEST(Renderer, HalfPixelOffsetBlendsNeighbouringTexels) {
    // Alternate black and white columns shifted by half a pixel average to grey.
    Framebuffer tex(8, 1);
    for (int x = 0; x < 8; ++x) tex.at(x, 0) = x % 2 ? kWhite : kBlack;
    Texture t("stripes", tex);
    Framebuffer fb(10, 1, 0);
    Renderer r(fb);
    r.draw_textured_quad(t, Affine::translation(0.5f, 0), {8, 1}, Color3B::white(), 255);
    // Pixel x has its centre at x + 0.5, which falls on the border between texels x - 1 and x, so
    // both weigh half. Pixels 0 and 8 are left out because the quad covers just half of them.
    for (int x = 1; x < 8; ++x) EXPECT_TRUE(near_pixel(fb.at(x, 0), pack_rgba(128, 128, 128, 255), 1)) << x;
    EXPECT_EQ(fb.at(9, 0), 0u);
}

TEST(Renderer, ScaledQuadCoversItsBoundsAndSamplesCorners) {
    Framebuffer tex(2, 2);
    tex.at(0, 0) = kRed;
    tex.at(1, 0) = kBlue;
    tex.at(0, 1) = kWhite;
    tex.at(1, 1) = kBlack;
    Texture t("quad", tex);
    Framebuffer fb(10, 10, 0);
    Renderer r(fb);
    // Scaling applies before the translation, so the quad spans 1 to 9 on both axes instead of
    // starting at 4.
    r.draw_textured_quad(t, Affine::translation(1, 1) * Affine::scaling(4, 4), {2, 2}, Color3B::white(), 255);
    // The outermost samples lie 0.125 texels from the edge, outside the texel centres at 0.5, so
    // clamping gives the pure corner colour.
    EXPECT_EQ(at_yup(fb, 1, 8), kRed);    // top-left corner of the image
    EXPECT_EQ(at_yup(fb, 8, 8), kBlue);   // top-right
    EXPECT_EQ(at_yup(fb, 1, 1), kWhite);  // bottom-left
    EXPECT_EQ(at_yup(fb, 8, 1), kBlack);  // bottom-right
    EXPECT_EQ(at_yup(fb, 0, 0), 0u);
    EXPECT_EQ(at_yup(fb, 9, 9), 0u);
    EXPECT_EQ(r.pixels_drawn(), 64u);
}

}  // namespace
