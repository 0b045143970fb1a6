/*
 * Puts a texture, looked up by file name or handed in, on a node and draws it stretched over the
 * node's content size with the node's colour, flips and blend.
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
    // Must compare before the move below; setting the same texture again asks for no redraw here.
    if (texture != texture_) note_redraw();
    texture_ = std::move(texture);
    set_content_size(texture_ ? texture_->size() : Size{});
}

void Sprite::draw(Renderer& r, const Affine& world, std::uint8_t opacity) {
    if (!texture_) return;
    r.draw_textured_quad(*texture_, world, content_size(), color(), opacity, blend_, flip_x(), flip_y());
}

}  // namespace engine
