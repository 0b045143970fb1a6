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

Canvas::Canvas(int width, int height) {
    const int s = std::max(1, director().view().art_scale);
    texture_ = std::make_shared<Texture>("canvas", Framebuffer(std::max(1, width) * s, std::max(1, height) * s));
    texture_->set_scale(float(s));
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
    renderer_ = std::make_unique<Renderer>(texture_->image(), Vec2(scale(), scale()));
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
    note_redraw();
    const float sx = sprite->scale_x(), sy = sprite->scale_y();
    const Size size = sprite->content_size();
    const Vec2 offset(sprite->anchor_point().x * size.width * sx, sprite->anchor_point().y * size.height * sy);
    const Vec2 corner = position - offset;
    // An unturned brush lands on whole pixels: a straight copy of its texels, many times
    // cheaper than resampling and not visibly different for a brush. A scaled one is
    // resampled once to its stamped size and then lands the same way.
    const float px = scale();
    auto on_pixel = [px](Vec2 p) { return Vec2(std::round(p.x * px) / px, std::round(p.y * px) / px); };
    const TexturePtr& brush = sprite->texture();
    const bool brush_fits = brush && brush->scale() == px;
    if (sprite->rotation() == 0 && sx > 0 && sy > 0 && (sx != 1 || sy != 1 || !brush_fits) &&
        sprite->children().empty() && brush && std::isfinite(corner.x) && std::isfinite(corner.y)) {
        if (!sprite->visible()) return;
        const int w = std::max(1, int(std::lround(size.width * sx * px)));
        const int h = std::max(1, int(std::lround(size.height * sy * px)));
        const TexturePtr& tex = resampled(brush, w, h);
        const Vec2 at_pixel = on_pixel(corner);
        const Affine at = Affine::translation(at_pixel.x, at_pixel.y);
        renderer_->draw_textured_quad(*tex, at, tex->size(), sprite->color(), sprite->opacity(), blend,
                                      sprite->flip_x(), sprite->flip_y());
        return;
    }
    const Vec2 old_pos = sprite->position();
    const BlendFunc old_blend = sprite->blend_func();
    if (sprite->rotation() == 0 && sx == 1 && sy == 1) position = on_pixel(corner) + offset;
    sprite->set_position(position);
    sprite->set_blend_func(blend);
    sprite->visit(*renderer_, Affine::identity(), 255);
    sprite->set_position(old_pos);
    sprite->set_blend_func(old_blend);
}

const TexturePtr& Canvas::resampled(const TexturePtr& source, int width, int height) {
    for (const Resampled& r : resampled_)
        if (r.source.lock() == source && r.width == width && r.height == height) return r.texture;
    // A handful of brushes at most; the oldest goes first.
    constexpr std::size_t kKept = 4;
    if (resampled_.size() >= kKept) resampled_.erase(resampled_.begin());
    Framebuffer fb(width, height);
    Renderer r(fb);
    r.draw_textured_quad(*source, Affine::identity(), Size(float(width), float(height)), Color3B::white(), 255,
                         BlendFunc::copy());
    auto tex = std::make_shared<Texture>(source->name() + "@resampled", std::move(fb));
    tex->set_scale(scale());
    resampled_.push_back({source, width, height, std::move(tex)});
    return resampled_.back().texture;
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
