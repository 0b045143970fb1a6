// Progress timers: bar fills by midpoint and change rate, radial sweeps, progress actions.
#include <gtest/gtest.h>

#include "engine/fx/progress_timer.h"
#include "render_fixture.h"

using namespace engine;
using render_test::at_yup;
using render_test::solid;

namespace {

// Draws a progress timer over a small white sprite into a black buffer and compares pixels, so
// white marks the part shown. The bar and radial tests set a percentage directly and draw once per
// case. The last test draws nothing and lets actions move the percentage while the director ticks
// a running scene.
const std::uint32_t kWhite = pack_rgba(255, 255, 255, 255), kBlack = pack_rgba(0, 0, 0, 255);

class ProgressTest : public render_test::RenderTest {
protected:
    // Draws a timer over a white w x h sprite with its bottom-left at the origin.
    Framebuffer draw(ProgressTimer* t) {
        Size s = t->content_size();
        // As large as the timer's content, so one pixel stands for one point of the sprite.
        Framebuffer fb(int(s.width), int(s.height), kBlack);
        Renderer r(fb);
        t->set_anchor_point({0, 0});
        t->visit(r, Affine::identity(), 255);
        return fb;
    }
};

struct BarCase {
    const char* name;
    Vec2 midpoint, rate;
    float percent;
    int x0, x1, y0, y1;  // shown pixels, y up, half-open
};

TEST_F(ProgressTest, BarShowsTheExtentItsMidpointAndRateGive) {
    // The rate picks the axis that shrinks and the midpoint where the shown part sits: 30 percent
    // of 10 columns from x = 0 gives 0 to 3, and 50 percent of 4 rows about the middle gives 1 to
    // 3.
    const BarCase cases[] = {
        {"from_left_edge", {0, 1}, {1, 0}, 30, 0, 3, 0, 4},
        {"from_left_full", {0, 1}, {1, 0}, 100, 0, 10, 0, 4},
        {"from_right_edge", {1, 0}, {1, 0}, 50, 5, 10, 0, 4},
        {"from_bottom", {0, 0}, {0, 1}, 50, 0, 10, 0, 2},
        {"vertical_centre", {0.5f, 0.5f}, {0, 1}, 50, 0, 10, 1, 3},
        {"empty", {0, 1}, {1, 0}, 0, 0, 0, 0, 0},
    };
    for (const BarCase& c : cases) {
        ProgressTimer* t = ProgressTimer::create(Sprite::create(solid(10, 4, kWhite)));
        t->set_type(ProgressType::bar);
        t->set_midpoint(c.midpoint);
        t->set_bar_change_rate(c.rate);
        t->set_percentage(c.percent);
        Framebuffer fb = draw(t);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 10; ++x) {
                bool in = x >= c.x0 && x < c.x1 && y >= c.y0 && y < c.y1;
                EXPECT_EQ(at_yup(fb, x, y), in ? kWhite : kBlack) << c.name << " at " << x << "," << y;
            }
    }
}

TEST_F(ProgressTest, RadialSweepsClockwiseFromTwelve) {
    struct Case { float percent; bool top_right, bottom_right, bottom_left, top_left; };
    const Case cases[] = {{25, true, false, false, false}, {50, true, true, false, false},
                          {75, true, true, true, false}, {100, true, true, true, true}, {0, false, false, false, false}};
    for (const Case& c : cases) {
        ProgressTimer* t = ProgressTimer::create(Sprite::create(solid(20, 20, kWhite)));
        t->set_percentage(c.percent);
        Framebuffer fb = draw(t);
        // The samples sit about five pixels from the centre at 10, 10, well clear of the quadrant
        // edges where the sweep stops.
        auto shown = [&](int x, int y) { return at_yup(fb, x, y) == kWhite; };
        EXPECT_EQ(shown(15, 15), c.top_right) << c.percent;
        EXPECT_EQ(shown(15, 4), c.bottom_right) << c.percent;
        EXPECT_EQ(shown(4, 4), c.bottom_left) << c.percent;
        EXPECT_EQ(shown(4, 15), c.top_left) << c.percent;
        if (c.percent == 25) {
            // Exactly the top-right quadrant.
            int n = 0;
            for (int y = 0; y < 20; ++y)
                for (int x = 0; x < 20; ++x) n += shown(x, y);
            EXPECT_EQ(n, 100);
        }
    }
}

TEST_F(ProgressTest, ActionsRunThePercentageOverTime) {
    Scene* scene = Scene::create();
    ProgressTimer* t = ProgressTimer::create(Sprite::create(solid(4, 4, kWhite)));
    scene->add_child(t);
    director().run_with_scene(scene);
    t->set_percentage(10);
    t->run_action(progress_to(1.0f, 100));
    for (int i = 0; i < 30; ++i) director().tick(1.0f / 60);
    // Half of the one-second action: 10 + 0.5 * 90 = 55. One tick moves it 1.5, so a slip of a
    // whole tick falls outside the tolerance.
    EXPECT_NEAR(t->percentage(), 55, 1.0);
    // One tick more than the second needs, in case the summed float steps fall just short.
    for (int i = 0; i < 31; ++i) director().tick(1.0f / 60);
    EXPECT_FLOAT_EQ(t->percentage(), 100);

    t->run_action(progress_from_to(0.5f, 80, 20));
    director().tick(1.0f / 60);
    // One tick is a thirtieth of 0.5 s, so 60 / 30 = 2 comes off 80 and leaves 78; the earlier 100
    // has no effect.
    EXPECT_LT(t->percentage(), 80);
    EXPECT_GT(t->percentage(), 75);
    for (int i = 0; i < 40; ++i) director().tick(1.0f / 60);
    EXPECT_FLOAT_EQ(t->percentage(), 20);
    t->set_percentage(150);
    EXPECT_FLOAT_EQ(t->percentage(), 100);
}

}  // namespace
