// The grid node: plain drawing without a grid, tiles that keep to the node's own space, and
// the fade-out-up tile effect, checked on pixels.
#include <cmath>
#include <cstring>

#include "engine/action/action.h"
#include "engine/fx/grid_node.h"
#include "engine/fx/tile_fade.h"
#include "engine/render/raster.h"
#include "engine/render/sprite.h"
#include "tests/render/render_fixture.h"

namespace render_test {
namespace {

using namespace engine;

constexpr std::uint32_t kBlue = pack_rgba(0, 0, 255, 255);
constexpr std::uint32_t kRed = pack_rgba(255, 0, 0, 255);
constexpr int kW = 120, kH = 100;

// A parent (optionally squashed about its centre or turned) holding a grid node of
// kW x kH whose one child, a red opaque sprite, covers the node's rectangle exactly.
class GridNodeTest : public RenderTest {
protected:
    RefPtr<Node> root;
    GridNode* grid = nullptr;
    Sprite* fill = nullptr;

    void SetUp() override {
        RenderTest::SetUp();
        // Like a layer: placed by its bottom-left corner, scaled and turned about its centre.
        root = RefPtr<Node>(Node::create());
        root->set_content_size({kW, kH});
        root->set_anchor_point({0.5f, 0.5f});
        root->set_ignore_anchor_for_position(true);
        grid = GridNode::create();
        grid->set_content_size({kW, kH});
        root->add_child(grid);
        fill = Sprite::create(solid(kW, kH, kRed));
        fill->set_position(kW / 2.0f, kH / 2.0f);
        grid->add_child(fill);
    }

    Framebuffer Draw() {
        Framebuffer fb(kW, kH, kBlue);
        Renderer r(fb);
        root->visit(r, Affine::identity(), 255);
        return fb;
    }

    // The pixel under the centre of tile (c, r), with the transforms the tree has now.
    static std::uint32_t At_Tile(const Framebuffer& fb, const GridNode* g, int c, int r) {
        const Size s = g->content_size();
        const Vec2 local((float(c) + 0.5f) * s.width / float(g->columns()), (float(r) + 0.5f) * s.height / float(g->rows()));
        const Vec2 w = g->convert_to_world_space(local);
        return fb.at(int(std::floor(w.x)), fb.height() - 1 - int(std::floor(w.y)));
    }

    // What a red tile at this opacity shows over the blue background.
    static std::uint32_t Red_Over_Blue(std::uint8_t o) {
        std::uint32_t px = kBlue;
        raster::blend_span(&px, &kRed, 1, {o, o, o, o}, BlendFunc::normal());
        return px;
    }
};

TEST_F(GridNodeTest, AFullGridDrawsExactlyWhatThePlainNodeDraws) {
    // A translucent, tinted, scaled child under a squashed parent: every blend path counts.
    Sprite* soft = Sprite::create(solid(30, 20, premultiply(Color4B{40, 200, 90, 140})));
    soft->set_position(50, 40);
    soft->set_scale(1.7f, 1.3f);
    soft->set_color({255, 180, 60});
    soft->set_opacity(200);
    grid->add_child(soft);
    root->set_scale_y(0.8f);
    grid->set_position(3, 5);

    const Framebuffer plain = Draw();
    grid->set_grid(7, 9);
    const Framebuffer gridded = Draw();
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) ASSERT_EQ(gridded.at(x, y), plain.at(x, y)) << x << "," << y;
    grid->clear_grid();
    EXPECT_FALSE(grid->has_grid());
    const Framebuffer again = Draw();
    EXPECT_EQ(std::memcmp(again.data(), plain.data(), plain.size_bytes()), 0);
}

TEST_F(GridNodeTest, EachTileShowsWithItsOwnOpacityUnderAnyTransform) {
    struct Case {
        const char* what;
        float rotation, scale_y;
    };
    const Case cases[] = {{"upright", 0, 1}, {"squashed", 0, 0.8f}, {"turned", 30, 1}};
    for (const Case& k : cases) {
        root->set_scale(1, k.scale_y);
        grid->set_rotation(k.rotation);
        grid->set_anchor_point({0.5f, 0.5f});
        grid->set_scale(0.6f);
        grid->set_position(kW / 2.0f, kH / 2.0f);
        grid->set_grid(4, 3);
        // Every tile differs: opacity by column and row.
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c) grid->set_tile_opacity(c, r, std::uint8_t(20 * c + 80 * r));
        const Framebuffer fb = Draw();
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c)
                EXPECT_TRUE(near_pixel(At_Tile(fb, grid, c, r), Red_Over_Blue(std::uint8_t(20 * c + 80 * r))))
                    << k.what << " tile " << c << "," << r;
        // Outside the node's rectangle the background stays.
        EXPECT_EQ(fb.at(0, 0), kBlue) << k.what;
        EXPECT_EQ(fb.at(kW - 1, kH - 1), kBlue) << k.what;
    }
}

