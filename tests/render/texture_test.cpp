// Textures from files, stand-ins for bad files, the cache's purge, sprites, labels, frames.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/fx/animate_frames.h"
#include "engine/render/image_io.h"
#include "engine/render/label.h"
#include "engine/render/manifest.h"
#include "engine/render/sprite.h"
#include "render_fixture.h"
#include "tests/support/own_dir.h"

using namespace engine;

namespace {

class TextureTest : public render_test::RenderTest {};

TEST_F(TextureTest, SpriteFromPackHasImageSizeAndCentredAnchor) {
    Sprite* s = Sprite::create("Test_Tile.png");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->content_size(), Size(64, 48));
    EXPECT_EQ(s->anchor_point(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(s->texture_name(), "Test_Tile.png");
    EXPECT_FALSE(s->texture()->is_stand_in());
    // Generated art is opaque inside a rect shape and premultiplied on load.
    EXPECT_EQ(pixel_a(s->texture()->image().at(2, 24)), 255u);
    EXPECT_TRUE(log_lines_with("image").empty());
}

TEST_F(TextureTest, EmptySpriteHasNoTextureAndNoSize) {
    Sprite* s = Sprite::create();
    EXPECT_EQ(s->texture(), nullptr);
    EXPECT_EQ(s->texture_name(), "");
    EXPECT_EQ(s->content_size(), Size(0, 0));
    // The size follows the texture: the same sprite goes from 0x0 to the image's 96x96 without a
    // separate size call.
    s->set_texture("Test_Round.png");
    EXPECT_EQ(s->content_size(), Size(96, 96));
}

// The name also serves as the search text for log lines; log_start is only a prefix, because the
// message for an unreadable image goes on with a detail in parentheses.
struct BadImageCase {
    const char* name;
    const char* log_start;
    Size size;  // the manifest's size for listed names, 64x64 otherwise
};

TEST_F(TextureTest, BadImagesLogOnceAndGiveAVisibleStandIn) {
    const BadImageCase cases[] = {
        {"No_Such_Image.png", "image not found: No_Such_Image.png", {64, 64}},
        {"Corrupt_Image.png", "image unreadable: Corrupt_Image.png (", {64, 64}},
    };
    for (const BadImageCase& c : cases) {
        trace().clear();
        Sprite* a = Sprite::create(c.name);
        Sprite* b = Sprite::create(c.name);
        ASSERT_NE(a, nullptr);
        ASSERT_TRUE(a->texture()->is_stand_in());
        EXPECT_EQ(a->content_size(), c.size) << c.name;
        EXPECT_EQ(a->texture(), b->texture()) << "cached, so logged once";
        auto lines = log_lines_with(c.name);
        // This has to be an ASSERT, because lines[0] is read next and an empty list would be
        // indexed out of range.
        ASSERT_EQ(lines.size(), 1u) << c.name;
        // rfind with position 0 can match only at the very start, so a result of 0 means the line
        // begins with log_start.
        EXPECT_EQ(lines[0].rfind(c.log_start, 0), 0u) << lines[0];
        // Magenta checker: the corner pixel is opaque magenta.
        EXPECT_EQ(a->texture()->image().at(0, 0), pack_rgba(255, 0, 255, 255));
    }
}

TEST_F(TextureTest, StandInTakesTheManifestSizeOfAListedName) {
    // Listed in the manifest, but hidden by an empty search path.
    resources().set_search_path({});
    Sprite* s = Sprite::create("Common_Indication.png");
    EXPECT_TRUE(s->texture()->is_stand_in());
    // The name's listed size wins over the 64x64 that the unlisted names above get.
    EXPECT_EQ(s->content_size(), Size(90, 110));
    EXPECT_EQ(log_lines_with("image not found: Common_Indication.png").size(), 1u);
}

TEST_F(TextureTest, UnusedTexturesGoWhenASceneIsReplaced) {
    // With a budget of zero no texture may stay once nothing uses it, so the purge does not depend
    // on image sizes.
    textures().set_unused_budget(0);
    Scene* first = Scene::create();
    first->add_child(Sprite::create("Test_Frame_1.png"));
    director().run_with_scene(first);
    director().tick(1.0f / 60);
    // Proves the texture was cached at first; otherwise its absence after the scene change would
    // prove nothing.
    EXPECT_TRUE(textures().contains("Test_Frame_1.png"));
    Scene* second = Scene::create();
    second->add_child(Sprite::create("Test_Frame_2.png"));
    director().replace_scene(second);
    for (int i = 0; i < 3; ++i) director().tick(1.0f / 60);
    EXPECT_FALSE(textures().contains("Test_Frame_1.png"));
    EXPECT_TRUE(textures().contains("Test_Frame_2.png"));
    textures().set_unused_budget(TextureCache::kDefaultUnusedBudget);
}

TEST_F(TextureTest, RecentlyUsedTexturesStayWithinTheBudget) {
    // Room for exactly one of the two 40x40 frames (6400 bytes each).
    textures().set_unused_budget(6400);
    {
        Scene* s = Scene::create();
        s->add_child(Sprite::create("Test_Frame_1.png"));
        // Created second, so this frame counts as the more recently used one. Once the empty scene
        // takes over, both are unused: 2 * 40 * 40 * 4 = 12800 bytes against 6400, so one must go.
        s->add_child(Sprite::create("Test_Frame_2.png"));
        director().run_with_scene(s);
        director().tick(1.0f / 60);
    }
    director().replace_scene(Scene::create());
    for (int i = 0; i < 3; ++i) director().tick(1.0f / 60);
    EXPECT_FALSE(textures().contains("Test_Frame_1.png")) << "the older one goes";
    EXPECT_TRUE(textures().contains("Test_Frame_2.png")) << "the most recent one is kept";
    textures().set_unused_budget(TextureCache::kDefaultUnusedBudget);
}

TEST_F(TextureTest, FrameAnimationStepsThroughTheFiles) {
    Scene* scene = Scene::create();
    Sprite* s = Sprite::create("Test_Frame_1.png");
    scene->add_child(s);
    director().run_with_scene(scene);
    s->run_action(animate_frames({"Test_Frame_1.png", "Test_Frame_2.png", "Test_Frame_3.png"}, 0.1f));
    std::vector<std::string> seen;
    // Three frames of 0.1 s take 0.3 s, or 18 ticks; the other 6 leave room for the action to
    // finish and be removed, which the last check needs.
    for (int i = 0; i < 24; ++i) {
        director().tick(1.0f / 60);
        // A name is stored only when it differs from the last one, so several ticks on one frame
        // give one entry, while a skipped frame or a jump back would change the list.
        if (seen.empty() || seen.back() != s->texture_name()) seen.push_back(s->texture_name());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"Test_Frame_1.png", "Test_Frame_2.png", "Test_Frame_3.png"}));
    EXPECT_EQ(s->running_action_count(), 0u);
}

