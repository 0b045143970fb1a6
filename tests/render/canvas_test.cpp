// Render-to-texture canvases: capturing nodes at their world transforms, erasing stamps,
// drawing the canvas back as a node.
#include <gtest/gtest.h>

#include "engine/render/canvas.h"
#include "engine/render/sprite.h"
#include "render_fixture.h"

using namespace engine;
using render_test::at_yup;
using render_test::near_pixel;
using render_test::solid;

namespace {

const std::uint32_t kRed = pack_rgba(255, 0, 0, 255), kBlack = pack_rgba(0, 0, 0, 255);

class CanvasTest : public render_test::RenderTest {};

// Counts exact matches only; a pixel that is off by one in any channel is left out.
int count(const Framebuffer& fb, std::uint32_t px) {
    int n = 0;
    for (int y = 0; y < fb.height(); ++y)
        for (int x = 0; x < fb.width(); ++x) n += fb.at(x, y) == px;
    return n;
}

TEST_F(CanvasTest, CaptureOfASquashedLayerDrawsBackUnsquashed) {
    // The layer has no parent to keep it alive, so the RefPtr holds it. The face is kept by the
    // layer once added.
    RefPtr<Node> layer(Node::create());
    layer->set_content_size({16, 16});
    layer->set_anchor_point({0.5f, 0.5f});
    layer->set_position(8, 8);
    // The squash works about the layer's centre at y 8, so the face's rows 6 to 9 shrink to rows 7
    // and 8: 4 x 2 = 8 pixels.
    layer->set_scale(1, 0.5f);
    Sprite* face = Sprite::create(solid(4, 4, kRed));
    face->set_position(8, 8);
    layer->add_child(face);

    // As drawn in the scene the face is squashed to 4x2.
    Framebuffer direct(16, 16, kBlack);
    {
        Renderer r(direct);
        layer->visit(r, Affine::identity(), 255);
    }
    EXPECT_EQ(count(direct, kRed), 8);

    RefPtr<Canvas> canvas(Canvas::create(16, 16));
    // The capture uses world transforms, so the parent's squash would be drawn into the canvas. It
    // is lifted for the capture and put back afterwards; otherwise only 8 red pixels would be
    // stored.
    layer->set_scale_y(1);
    canvas->begin_with_clear();
    canvas->draw_node(face);
    canvas->end();
    layer->set_scale_y(0.5f);
    EXPECT_EQ(count(canvas->framebuffer(), kRed), 16);
    EXPECT_EQ(at_yup(canvas->framebuffer(), 6, 6), kRed);
    // Just outside the face the canvas is still fully transparent, not black.
    EXPECT_EQ(at_yup(canvas->framebuffer(), 5, 5), 0u);

    // Shown unscaled, the canvas gives the 4x4 face back where it was captured.
    Framebuffer shown(16, 16, kBlack);
    Renderer r(shown);
    // Placed at (8, 8), the 16 x 16 canvas covers the framebuffer exactly, so its pixels land
    // where they were captured.
    canvas->set_position(8, 8);
    canvas->visit(r, Affine::identity(), 255);
    EXPECT_EQ(count(shown, kRed), 16);
    for (int y = 6; y < 10; ++y)
        for (int x = 6; x < 10; ++x) EXPECT_EQ(at_yup(shown, x, y), kRed) << x << "," << y;
}

TEST_F(CanvasTest, BeginKeepsContentsAndBeginWithClearEmptiesThem) {
    RefPtr<Canvas> canvas(Canvas::create(8, 8));
    Sprite* dot = Sprite::create(solid(2, 2, kRed));
    canvas->begin_with_clear();
    canvas->stamp(dot, {2, 2}, BlendFunc::normal());
    canvas->end();
    canvas->begin();
    canvas->stamp(dot, {6, 6}, BlendFunc::normal());
    canvas->end();
    // Two separate 2 x 2 stamps make 8 pixels. If begin() emptied the canvas, only the second
    // stamp's 4 would be left.
    EXPECT_EQ(count(canvas->framebuffer(), kRed), 8);
    canvas->begin_with_clear({0, 0, 255, 255});
    canvas->end();
    EXPECT_EQ(count(canvas->framebuffer(), pack_rgba(0, 0, 255, 255)), 64);
    canvas->clear();
    EXPECT_EQ(count(canvas->framebuffer(), 0), 64);
    // The stamped sprite keeps its own position and blend.
    EXPECT_EQ(dot->position(), Vec2(0, 0));
    EXPECT_EQ(dot->blend_func(), BlendFunc::normal());
}

TEST_F(CanvasTest, EraseStampsClearAlongTheStroke) {
    RefPtr<Canvas> canvas(Canvas::create(40, 20));
    canvas->begin_with_clear({255, 255, 255, 255});
    Sprite* brush = Sprite::create(solid(4, 4, pack_rgba(255, 255, 255, 255)));
    // One stamp per point of travel from (5, 10) to (35, 10).
    for (int x = 5; x <= 35; ++x) canvas->stamp(brush, {float(x), 10}, BlendFunc::erase());
    canvas->end();
    const Framebuffer& fb = canvas->framebuffer();
    for (int x = 3; x < 37; ++x) {
        EXPECT_EQ(at_yup(fb, x, 9), 0u) << x;
        EXPECT_EQ(at_yup(fb, x, 10), 0u) << x;
    }
    // Row 13 and columns 1 and 38 lie outside the stroke and must keep their white.
    EXPECT_EQ(at_yup(fb, 20, 13), pack_rgba(255, 255, 255, 255));
    EXPECT_EQ(at_yup(fb, 1, 10), pack_rgba(255, 255, 255, 255));
    EXPECT_EQ(at_yup(fb, 38, 10), pack_rgba(255, 255, 255, 255));
}

TEST_F(CanvasTest, CanvasDrawsPremultipliedContentsOverTheScene) {
    RefPtr<Canvas> canvas(Canvas::create(4, 4));
    // Premultiplied, this is stored as (128, 0, 0, 128). Over blue it adds 128 red and leaves 255
    // x 127 / 255 = 127 blue. Multiplying by alpha a second time would give a red of only about
    // 64.
    canvas->begin_with_clear({255, 0, 0, 128});  // half-transparent red
    canvas->end();
    Framebuffer screen(4, 4, pack_rgba(0, 0, 255, 255));
    Renderer r(screen);
    canvas->set_position(2, 2);
    canvas->visit(r, Affine::identity(), 255);
    EXPECT_TRUE(near_pixel(screen.at(1, 1), pack_rgba(128, 0, 127, 255)));
}

TEST_F(CanvasTest, WindowSizedCanvasMatchesTheDesignSize) {
    RefPtr<Canvas> canvas(Canvas::create_window_sized());
    // Both the node's size and its pixel buffer are checked, as one canvas pixel has to match one
    // design unit.
    EXPECT_EQ(canvas->content_size(), Size(768, 1024));
    EXPECT_EQ(canvas->framebuffer().width(), 768);
    EXPECT_EQ(canvas->framebuffer().height(), 1024);
}

}  // namespace
