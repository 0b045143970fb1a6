// Which changes count and where the frame is damaged: a change that cannot alter a pixel marks
// nothing, a change that can adds where the node was and where it is now.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/director.h"
#include "engine/core/redraw.h"
#include "engine/render/damage.h"
#include "engine/render/frame.h"
#include "engine/render/sprite.h"
#include "render_fixture.h"

using namespace engine;

namespace {

// A scene with one opaque sprite and a tracker that remembers what it saw at the last collect.
// Each test changes nodes, collects, and reads the rectangles that came out. A collect uses up the
// changes before it, so the order of changes and collects decides what a check sees.
struct DamageTest : render_test::RenderTest {
    Scene* scene = nullptr;
    Sprite* sprite = nullptr;  // 64 x 64 at (100, 100), y up
    DamageTracker tracker;

    void SetUp() override {
        RenderTest::SetUp();
        scene = Scene::create();
        sprite = solid(64, 64, {200, 40, 40, 255});
        sprite->set_position(100, 100);
        scene->add_child(sprite);
        director().run_with_scene(scene);
        // The first collect takes the whole frame as its starting point; without it the sprite's
        // own arrival would count as damage in the tests.
        collect(true);
    }
    // Builds the texture in memory, so size, colour and alpha are exactly those asked for and no
    // image file is needed.
    static Sprite* solid(int w, int h, Color4B c) {
        Framebuffer fb(w, h);
        fb.clear(c);
        return Sprite::create(std::make_shared<Texture>("solid", std::move(fb)));
    }
    void collect(bool whole = false) { tracker.collect(scene, Affine::identity(), 768, 1024, whole); }
    // The one damaged rectangle of the next frame.
    PixelRect damage() {
        // Collects by itself, so a test must not call collect between the change and this. The
        // expectation does not stop the test, hence the empty rectangle when there is none to
        // return.
        collect();
        EXPECT_EQ(tracker.rects().size(), 1u);
        return tracker.rects().empty() ? PixelRect{} : tracker.rects()[0];
    }
};

// Framebuffer rows count down from the top: y up 100 +- 32 is rows 1024 - 132 .. 1024 - 68.
TEST_F(DamageTest, AMoveDamagesWhereTheNodeWasAndWhereItIsAndAStillFrameNothing) {
    collect();
    EXPECT_TRUE(tracker.rects().empty());
    sprite->set_position(110, 100);
    // The sprite covered columns 68 to 132 and now covers 78 to 142, so one rectangle has to span
    // 68 to 142. Each side may be up to 2 pixels larger, but never smaller, as that would leave
    // old pixels standing.
    const PixelRect r = damage();
    EXPECT_LE(r.x0, 68);
    EXPECT_GE(r.x1, 142);
    EXPECT_GE(r.x0, 66);
    EXPECT_LE(r.x1, 144);
    EXPECT_LE(r.y0, 892);
    EXPECT_GE(r.y1, 956);
    EXPECT_GE(r.y0, 890);
    EXPECT_LE(r.y1, 958);
    // The move was used up by the collect before, so the same scene now yields nothing.
    collect();
    EXPECT_TRUE(tracker.rects().empty());

    // Far-apart changes stay apart; a removed node damages where it was.
    Sprite* other = solid(10, 10, {0, 0, 255, 255});
    other->set_position(700, 900);
    scene->add_child(other);
    sprite->set_color({10, 10, 10});
    collect();
    // The recoloured sprite near (100, 100) and the new one near (700, 900) must not be joined,
    // since one rectangle around both would redraw most of the window between them.
    ASSERT_EQ(tracker.rects().size(), 2u);
    other->remove_from_parent();
    // The node has left the tree, so its place can only come from what the tracker remembered:
    // columns 695 to 705, with up to 3 pixels to spare on each side.
    const PixelRect gone = damage();
    EXPECT_GE(gone.x0, 692);
    EXPECT_LE(gone.x1, 708);
}

// Sets up several ways of being unseen: hidden, under a hidden parent, fully clear, outside the
// window, and under a clear parent that passes its opacity on. Changes to these must neither raise
// the redraw count nor damage the frame.
TEST_F(DamageTest, ChangesThatCannotShowMarkNothingAndShowingANodeMarksOnce) {
    Node* hidden_parent = Node::create();
    hidden_parent->set_visible(false);
    Sprite* under_hidden = solid(8, 8, {1, 2, 3, 255});
    hidden_parent->add_child(under_hidden);
    scene->add_child(hidden_parent);
    Sprite* clear = solid(8, 8, {1, 2, 3, 255});
    clear->set_opacity(0);
    scene->add_child(clear);
    Sprite* far = solid(8, 8, {1, 2, 3, 255});
    far->set_position(-500, -500);
    scene->add_child(far);
    Node* faded = Node::create();
    // Without the cascade the parent's opacity of 0 would not reach the child, and the child would
    // show.
    faded->set_cascade_opacity(true);
    faded->set_opacity(0);
    Sprite* under_faded = solid(8, 8, {1, 2, 3, 255});
    faded->add_child(under_faded);
    scene->add_child(faded);
    sprite->set_visible(false);
    // Absorbs the damage of the setup, including the sprite's disappearance, so that the loops
    // start from a still frame.
    collect();

    // The changes run in this order and stay in force, so the second list starts from the state
    // they leave behind.
    const std::pair<const char*, std::function<void()>> silent[] = {
        {"invisible: moved", [&] { sprite->set_position(300, 300); }},
        {"invisible: pulsed", [&] { sprite->set_scale(1.3f); }},
        {"under an invisible parent", [&] { under_hidden->set_rotation(30); }},
        {"under an invisible parent: shown itself", [&] { under_hidden->set_visible(false); }},
        {"transparent: moved", [&] { clear->set_position(40, 40); }},
        {"transparent: tinted", [&] { clear->set_color({9, 9, 9}); }},
        {"off the window: moved", [&] { far->set_position(-400, -450); }},
        {"off the window: faded", [&] { far->set_opacity(20); }},
        {"under a cascaded clear parent", [&] { under_faded->set_position(5, 5); }},
        {"child added to an invisible parent", [&] { hidden_parent->add_child(solid(4, 4, {1, 1, 1, 255})); }},
    };
    for (const auto& [what, change] : silent) {
        const std::uint64_t before = redraw_count();
        change();
        EXPECT_EQ(redraw_count(), before) << what;
        collect();
        EXPECT_TRUE(tracker.rects().empty()) << what;
    }

    // When the parent is shown, what appears is the 4 x 4 child added by the last silent change,
    // because the other child was hidden itself along the way. The sprite comes back at (300,
    // 300), scaled by 1.3.
    const std::pair<const char*, std::function<void()>> shown[] = {
        {"shown", [&] { sprite->set_visible(true); }},
        {"made opaque", [&] { clear->set_opacity(255); }},
        {"moved into the window", [&] { far->set_position(20, 20); }},
        {"parent shown", [&] { hidden_parent->set_visible(true); }},
    };
    for (const auto& [what, change] : shown) {
        const std::uint64_t before = redraw_count();
        change();
        // Exactly one mark is expected for each change, also where showing a parent brings in its
        // children.
        EXPECT_EQ(redraw_count(), before + 1) << what;
        collect();
        EXPECT_FALSE(tracker.rects().empty()) << what;
    }
    // Leaving the window still marks: its old pixels go.
    const std::uint64_t before = redraw_count();
    // The node was moved to (20, 20) above and is on screen, unlike in the silent moves, so this
    // step takes visible pixels away.
    far->set_position(-400, -400);
    EXPECT_EQ(redraw_count(), before + 1);
}

TEST_F(DamageTest, AnOpaqueFullWindowPictureCoversTheFrameAndATranslucentOneDoesNot) {
    Sprite* back = solid(768, 1024, {30, 60, 90, 255});
    // Anchored at its bottom-left corner and left at the origin, the picture fills the window
    // exactly; the default centre anchor would leave most of it outside.
    back->set_anchor_point({0, 0});
    scene->add_child(back, -1);
    collect(true);
    EXPECT_TRUE(covered({0, 0, 768, 1024}, tracker.covers()));
    // The same answer has to come straight from the scene, without a tracker.
    EXPECT_TRUE(covered({0, 0, 768, 1024}, opaque_covers(scene, Affine::identity(), 768, 1024)));
    // One step below full opacity already lets what lies behind show through, so the picture no
    // longer covers anything.
    back->set_opacity(254);
    collect(true);
    EXPECT_FALSE(covered({0, 0, 768, 1024}, tracker.covers()));
    back->set_opacity(255);
    back->set_rotation(1);
    collect(true);
    // The picture is fully opaque again here, so it is the turn of one degree alone that keeps
    // this corner from counting as covered.
    EXPECT_FALSE(covered({10, 10, 20, 20}, tracker.covers()));
    // Here the node's opacity is full and the translucency lies in the texture's own pixels, which
    // has to rule out a cover just the same.
    Sprite* glass = solid(768, 1024, {30, 60, 90, 128});
    glass->set_anchor_point({0, 0});
    scene->add_child(glass, -2);
    collect(true);
    EXPECT_FALSE(covered({0, 0, 768, 1024}, tracker.covers()));
}

// A frame drawn in parts under limits equals the frame drawn whole, even for quads whose rows
// start sampling left of the limit (scaled, turned, fractional positions).
TEST_F(DamageTest, PartsDrawnUnderLimitsEqualTheWholeFrame) {
    Framebuffer art(37, 23);
    // Every column and row gets its own colour, so sampling one texel off changes the result. The
    // largest values, 36 * 7 = 252 and 22 * 11 = 242, still fit in a byte.
    for (int y = 0; y < 23; ++y)
        for (int x = 0; x < 37; ++x) art.at(x, y) = pack_rgba(std::uint8_t(x * 7), std::uint8_t(y * 11), 90, 255);
    auto tex = std::make_shared<Texture>("ramp", std::move(art));
    const struct {
        float x, y, sx, sy, rot;
    } placements[] = {{300.3f, 500.7f, 1, 1, 0}, {200.5f, 300.25f, 2.7f, 1.9f, 0}, {400, 700, 3.1f, 2.2f, 17},
                      {600.2f, 200.9f, 1.00004f, 1, 0}};
    for (const auto& p : placements) {
        Sprite* s = Sprite::create(tex);
        s->set_position(p.x, p.y);
        s->set_scale(p.sx, p.sy);
        s->set_rotation(p.rot);
        scene->add_child(s);
    }
    Framebuffer whole, parts;
    render_frame(whole);
    // Magenta appears nowhere in the scene, so a pixel that no part draws keeps it and fails the
    // comparison.
    parts.resize(768, 1024, pack_rgba(255, 0, 255, 255));
    std::vector<PixelRect> rects;
    // The steps do not divide the window, so the last column is cut to 712 to 768 and the last row
    // to 970 to 1024. The 9 x 11 parts meet without gaps or overlaps, and their edges run through
    // the sprites.
    for (int y = 0; y < 1024; y += 97)
        for (int x = 0; x < 768; x += 89) rects.push_back({x, y, std::min(x + 89, 768), std::min(y + 97, 1024)});
    render_frame_parts(parts, rects, {});
    for (int y = 0; y < 1024; ++y)
        for (int x = 0; x < 768; ++x) ASSERT_EQ(parts.at(x, y), whole.at(x, y)) << x << ", " << y;
}

}  // namespace
