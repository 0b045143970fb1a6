// The face canvas as the removal scene uses it: two characters captured in one batch, a new
// look recaptured over a half-erased old one, and the brush telling where its last stamp fell.
#include <gtest/gtest.h>

#include <memory>

#include "common/Face_Canvas.h"
#include "engine/backend/headless/harness.h"
#include "engine/core/director.h"
#include "engine/render/canvas.h"
#include "engine/render/frame.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"

namespace {

using namespace engine;

constexpr Color4B kPlain{200, 150, 100, 255};
constexpr Color4B kHaldi{240, 180, 0, 255};
constexpr float kSquash = 0.8f;

Sprite* Solid(Color4B c, Vec2 at) {
    Sprite* s = Sprite::create(std::make_shared<Texture>("solid", Framebuffer(200, 300, premultiply(c))));
    s->set_position(at);
    return s;
}

class Recapture_Test : public ::testing::Test {
protected:
    void SetUp() override {
        Scene* scene = Scene::create();
        layer = Layer::create();
        scene->add_child(layer);
        director().run_with_scene(scene);
        h.tick();
        // Each character is a pair on one spot, x 200 and 550, with haldi above plain, so the
        // plain colour on screen can only come from the canvas over both.
        for (int i = 0; i < 2; ++i) {
            plain[i] = Solid(kPlain, {200.0f + 350 * i, 450});
            haldi[i] = Solid(kHaldi, {200.0f + 350 * i, 450});
            layer->add_child(plain[i], 0);
            layer->add_child(haldi[i], 1);
        }
        face = Face_Canvas::Create(layer, 2, "LMV_Dummy.png", 3.0f);
        // Set before the capture, so the canvas has to cope with a layer that is already scaled.
        layer->set_scale_y(kSquash);
        face.Capture({plain[0], plain[1]});
    }
    // Renders a fresh frame and reads one pixel. Rows count from the top, so design y 450 is
    // squashed to 462.4 and then flipped to row 561.
    Color4B At(Vec2 design) {
        render_frame(frame);
        return frame.pixel(int(design.x), int(1024 - (512 + kSquash * (design.y - 512))));
    }
    // The same squash without the flip, as y still grows upwards here: 450 becomes 462.4.
    static Vec2 Window(Vec2 design) { return {design.x, 512 + kSquash * (design.y - 512)}; }

    Harness h;
    Layer* layer = nullptr;
    Sprite* plain[2] = {};
    Sprite* haldi[2] = {};
    Face_Canvas face;
    Framebuffer frame;
};

TEST_F(Recapture_Test, BothCharactersAreCapturedInOneBatch) {
    EXPECT_EQ(At({200, 450}), kPlain);
    EXPECT_EQ(At({550, 450}), kPlain);
    EXPECT_EQ(At({375, 450}).a, 255) << "between them the layer shows, not the canvas";
    EXPECT_FLOAT_EQ(layer->scale_y(), kSquash);
}

TEST_F(Recapture_Test, ARecaptureReplacesAHalfErasedCaptureEverywhere) {
    // Crosses the first character only, so the one recapture below meets both an erased area and
    // an untouched old capture.
    face.Erase_Line(Window({150, 450}), Window({250, 450}));
    ASSERT_EQ(At({200, 450}), kHaldi);
    ASSERT_EQ(At({550, 450}), kPlain);
    face.Recapture({haldi[0], haldi[1]});
    // With these hidden, haldi on screen can only come from the canvas, and an erased spot falls
    // through to the plain sprites.
    for (Sprite* s : haldi) s->set_visible(false);
    EXPECT_EQ(At({200, 450}), kHaldi) << "the erased hole holds the new look";
    EXPECT_EQ(At({550, 450}), kHaldi) << "the old capture is gone";
    face.Erase_Line(Window({500, 450}), Window({600, 450}));
    EXPECT_EQ(At({550, 450}), kPlain) << "washing shows the plain look beneath";
}

TEST_F(Recapture_Test, TheBrushReportsItsLastStampNearThePreviousPoint) {
    // The current point comes first and the previous one second, so the last stamp lands near x
    // 200, not 300.
    const auto last = face.Erase_Line(Window({300, 450}), Window({200, 450}));
    ASSERT_TRUE(last.has_value());
    // Stamps run from the current point back towards the previous one, one per point.
    EXPECT_NEAR(last->x, 201.0f, 1.5f);
    EXPECT_NEAR(last->y, 450.0f, 0.5f) << "in the layer's own (unsquashed) space";
    // Half a point is shorter than the spacing of the stamps, so none falls and the result is
    // empty.
    EXPECT_FALSE(face.Erase_Line(Window({300, 450}), Window({300.5f, 450})).has_value());
}

}  // namespace
