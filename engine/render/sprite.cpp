/*
 * Ties a texture to a node: setting one also sets the content size, and drawing stretches the
 * image over whatever that size is at the time. It also reports when the sprite fully hides what
 * lies beneath.
 */
#include "engine/render/sprite.h"

#include "engine/render/renderer.h"

namespace engine {

bool Sprite::init() {
    set_anchor_point({0.5f, 0.5f});
    return true;
}

Sprite* Sprite::create() { return make<Sprite>(); }

Sprite* Sprite::create(const std::string& file) {
    Sprite* s = make<Sprite>();
    s->set_texture(file);
    return s;
}

Sprite* Sprite::create(TexturePtr texture) {
    Sprite* s = make<Sprite>();
    s->set_texture(std::move(texture));
    return s;
}

void Sprite::set_texture(const std::string& file) { set_texture(textures().get(file)); }

void Sprite::set_texture(TexturePtr texture) {
    // Compared first, because the move replaces texture_. The content size is reset even when the
    // texture is the same.
    const bool differs = texture != texture_;
    texture_ = std::move(texture);
    if (differs) mark_look();
    set_content_size(texture_ ? texture_->size() : Size{});
}

bool Sprite::opaque_bounds(const Affine& world, std::uint8_t shown, Rect& out) const {
    // A plain copy of opaque texels, axis-aligned: every pixel it covers is replaced.
    if (!texture_ || !texture_->opaque() || shown != 255) return false;
    if (!(blend_ == BlendFunc::normal() || blend_ == BlendFunc::copy())) return false;
    // Rotation or skew would leave the corners of the bounding rectangle uncovered.
    if (world.b != 0 || world.c != 0) return false;
    return content_bounds(world, out);
}

void Sprite::draw(Renderer& r, const Affine& world, std::uint8_t opacity) {
    if (!texture_) return;
    r.draw_textured_quad(*texture_, world, content_size(), color(), opacity, blend_, flip_x(), flip_y());
}

}  // namespace engine