TEST_F(TextureTest, PngRoundTripUnpremultiplies) {
    Framebuffer fb(3, 2);
    fb.at(0, 0) = premultiply(255, 0, 0, 255);
    // Half-transparent, so rounding shows: 200 * 128 / 255 is about 100, and dividing the alpha
    // out again gives about 199, not 200. Hence the tolerance of 1 in the comparison.
    fb.at(1, 0) = premultiply(0, 200, 100, 128);
    // Zero alpha leaves nothing to divide by when the colour is unpremultiplied; the pixel must
    // still come back as zero.
    fb.at(2, 1) = 0;
    const std::string path = (test_support::Own_Dir() / "roundtrip.png").string();
    ASSERT_TRUE(write_png(fb, path));
    Framebuffer back;
    ASSERT_TRUE(read_png(path, back));
    ASSERT_EQ(back.width(), 3);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_TRUE(render_test::near_pixel(back.at(x, y), fb.at(x, y), 1)) << x << "," << y;
}

TEST_F(TextureTest, LabelMeasuresAndDrawsItsText) {
    // The 2 is the scale from font pixels to content units, so 29 x 16 becomes 58 x 32.
    Label* l = Label::create("Hi\nthere", 2, {255, 0, 0});
    // Widest line "there": 5 glyphs * 6 - 1 = 29 font pixels; two lines: 9 + 7 = 16.
    EXPECT_EQ(l->content_size(), Size(58, 32));
    Framebuffer fb(80, 40, pack_rgba(0, 0, 0, 255));
    Renderer r(fb);
    l->set_position(40, 20);
    l->visit(r, Affine::identity(), 255);
    int red = 0, other = 0;
    for (int y = 0; y < fb.height(); ++y)
        for (int x = 0; x < fb.width(); ++x) {
            std::uint32_t p = fb.at(x, y);
            // Both comparisons are exact, so a blended edge pixel, such as a dark red, lands in
            // other and fails the test.
            if (p == pack_rgba(255, 0, 0, 255)) ++red;
            else if (p != pack_rgba(0, 0, 0, 255)) ++other;
        }
    EXPECT_GT(red, 100);
    EXPECT_EQ(other, 0) << "whole-pixel scale at whole-pixel position stays crisp";
}

TEST(Manifest, RowsParseWithOptionalColumnsAndReportBadOnes) {
    auto m = parse_manifest(
        "# comment\n"
        "A.png image 10 20 #ff000080 heart\n"
        "\n"
        "B.mp3 sound\n"
        "C.plist particle 0 0 #ffffff star texture=D.png count=5\n"
        "E.png image ten 20 #fff rect\n"
        "F.png picture 1 1\n"
        "G.mp3 sound sfx=click seconds=0.2\n");
    // The comment, the blank line and the two bad rows add no entries, and parsing goes on after
    // an error: the last row becomes entries[3].
    ASSERT_EQ(m.entries.size(), 4u);
    EXPECT_EQ(m.entries[0].width, 10);
    // The fourth hex pair is the alpha: 80 in hex is 128.
    EXPECT_EQ(m.entries[0].colour, (Color4B{255, 0, 0, 128}));
    EXPECT_EQ(m.entries[0].shape, "heart");
    EXPECT_EQ(m.entries[1].kind, "sound");
    EXPECT_EQ(m.entries[2].extra("texture"), "D.png");
    EXPECT_EQ(m.entries[2].extra("count"), "5");
    EXPECT_EQ(m.entries[3].extra("sfx"), "click") << "extras may follow the kind directly";
    EXPECT_EQ(m.entries[3].extra("seconds"), "0.2");
    ASSERT_EQ(m.errors.size(), 2u);
    EXPECT_EQ(m.errors[0].rfind("line 6:", 0), 0u);
    EXPECT_EQ(m.errors[1].rfind("line 7:", 0), 0u);
}

}  // namespace
