// Whole frames: transitions between two scenes, and a small composed scene against a
// committed golden image (regenerate with SAGA_UPDATE_GOLDEN=1).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "engine/action/action.h"
#include "engine/fx/particle_system.h"
#include "engine/fx/progress_timer.h"
#include "engine/render/canvas.h"
#include "engine/render/frame.h"
#include "engine/render/image_io.h"
#include "engine/render/label.h"
#include "engine/render/sprite.h"
#include "render_fixture.h"
#include "tests/support/own_dir.h"

using namespace engine;
using render_test::near_pixel;
using render_test::solid;

namespace {

// Renders complete frames in memory and checks either a few sampled pixels or the whole picture
// against a stored PNG. The helpers make a one-colour scene that fills the screen, step the
// director in sixtieths of a second and stop a red-to-blue transition part way, so a transition
// test supplies a kind, a time and the colours it expects. The golden test builds its own scene
// and draws it with its own renderer. Node positions count up from the bottom while pixel rows
// count down from the top, so a node at y 5 shows near row 1018.
class SceneTest : public render_test::RenderTest {
protected:
    static Scene* filled(std::uint32_t px) {
        Scene* s = Scene::create();
        Sprite* fill = Sprite::create(solid(768, 1024, px));
        fill->set_position(384, 512);
        s->add_child(fill);
        return s;
    }
    // Adding 0.5 before the cut to int picks the nearest tick count: 0.25 s gives 15.5 and so 15
    // ticks, and a float product just under a whole number does not lose a tick.
    void run(float seconds) {
        for (int i = 0, n = int(seconds * 60 + 0.5f); i < n; ++i) director().tick(1.0f / 60);
    }
    // Starts a one-second transition from red to blue and runs it to `at` seconds.
    Framebuffer frame_at(TransitionKind kind, float at) {
        // Several tests call this more than once, so each call drops the previous scene and
        // transition first. The painter is installed after that reset, before any scene runs.
        director().reset();
        install_transition_painter();
        director().run_with_scene(filled(kRed));
        run(1.0f / 60);
        director().replace_scene(filled(kBlue), kind, 1.0f);
        run(at);
        // Callers must pass a time under the one-second duration. A finished transition would
        // leave plain blue on screen, and checks that expect mostly the new scene would then pass
        // without testing the effect.
        EXPECT_NE(director().transition(), nullptr);
        Framebuffer fb;
        render_frame(fb);
        return fb;
    }
    static constexpr std::uint32_t kRed = pack_rgba(255, 0, 0, 255), kBlue = pack_rgba(0, 0, 255, 255);
};

TEST_F(SceneTest, RenderFrameDrawsTheRunningSceneOnBlack) {
    Scene* s = Scene::create();
    Sprite* dot = Sprite::create(solid(10, 10, kRed));
    dot->set_position(5, 5);
    s->add_child(dot);
    director().run_with_scene(s);
    run(1.0f / 60);
    Framebuffer fb;
    render_frame(fb);
    ASSERT_EQ(fb.width(), 768);
    ASSERT_EQ(fb.height(), 1024);
    EXPECT_EQ(fb.at(0, 1023), kRed);  // bottom-left corner
    EXPECT_EQ(fb.at(20, 1023), pack_rgba(0, 0, 0, 255));
    EXPECT_EQ(fb.at(0, 0), pack_rgba(0, 0, 0, 255));
}

TEST_F(SceneTest, FadeGoesThroughBlack) {
    struct Case { float at; std::uint32_t centre; };
    const Case cases[] = {{0.25f, pack_rgba(128, 0, 0, 255)}, {0.5f, pack_rgba(0, 0, 0, 255)},
                          {0.75f, pack_rgba(0, 0, 128, 255)}};
    for (const Case& c : cases) {
        Framebuffer fb = frame_at(TransitionKind::fade, c.at);
        // Each half of a linear fade lasts 30 ticks, so one tick changes a channel by 255 / 30 =
        // 8.5. A tolerance of 6 absorbs rounding but still catches a fade that is a whole tick
        // out.
        EXPECT_TRUE(near_pixel(fb.at(384, 512), c.centre, 6)) << c.at;
    }
}

TEST_F(SceneTest, SlideInRightBringsTheNewSceneFromTheRightEdge) {
    Framebuffer fb = frame_at(TransitionKind::slide_in_right, 0.5f);
    EXPECT_EQ(fb.at(100, 512), kRed);
    // Halfway through, the border between the scenes is expected at x = 384. One tick of a linear
    // slide is 768 / 60 = 12.8 pixels, so the samples at 370 and 400 leave about a tick of slack
    // on either side.
    EXPECT_EQ(fb.at(370, 512), kRed);
    EXPECT_EQ(fb.at(400, 512), kBlue);
    EXPECT_EQ(fb.at(760, 512), kBlue);
}

TEST_F(SceneTest, PageTurnsRunInOppositeDirections) {
    auto blueish = [](std::uint32_t p) { return pixel_b(p) > 100 && pixel_r(p) < 50; };
    auto reddish = [](std::uint32_t p) { return pixel_r(p) > 100 && pixel_b(p) < 50; };
    // A quarter of the way: forward has peeled the old page off the right edge ...
    Framebuffer fwd = frame_at(TransitionKind::page_forward, 0.25f);
    EXPECT_TRUE(blueish(fwd.at(740, 512)));
    EXPECT_TRUE(reddish(fwd.at(100, 512)));
    // Along the fold (at three quarters of the width) the uncovered page lies in a soft
    // shadow: darker than the page beyond it, yet far from a solid black band.
    const std::uint32_t shade = fwd.at(588, 512), page = fwd.at(740, 512);
    EXPECT_LT(pixel_b(shade), pixel_b(page) - 40);
    EXPECT_GT(pixel_b(shade), pixel_b(page) / 2);
    // ... backward lays the new page down from the left edge.
    Framebuffer back = frame_at(TransitionKind::page_backward, 0.25f);
    EXPECT_TRUE(blueish(back.at(100, 512)));
    EXPECT_TRUE(reddish(back.at(740, 512)));
    // Near the end, both show mostly the new scene.
    EXPECT_TRUE(blueish(frame_at(TransitionKind::page_forward, 0.95f).at(384, 512)));
    EXPECT_TRUE(blueish(frame_at(TransitionKind::page_backward, 0.95f).at(384, 512)));
}

TEST_F(SceneTest, ComposedSceneMatchesGolden) {
    engine::random().seed(2024);
    Scene* scene = Scene::create();
    Sprite* tile = Sprite::create("Test_Tile.png");
    tile->set_position(40, 40);
    scene->add_child(tile);
    Sprite* round = Sprite::create("Test_Round.png");
    round->set_position(120, 70);
    round->set_scale(0.6f);
    round->set_rotation(30);
    round->set_opacity(200);
    scene->add_child(round);
    Sprite* heart = Sprite::create("Dating_Heart.png");
    heart->set_position(90, 100);
    heart->set_scale(0.5f, 0.4f);
    heart->set_flip_x(true);
    heart->set_color({255, 200, 120});
    scene->add_child(heart, 1);

    // A canvas holding the tile, with a stroke erased across it.
    Canvas* canvas = Canvas::create(160, 120);
    canvas->set_position(80 + 50, 60 + 30);
    canvas->set_opacity(220);
    scene->add_child(canvas, 2);
    Sprite* captured = Sprite::create("Test_Tile.png");
    captured->set_position(32, 24);
    canvas->begin_with_clear();
    canvas->draw_node(captured);
    Sprite* brush = Sprite::create("Test_Brush.png");
    brush->set_scale(0.5f);
    for (int i = 0; i < 40; ++i) canvas->stamp(brush, {8.0f + i, 10.0f + i * 0.6f}, BlendFunc::erase());
    canvas->end();

    ProgressTimer* bar = ProgressTimer::create("Loading_Progress.png");
    bar->set_type(ProgressType::bar);
    bar->set_midpoint({0, 1});
    bar->set_bar_change_rate({1, 0});
    bar->set_percentage(60);
    bar->set_scale(0.3f);
    bar->set_position(80, 12);
    scene->add_child(bar, 3);

    Label* label = Label::create("Saga 1", 1, {20, 20, 60});
    label->set_position(125, 112);
    scene->add_child(label, 3);

    ParticleSystem* burst = ParticleSystem::create("Test_Burst.plist");
    burst->set_position(60, 80);
    burst->set_scale(0.5f);
    scene->add_child(burst, 4);

    director().run_with_scene(scene);
    run(0.25f);

    Framebuffer fb(160, 120, pack_rgba(235, 225, 200, 255));
    Renderer r(fb);
    scene->visit(r, Affine::identity(), 255);

    const std::string golden = std::string(SAGA_TEST_DATA_DIR) + "/golden_scene.png";
    if (const char* update = std::getenv("SAGA_UPDATE_GOLDEN"); update && *update == '1') {
        ASSERT_TRUE(write_png(fb, golden));
        GTEST_SKIP() << "golden image rewritten: " << golden;
    }
    Framebuffer want;
    std::string why;
    ASSERT_TRUE(read_png(golden, want, &why)) << why << " (run with SAGA_UPDATE_GOLDEN=1 to create it)";
    ASSERT_EQ(want.width(), fb.width());
    ASSERT_EQ(want.height(), fb.height());
    int bad = 0;
    for (int y = 0; y < fb.height(); ++y)
        for (int x = 0; x < fb.width(); ++x)
            if (!near_pixel(fb.at(x, y), want.at(x, y), 2)) ++bad;
    if (bad) {
        write_png(fb, (test_support::Own_Dir() / "golden_scene.actual.png").string());
    }
    EXPECT_EQ(bad, 0) << "pixels off by more than 2; actual frame in " << test_support::Own_Dir();
}

}  // namespace

