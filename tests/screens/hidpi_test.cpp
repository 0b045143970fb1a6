// Each level's first screen drawn at twice the design size with the 2x art: shrunk back to
// the design size it must show what the 1x frame shows, so nothing is laid out by pixel
// counts that double at 2x (a sprite twice as large, a canvas in the wrong corner).
#include <cmath>
#include <filesystem>
#include <string>

#include "app/Level_Router.h"
#include "engine/core/director.h"
#include "engine/render/frame.h"
#include "engine/render/image_io.h"
#include "engine/render/texture.h"
#include "screens_fixture.h"

using namespace engine;

namespace {

constexpr double kSettle = 1.5;  // past the entrance animations of every level

Framebuffer first_screen(int level, int scale) {
    Harness h;
    reset_globals();
    First_Time = 1;
    host_callbacks::register_all();
    progress::write_unlock_defaults();
    View& view = director().view();
    view.frame_size = view.design_size * float(scale);
    view.art_scale = scale;
    director().run_with_scene(router::level_route(level)->make());
    h.advance(kSettle);
    Framebuffer fb;
    render_frame(fb);
    reset_globals();
    return fb;
}

// Every 2 x 2 block to one pixel, the mean of its (premultiplied) components.
Framebuffer halved(const Framebuffer& fb) {
    Framebuffer out(fb.width() / 2, fb.height() / 2);
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) {
            unsigned sum[4] = {};
            for (int k = 0; k < 4; ++k) {
                const Color4B p = fb.pixel(2 * x + (k & 1), 2 * y + (k >> 1));
                sum[0] += p.r, sum[1] += p.g, sum[2] += p.b, sum[3] += p.a;
            }
            out.at(x, y) = pack_rgba((sum[0] + 2) / 4, (sum[1] + 2) / 4, (sum[2] + 2) / 4, (sum[3] + 2) / 4);
        }
    return out;
}

struct Difference {
    double mean = 0;        // mean of the largest component difference of each pixel
    double far_share = 0;   // share of pixels whose largest difference is over kFar
    static constexpr int kFar = 64;
};

Difference compare(const Framebuffer& a, const Framebuffer& b) {
    Difference d;
    long far = 0;
    double total = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const Color4B p = a.pixel(x, y), q = b.pixel(x, y);
            const int m = std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
            total += m;
            if (m > Difference::kFar) ++far;
        }
    const double n = double(a.width()) * a.height();
    d.mean = total / n;
    d.far_share = double(far) / n;
    return d;
}

class TwiceTheSize : public ::testing::TestWithParam<int> {};

TEST_P(TwiceTheSize, HalvedMatchesTheDesignSizeFrame) {
    const int level = GetParam();
    ASSERT_NE(router::level_route(level), nullptr);
    const Framebuffer one = first_screen(level, 1);
    const Framebuffer two = first_screen(level, 2);
    ASSERT_EQ(one.width(), 768);
    ASSERT_EQ(two.width(), 1536);
    ASSERT_EQ(two.height(), 2048);
    const Framebuffer small = halved(two);
    const Difference d = compare(one, small);
    const auto dir = std::filesystem::path(SAGA_TEST_OUT_DIR) / "hidpi";
    std::filesystem::create_directories(dir);
    const std::string stem = (dir / ("level" + std::to_string(level))).string();
    if (d.mean > 2 || d.far_share > 0.006) {
        write_png(one, stem + "_1x.png");
        write_png(two, stem + "_2x.png");
    }
    // The two art sets are drawn from the same drawings; edges differ by a shade, shapes not.
    EXPECT_LT(d.mean, 2.0) << "level " << level << ": see " << stem << "_*.png";
    EXPECT_LT(d.far_share, 0.006) << "level " << level << ": see " << stem << "_*.png";
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, TwiceTheSize, ::testing::Range(1, router::kLastRoutedLevel + 1));

}  // namespace
