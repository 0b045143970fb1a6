#include "common/Face_Canvas.h"

#include "common/Scene_Sprites.h"

#include <cmath>

#include "engine/core/director.h"
#include "engine/render/canvas.h"
#include "engine/render/sprite.h"

using namespace engine;

namespace {
constexpr Vec2 kParked{100000000.0f, 100000000.0f};


// The brush drawn once at its size: an unscaled stamp is a straight copy of its texels, where
// a scaled one resamples the image at every point of travel.
Sprite* Sized_Brush(const char* image, float scale) {
    Sprite* source = Sprite::create(image);
    if (scale == 1.0f) return source;
    const Size s = source->content_size();
    const int w = std::max(1, int(std::ceil(s.width * scale))), h = std::max(1, int(std::ceil(s.height * scale)));
    engine::Canvas* sized = engine::Canvas::create(w, h);
    source->set_scale(scale);
    source->set_position(float(w) / 2, float(h) / 2);
    sized->begin_with_clear();
    sized->draw_node(source);
    sized->end();
    return Sprite::create(sized->texture());
}
}  // namespace

Face_Canvas Face_Canvas::Create(Node* layer, int z, const char* brush_image, float brush_scale) {
    Face_Canvas f;
    f.layer_ = layer;
    f.canvas_ = engine::Canvas::create_window_sized();
    f.canvas_->set_position(Window_Centre());
    layer->add_child(f.canvas_, z);
    // Kept by the canvas, never drawn by the tree: only stamped.
    f.brush_ = Sized_Brush(brush_image, brush_scale);
    f.brush_->set_visible(false);
    f.canvas_->add_child(f.brush_);
    return f;
}

void Face_Canvas::Capture(Node* node) { Capture({node}); }

void Face_Canvas::Capture(std::initializer_list<Node*> nodes) {
    const float sx = layer_->scale_x(), sy = layer_->scale_y();
    layer_->set_scale(1.0f);
    canvas_->begin();
    for (Node* n : nodes) canvas_->draw_node(n);
    canvas_->end();
    layer_->set_scale(sx, sy);
}

void Face_Canvas::Recapture(std::initializer_list<Node*> nodes) {
    canvas_->clear();
    Capture(nodes);
}

std::optional<Vec2> Face_Canvas::Erase_Line(Vec2 location, Vec2 previous, Vec2 offset) {
    const float distance = location.distance(previous);
    // A point at infinity (or NaN) from a broken touch has no line to erase along.
    if (!(distance > 1.0f) || !std::isfinite(distance)) return std::nullopt;
    // The canvas is drawn squashed with its layer, so finger points go through its own space.
    const Vec2 from = canvas_->convert_to_node_space(location) + offset;
    const Vec2 to = canvas_->convert_to_node_space(previous) + offset;
    // One stamp per point of travel; a move longer than any on-screen line (a stray touch far
    // outside the window) is spaced out instead of stamping without bound.
    const float step = std::max(1.0f, distance / kMaxStampsPerMove);
    const int stamps = static_cast<int>(std::floor(distance / step));
    brush_->set_visible(true);
    canvas_->begin();
    Vec2 last = from;
    for (int i = 0; i < stamps; ++i) {
        const float t = float(i) * step / distance;
        last = from + (to - from) * t;
        canvas_->stamp(brush_, last, BlendFunc::erase());
    }
    canvas_->end();
    brush_->set_visible(false);
    return canvas_->node_to_parent().apply(last - offset);
}

void Face_Canvas::Clear() { canvas_->clear(); }

void Face_Canvas::Centre() { canvas_->set_position(Window_Centre()); }

void Face_Canvas::Park() { canvas_->set_position(kParked); }
