// The face canvas over a treatment layer, in a squashed layer as every screen has: the brush
// clears the capture along the finger's path only, and clearing shows the whole layer.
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

constexpr Color4B kFace{200, 150, 100, 255};
constexpr Color4B kTreatment{40, 200, 60, 255};
constexpr float kSquash = 0.8f;

Sprite* Solid(Color4B c, int w, int h) {
    return Sprite::create(std::make_shared<Texture>("solid", Framebuffer(w, h, premultiply(c))));
}

class Face_Canvas_Test : public ::testing::Test {
protected:
    void SetUp() override {
        Scene* scene = Scene::create();
        layer = Layer::create();
        scene->add_child(layer);
        director().run_with_scene(scene);
        h.tick();
        Sprite* treatment = Solid(kTreatment, 400, 400);
        treatment->set_position({384, 450});
        layer->add_child(treatment, 1);
        face = Solid(kFace, 400, 400);
        face->set_position({384, 450});
        layer->add_child(face, 0);
        canvas = Face_Canvas::Create(layer, 2, "LMV_Dummy.png", 1.6f);
        layer->set_scale_y(kSquash);
        canvas.Capture(face);
    }

    // A screen pixel at a layer (design) point, seen through the squash.
    Color4B At(Vec2 design) {
        render_frame(frame);
        const float screen_y = 512 + kSquash * (design.y - 512);
        return frame.pixel(int(design.x), int(1024 - screen_y));
    }
    // A window point for a layer point, as a touch would report it.
    static Vec2 Window(Vec2 design) { return {design.x, 512 + kSquash * (design.y - 512)}; }

    Harness h;
    Layer* layer = nullptr;
    Sprite* face = nullptr;
    Face_Canvas canvas;
    Framebuffer frame;
};

TEST_F(Face_Canvas_Test, CaptureCoversTheTreatmentWithTheFace) {
    EXPECT_EQ(At({384, 450}), kFace);
    EXPECT_EQ(At({250, 300}), kFace);
}

TEST_F(Face_Canvas_Test, BrushShowsTheTreatmentAlongThePathAndNowhereElse) {
    canvas.Erase_Line(Window({250, 450}), Window({500, 450}));
    render_frame(frame);
    for (float x : {260.f, 300.f, 384.f, 450.f, 490.f}) EXPECT_EQ(At({x, 450}), kTreatment) << "x " << x;
    // The brush is 64 points across: beyond it, and past the ends, the face stays.
    for (Vec2 p : {Vec2{384, 500}, Vec2{384, 400}, Vec2{210, 450}, Vec2{540, 450}, Vec2{300, 300}})
        EXPECT_EQ(At(p), kFace) << p.x << "," << p.y;
}

TEST_F(Face_Canvas_Test, ShortMovesStampNothing) {
    canvas.Erase_Line(Window({384, 450}), Window({385, 450}));
    EXPECT_EQ(At({384, 450}), kFace);
    canvas.Erase_Line(Window({384, 450}), Window({386, 450}));
    EXPECT_EQ(At({384, 450}), kTreatment);
}

TEST_F(Face_Canvas_Test, AStrayTouchFarOutsideStampsABoundedLine) {
    // Ten million points of travel would be ten million stamps; the brush spaces them out.
    canvas.Erase_Line(Window({384, 450}), Window({384, -1.0e7f}));
    EXPECT_EQ(At({384, 450}), kTreatment) << "the line still starts under the finger";
    EXPECT_EQ(At({250, 300}), kFace);
}

TEST_F(Face_Canvas_Test, ClearShowsTheWholeLayerAndCaptureCoversItAgain) {
    canvas.Clear();
    for (Vec2 p : {Vec2{384, 450}, Vec2{200, 270}, Vec2{570, 630}}) EXPECT_EQ(At(p), kTreatment);
    canvas.Capture(face);
    EXPECT_EQ(At({384, 450}), kFace);
    EXPECT_FLOAT_EQ(layer->scale_y(), kSquash);
}

TEST_F(Face_Canvas_Test, ParkedCanvasLeavesTheTreatmentInView) {
    canvas.Park();
    EXPECT_EQ(At({384, 450}), kTreatment);
    canvas.Centre();
    EXPECT_EQ(At({384, 450}), kFace);
}

}  // namespace