namespace {

// A parent square with one child square half over it, at each z: the pixel where both lie
// shows the one drawn last. Equal z keeps the order the children were added in.
TEST_F(SceneTest, ChildrenAtZeroAndAboveDrawOverTheirParentAndBelowZeroUnderIt) {
    const std::uint32_t kParent = pack_rgba(200, 0, 0, 255), kChild = pack_rgba(0, 0, 200, 255),
                        kLater = pack_rgba(0, 200, 0, 255);
    struct Case {
        const char* what;
        std::vector<int> zs;    // the children's z, in the order they are added
        std::uint32_t overlap;  // what the shared pixel shows
    } cases[] = {
        {"below zero: under the parent", {-1}, kParent},
        {"at zero: over the parent", {0}, kChild},
        {"above zero: over the parent", {2}, kChild},
        {"two at zero: the later one on top", {0, 0}, kLater},
        {"the later one below zero, the first at zero", {0, -1}, kChild},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        director().reset();
        Scene* s = Scene::create();
        Sprite* parent = Sprite::create(solid(40, 40, kParent));
        parent->set_position(100, 100);
        s->add_child(parent);
        for (std::size_t i = 0; i < c.zs.size(); ++i) {
            Sprite* child = Sprite::create(solid(40, 40, i == 0 ? kChild : kLater));
            child->set_position(40, 40);  // its lower-left quarter over the parent's upper-right one
            parent->add_child(child, c.zs[i]);
        }
        director().run_with_scene(s);
        run(1.0f / 60);
        Framebuffer fb;
        render_frame(fb);
        const int row = 1023;  // rows count from the top; y up in the scene
        EXPECT_EQ(fb.at(110, row - 110), c.overlap);
        EXPECT_EQ(fb.at(90, row - 90), kParent) << "the parent alone";
        EXPECT_EQ(fb.at(130, row - 130), c.zs.size() == 1 || c.zs[1] < 0 ? kChild : kLater) << "a child alone";
    }
}

// A parent's opacity reaches its children only when it cascades it.
TEST_F(SceneTest, AParentsOpacityReachesItsChildrenOnlyWhenItCascades) {
    for (bool cascade : {false, true}) {
        Scene* s = Scene::create();
        Sprite* parent = Sprite::create(solid(20, 20, pack_rgba(255, 255, 255, 255)));
        parent->set_position(30, 30);
        parent->set_opacity(102);
        parent->set_cascade_opacity(cascade);
        Sprite* child = Sprite::create(solid(20, 20, pack_rgba(255, 255, 255, 255)));
        child->set_position(50, 50);  // beside the parent, clear of it
        parent->add_child(child);
        s->add_child(parent);
        Framebuffer fb(100, 100, pack_rgba(0, 0, 0, 255));
        Renderer r(fb);
        s->visit(r, Affine::identity(), 255);
        EXPECT_EQ(pixel_r(fb.at(30, 99 - 30)), 102u) << "the parent itself";
        EXPECT_EQ(pixel_r(fb.at(70, 99 - 70)), cascade ? 102u : 255u) << "the child, cascading " << cascade;
    }
}

// A fade or a tint sets the step nearest to where it is: each frame of a white square fading
// in, or tinted down, over black shows exactly that step.
TEST_F(SceneTest, EachFrameOfAFadeOrATintShowsTheNearestStep) {
    struct Case {
        const char* what;
        std::function<ActionPtr()> action;
        std::uint8_t opacity;
        double from, to;  // the red channel shown at the start and the end
    } cases[] = {
        // 200 steps over a second: a third of the frames fall two thirds of the way between steps.
        {"fade", [] { return fade_to(1.0f, 200); }, 0, 0, 200},
        {"tint", [] { return tint_to(1.0f, 55, 55, 55); }, 255, 255, 55},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        director().reset();
        Scene* s = Scene::create();
        Sprite* square = Sprite::create(solid(20, 20, pack_rgba(255, 255, 255, 255)));
        square->set_position(50, 50);
        square->set_opacity(c.opacity);
        s->add_child(square);
        director().run_with_scene(s);
        square->run_action(c.action());
        int rounded_away = 0;
        for (int f = 1; f <= 60; ++f) {
            director().tick(1.0f / 60);
            Framebuffer fb(100, 100, pack_rgba(0, 0, 0, 255));
            Renderer r(fb);
            s->visit(r, Affine::identity(), 255);
            const double exact = c.from + (c.to - c.from) * f / 60;
            const long want = std::lround(exact);
            rounded_away += want != long(exact);
            EXPECT_EQ(pixel_r(fb.at(50, 99 - 50)), std::uint32_t(want)) << "frame " << f;
        }
        EXPECT_GT(rounded_away, 10);
    }
}

// A translucent rectangle blends with what is under it; only an opaque one replaces it.
TEST_F(SceneTest, TranslucentRectanglesBlendAndOpaqueOnesCover) {
    struct Case {
        Color4B fill;
        std::uint32_t shown;  // over opaque blue (0, 0, 200)
    } cases[] = {
        {{0, 0, 0, 90}, pack_rgba(0, 0, 129, 255)},
        {{255, 255, 255, 128}, pack_rgba(128, 128, 228, 255)},
        {{0, 0, 0, 0}, pack_rgba(0, 0, 200, 255)},
        {{255, 0, 0, 255}, pack_rgba(255, 0, 0, 255)},
    };
    for (const Case& c : cases) {
        Framebuffer fb(8, 8, pack_rgba(0, 0, 200, 255));
        Renderer r(fb);
        r.fill_rect(Rect(2, 2, 4, 4), c.fill);
        EXPECT_TRUE(near_pixel(fb.at(3, 3), c.shown, 1)) << int(c.fill.a);
        EXPECT_EQ(fb.at(0, 0), pack_rgba(0, 0, 200, 255)) << "outside the rectangle";
    }
}

}  // namespace
