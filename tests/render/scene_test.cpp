// Whole frames: transitions between two scenes, and a small composed scene against a
// committed golden image (regenerate with SAGA_UPDATE_GOLDEN=1).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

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

class SceneTest : public render_test::RenderTest {
protected:
    static Scene* filled(std::uint32_t px) {
        Scene* s = Scene::create();
        Sprite* fill = Sprite::create(solid(768, 1024, px));
        fill->set_position(384, 512);
        s->add_child(fill);
        return s;
    }
    void run(float seconds) {
        for (int i = 0, n = int(seconds * 60 + 0.5f); i < n; ++i) director().tick(1.0f / 60);
    }
    // Starts a one-second transition from red to blue and runs it to `at` seconds.
    Framebuffer frame_at(TransitionKind kind, float at) {
        director().reset();
        install_transition_painter();
        director().run_with_scene(filled(kRed));
        run(1.0f / 60);
        director().replace_scene(filled(kBlue), kind, 1.0f);
        run(at);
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
        EXPECT_TRUE(near_pixel(fb.at(384, 512), c.centre, 6)) << c.at;
    }
}

TEST_F(SceneTest, SlideInRightBringsTheNewSceneFromTheRightEdge) {
    Framebuffer fb = frame_at(TransitionKind::slide_in_right, 0.5f);
    EXPECT_EQ(fb.at(100, 512), kRed);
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
