// Text in the built-in bitmap font, centred on the node's anchor. Lines split at '\n'.
#pragma once

#include <string>

#include "engine/core/node.h"
#include "engine/render/texture.h"

namespace engine {

class Label : public Node {
public:
    // scale: whole screen pixels per font pixel.
    static Label* create(const std::string& text, int scale = 2, Color3B colour = Color3B::white());
    bool init() override;

    const std::string& text() const { return text_; }
    void set_text(const std::string& text);
    int pixel_scale() const { return scale_; }
    void set_pixel_scale(int scale);

    void draw(Renderer& r, const Affine& world, std::uint8_t opacity) override;
    bool drawn_bounds(const Affine& world, Rect& out) const override {
        return image_ && !text_.empty() && content_bounds(world, out);
    }
    std::uint64_t content_version() const override { return std::uint64_t(reinterpret_cast<std::uintptr_t>(image_.get())); }

private:
    void rebuild();
    std::string text_;
    int scale_ = 2;
    TexturePtr image_;
};

}  // namespace engine
