// The art set a frame size gets, images from it covering their 1x size, the 1x fallback, and
// canvases and labels as fine as the art.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/backend/headless/session.h"
#include "engine/render/canvas.h"
#include "engine/render/frame.h"
#include "engine/render/label.h"
#include "engine/render/sprite.h"
#include "render_fixture.h"

using namespace engine;

namespace {

// One row of the table below: a frame size in pixels and the art set it should get, 1 or 2.
struct ArtCase {
    Size frame;
    int art;
};

TEST(ArtScale, FollowsHowLargeTheDesignSpaceIsDrawn) {
    const Size design{768, 1024};
    // The larger of the two axis ratios decides. 960 / 768 is exactly 1.25 and stays at 1x, while
    // 962 / 768 is about 1.253 and gets 2x. 768 x 2048 has ratios 1 and 2, so it gets 2x. Four
    // times the design size still gets 2x, and an empty frame falls back to 1x.
    const ArtCase cases[] = {
        {{768, 1024}, 1},   {{384, 512}, 1},    {{960, 1280}, 1},   // up to 1.25 times: 1x
        {{962, 1282}, 2},   {{1536, 2048}, 2},  {{3072, 4096}, 2},  // beyond: 2x, the largest set
        {{1536, 1024}, 2},  {{768, 2048}, 2},                       // a stretched window: its larger axis
        {{0, 0}, 1},
    };
    for (const ArtCase& c : cases)
        EXPECT_EQ(art_scale_for(c.frame, design), c.art) << c.frame.width << "x" << c.frame.height;
}

class ArtSet : public render_test::RenderTest {
protected:
    // Sets the scale and a frame size that matches it, so the view stays consistent. Images,
    // canvases and labels made afterwards follow it; those made earlier keep the scale they were
    // created with.
    void use_art(int scale) {
        director().view().art_scale = scale;
        director().view().frame_size = director().view().design_size * float(scale);
    }
};

// The first sprite is made before the switch and the second after it. The 2x image is 128 x 96
// pixels, and divided by its scale of 2 it covers the same 64 x 48 points.
TEST_F(ArtSet, A2xImageCoversIts1xSize) {
    Sprite* one = Sprite::create("Test_Tile.png");
    use_art(2);
    Sprite* two = Sprite::create("Test_Tile.png");
    EXPECT_EQ(one->texture()->width(), 64);
    EXPECT_EQ(two->texture()->width(), 128) << "the 2x set's image";
    EXPECT_EQ(two->texture()->height(), 96);
    EXPECT_EQ(two->texture()->scale(), 2.0f);
    EXPECT_EQ(two->content_size(), one->content_size()) << "hit tests and layout see the 1x size";
    EXPECT_NE(one->texture(), two->texture()) << "each set keeps its own cache entry";
}

TEST_F(ArtSet, AnImageMissingFromThe2xSetComesFromThe1xSet) {
    const auto dir = std::filesystem::path(SAGA_TEST_OUT_DIR) / "art_scale" / "assets";
    // Creates the 2x folder together with its parents; the copy into @2x below needs it to exist.
    std::filesystem::create_directories(dir / Resources::scaled_dir(2));
    std::filesystem::copy_file(std::string(SAGA_PACK_DIR) + "/Test_Round.png", dir / "Only_1x.png",
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::copy_file(std::string(SAGA_PACK_DIR) + "/@2x/Test_Round.png", dir / "@2x" / "Both.png",
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::copy_file(std::string(SAGA_PACK_DIR) + "/Test_Round.png", dir / "Both.png",
                               std::filesystem::copy_options::overwrite_existing);
    // The test's own directory is searched before the pack, so its files win where both have the
    // name.
    resources().set_search_path({dir.string(), SAGA_PACK_DIR});
    use_art(2);
    const auto only = resources().find_image("Only_1x.png", 2);
    ASSERT_TRUE(only);
    EXPECT_EQ(only->scale, 1);
    Sprite* s = Sprite::create("Only_1x.png");
    EXPECT_EQ(s->texture()->scale(), 1.0f);
    // With scale 1 the 96 pixels count as 96 points. Taking the requested 2 instead would halve
    // the sprite.
    EXPECT_EQ(s->content_size(), Size(96, 96));
    // A search directory's own 1x file comes before a later directory's 2x one.
    const auto tile = resources().find_image("Test_Tile.png", 2);
    ASSERT_TRUE(tile);
    // This test puts no such tile in the first directory, so the search goes on to the pack and
    // finds its 2x image.
    EXPECT_EQ(tile->scale, 2);
    EXPECT_EQ(resources().find_image("Both.png", 2)->scale, 2);
    EXPECT_EQ(resources().find_image("Both.png", 1)->scale, 1);
    // Seen from the @2x folder this name would lead to the 1x file, which exists, yet nothing may
    // be found for a name that climbs out of its directory.
    EXPECT_FALSE(resources().find_image("../Both.png", 2));
}

TEST_F(ArtSet, CanvasesAndLabelsAreAsFineAsTheArt) {
    use_art(2);
    Canvas* c = Canvas::create_window_sized();
    EXPECT_EQ(c->framebuffer().width(), 1536);
    EXPECT_EQ(c->framebuffer().height(), 2048);
    EXPECT_EQ(c->content_size(), Size(768, 1024));
    // A stamp lands where it would at 1x: its pixels are at twice the point.
    Sprite* brush = Sprite::create("Test_Tile.png");  // 64 x 48 points
    c->begin();
    c->stamp(brush, {100, 100}, BlendFunc::normal());
    c->end();
    const Framebuffer& fb = c->framebuffer();
    // Canvas points count up from the bottom and framebuffer rows down from the top, two pixels to
    // a point: y 100 is row 2048 - 200 = 1848.
    const int row_of = [&](float y) { return int(fb.height() - 2 * y); }(100);
    EXPECT_NE(pixel_a(fb.at(200, row_of)), 0u) << "the stamp's centre";
    // The brush is 64 points wide and centred on x 100, so its left edge is at 68. Point 69 is
    // pixel 138, inside; point 67 is pixel 134, outside.
    EXPECT_NE(pixel_a(fb.at(2 * (100 - 31), row_of)), 0u) << "inside its left edge";
    EXPECT_EQ(pixel_a(fb.at(2 * (100 - 33), row_of)), 0u) << "outside its left edge";
    Label* l = Label::create("Hi", 2);
    use_art(1);
    Label* l1 = Label::create("Hi", 2);
    EXPECT_EQ(l->content_size(), l1->content_size());
}

TEST(ArtSetSession, TheScaleOptionSetsTheFrameAndItsArt) {
    // The smallest application that boots: one empty scene, enough for a frame to be rendered.
    struct Still : Application {
        bool did_finish_launching() override {
            director().run_with_scene(Scene::create());
            return true;
        }
    };
    for (const double scale : {0.0, 1.0, 1.5, 2.0}) {
        RunOptions o;
        o.headless = true;
        o.seconds = 0;
        o.scale = scale;
        o.store = std::string(SAGA_TEST_OUT_DIR) + "/art_scale/store.txt";
        Session s(o, [] { return std::make_unique<Still>(); });
        ASSERT_EQ(s.boot(), 0);
        // Scale 0 means none was asked for and gives the plain 768 x 1024 frame. A scale of 1.5
        // gives 1152 x 1536, which is past 1.25 and so takes the 2x art.
        const PixelSize want = scale > 0 ? PixelSize{int(768 * scale), int(1024 * scale)} : PixelSize{768, 1024};
        EXPECT_EQ(frame_pixels(), want) << scale;
        EXPECT_EQ(director().view().art_scale, scale > 1.25 ? 2 : 1) << scale;
        Framebuffer fb;
        render_frame(fb);
        EXPECT_EQ(fb.width(), want.w);
        EXPECT_EQ(fb.height(), want.h);
        s.finish();
        // The director and its view are global, so each session's state is cleared before the next
        // scale boots.
        reset_engine_state();
    }
}

}  // namespace
