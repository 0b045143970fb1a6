// A node that draws one texture over its content rectangle.
#pragma once

#include <string>

#include "engine/core/node.h"
#include "engine/render/blend.h"
#include "engine/render/texture.h"

namespace engine {

class Sprite : public Node {
public:
    // From a file name; a missing or unreadable file gives a labelled stand-in, never null.
    static Sprite* create(const std::string& file);
    // No texture, size 0: draws nothing until given one.
    static Sprite* create();
    static Sprite* create(TexturePtr texture);

    bool init() override;

    // Takes the texture and its size as the content size.
    void set_texture(const std::string& file);
    void set_texture(TexturePtr texture);
    const TexturePtr& texture() const { return texture_; }
    // The file name the texture came from; empty without one.
    std::string texture_name() const { return texture_ ? texture_->name() : std::string(); }

    BlendFunc blend_func() const { return blend_; }
    void set_blend_func(BlendFunc b) { set_drawn(blend_, b); }

    void draw(Renderer& r, const Affine& world, std::uint8_t opacity) override;
    bool drawn_bounds(const Affine& world, Rect& out) const override { return texture_ && content_bounds(world, out); }
    std::uint64_t content_version() const override { return texture_stamp(texture_); }
    bool draws_when_clear() const override { return !leaves_target_when_clear(blend_); }
    bool opaque_bounds(const Affine& world, std::uint8_t shown, Rect& out) const override;

protected:
    TexturePtr texture_;
    BlendFunc blend_ = BlendFunc::normal();
};

}  // namespace engine
