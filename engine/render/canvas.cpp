#include "engine/render/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/director.h"
#include "engine/render/sprite.h"

namespace engine {

namespace {
// The combined opacity a node shows with, as the tree would pass it down.
std::uint8_t inherited_opacity(const Node* n) {
    unsigned o = 255;
    for (const Node* p = n->parent(); p; p = p->parent())
        if (p->cascades_opacity()) o = (o * p->opacity() + 127) / 255;
    return std::uint8_t(o);
}
}  // namespace

Canvas::Canvas(int width, int height)
    : texture_(std::make_shared<Texture>("canvas", Framebuffer(std::max(1, width), std::max(1, height)))) {
    texture_->mark_dynamic();
}

Canvas* Canvas::create(int width, int height) { return make<Canvas>(width, height); }

Canvas* Canvas::create_window_sized() {
    Size s = director().win_size();
    return create(int(s.width), int(s.height));
}

bool Canvas::init() {
    set_anchor_point({0.5f, 0.5f});
    set_content_size(texture_->size());
    renderer_ = std::make_unique<Renderer>(texture_->image());
    return true;
}

// Anything drawn between begin and end changes the canvas's pixels.
void Canvas::begin() {
    drawing_ = true;
    note_redraw();
}

void Canvas::begin_with_clear(Color4B colour) {
    clear(colour);
    drawing_ = true;
}

void Canvas::end() {
    drawing_ = false;
    note_redraw();
}

void Canvas::draw_node(Node* node) {
    if (!node || node == this) return;
    const Affine parent_world = node->parent() ? node->parent()->node_to_world() : Affine::identity();
    node->visit(*renderer_, parent_world, inherited_opacity(node));
}

void Canvas::stamp(Sprite* sprite, Vec2 position, BlendFunc blend) {
    if (!sprite) return;
    const Vec2 old_pos = sprite->position();
    const BlendFunc old_blend = sprite->blend_func();
    // An unturned, unscaled brush lands on whole pixels: a straight copy of its texels,
    // many times cheaper than resampling and not visibly different for a brush.
    if (sprite->rotation() == 0 && sprite->scale_x() == 1 && sprite->scale_y() == 1) {
        const Vec2 offset(sprite->anchor_point().x * sprite->content_size().width,
                          sprite->anchor_point().y * sprite->content_size().height);
        const Vec2 corner = position - offset;
        position = Vec2(std::round(corner.x), std::round(corner.y)) + offset;
    }
    sprite->set_position(position);
    sprite->set_blend_func(blend);
    sprite->visit(*renderer_, Affine::identity(), 255);
    sprite->set_position(old_pos);
    sprite->set_blend_func(old_blend);
}

void Canvas::clear(Color4B colour) {
    texture_->image().clear(colour);
    note_redraw();
}

void Canvas::draw(Renderer& r, const Affine& world, std::uint8_t opacity) {
    // A canvas drawing into itself would read what it writes.
    if (&r == renderer_.get()) return;
    r.draw_textured_quad(*texture_, world, content_size(), color(), opacity);
}

}  // namespace engine