TEST_F(GridNodeTest, FadeOutUpTakesTheLowerRowsFirst) {
    constexpr int kCols = 4, kRows = 5;
    ActionPtr fade = tiles_fade_out_up(1.0f, kCols, kRows);
    fade->start(grid);
    ASSERT_TRUE(grid->has_grid());
    float left = 0;
    // Half-way: the bottom two rows are gone, the middle one is half shown, the top two whole.
    ASSERT_FALSE(fade->advance(0.5f, left));
    const std::uint8_t mid = fade_out_up_opacity(2, kRows, 0.5f);
    EXPECT_NEAR(mid, 128, 1);
    const std::uint8_t expected[kRows] = {0, 0, mid, 255, 255};
    Framebuffer fb = Draw();
    for (int r = 0; r < kRows; ++r) {
        EXPECT_EQ(fade_out_up_opacity(r, kRows, 0.5f), expected[r]) << "row " << r;
        for (int c = 0; c < kCols; ++c) {
            EXPECT_TRUE(near_pixel(At_Tile(fb, grid, c, r), Red_Over_Blue(expected[r]))) << "tile " << c << "," << r;
            EXPECT_EQ(grid->tile_opacity(c, r), expected[r]);
        }
    }
    // Every pixel of a tile shows alike: the cut runs along tile edges (20 pixels a row here).
    for (int y = 0; y < kH; ++y)
        EXPECT_EQ(fb.at(7, y), fb.at(kW - 8, y)) << "row of pixels " << y;
    EXPECT_EQ(fb.at(5, kH - 1 - 39), Red_Over_Blue(0));
    EXPECT_EQ(fb.at(5, kH - 1 - 40), fb.at(5, kH - 1 - 59));

    // The end: nothing of the node shows, and it stays so until the grid is switched off.
    ASSERT_TRUE(fade->advance(0.5f, left));
    EXPECT_TRUE(grid->all_hidden());
    fb = Draw();
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) ASSERT_EQ(fb.at(x, y), kBlue) << x << "," << y;
    ActionPtr off = grid_off();
    off->start(grid);
    ASSERT_TRUE(off->advance(0, left));
    EXPECT_FALSE(grid->has_grid());
    EXPECT_EQ(Draw().at(kW / 2, kH / 2), kRed);
}

TEST(FadeOutUpOpacity, EveryRowFadesOnceFromWholeToNothingAfterTheRowBelow) {
    for (int rows : {1, 5, 50}) {
        for (int r = 0; r < rows; ++r) {
            EXPECT_EQ(fade_out_up_opacity(r, rows, 0), 255) << rows << "/" << r;
            EXPECT_EQ(fade_out_up_opacity(r, rows, 1), 0) << rows << "/" << r;
            int last = 255;
            for (int step = 1; step <= 100; ++step) {
                const float t = float(step) / 100;
                const int o = fade_out_up_opacity(r, rows, t);
                ASSERT_LE(o, last) << "row " << r << " of " << rows << " brightens at t " << t;
                last = o;
                if (r > 0) {
                    ASSERT_GE(o, fade_out_up_opacity(r - 1, rows, t)) << "row " << r << " before the one below";
                }
            }
        }
    }
}

TEST_F(GridNodeTest, TheEffectRunsAsAnActionOfARunningScene) {
    Scene* scene = Scene::create();
    GridNode* g = GridNode::create();
    scene->add_child(g);
    director().run_with_scene(scene);
    g->run_action(seq(delay(0.5f), tiles_fade_out_up(1.0f, 50, 50)));
    for (int f = 0; f < 29; ++f) director().tick(1.0f / 60);
    EXPECT_FALSE(g->has_grid()) << "the grid comes on only when the effect starts";
    director().tick(1.0f / 60);
    ASSERT_TRUE(g->has_grid());
    EXPECT_EQ(g->columns(), 50);
    EXPECT_EQ(g->rows(), 50);
    EXPECT_EQ(g->content_size(), director().win_size());
    for (int f = 0; f < 30; ++f) director().tick(1.0f / 60);
    EXPECT_EQ(g->tile_opacity(0, 0), 0) << "the bottom row is gone half-way";
    EXPECT_EQ(g->tile_opacity(49, 49), 255) << "the top row still whole";
    for (int f = 0; f < 30; ++f) director().tick(1.0f / 60);
    EXPECT_EQ(g->running_action_count(), 0u);
    EXPECT_TRUE(g->all_hidden());
}

}  // namespace
}  // namespace render_test
