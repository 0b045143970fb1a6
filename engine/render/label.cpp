/*
 * Turns text into a texture when the text or scale changes, and draws it as one tinted quad. Both
 * setters go through rebuild(), which replaces the picture and the content size together.
 */
#include "engine/render/label.h"

#include <algorithm>

#include "engine/core/director.h"
#include "engine/render/font.h"
#include "engine/render/renderer.h"

namespace engine {

Label* Label::create(const std::string& text, int scale, Color3B colour) {
    Label* l = make<Label>();
    // Set directly, before set_text(), so the texture is built once and at the right scale.
    l->scale_ = std::max(1, scale);
    l->set_color(colour);
    l->set_text(text);
    return l;
}

bool Label::init() {
    set_anchor_point({0.5f, 0.5f});
    return true;
}

void Label::set_text(const std::string& text) {
    // Without an image even an unchanged, empty text must go on to rebuild().
    if (text == text_ && image_) return;
    text_ = text;
    rebuild();
}

void Label::set_pixel_scale(int scale) {
    scale = std::max(1, scale);
    if (scale == scale_) return;
    scale_ = scale;
    rebuild();
}

void Label::rebuild() {
    // Drawn white once at full scale, as finely as the art; the node colour tints it, so
    // colour changes are free.
    const int fine = std::max(1, director().view().art_scale);
    font::TextExtent e = font::measure(text_, scale_);
    Framebuffer fb(std::max(1, e.width * fine), std::max(1, e.height * fine));
    font::draw_text(fb, 0, 0, text_, pack_rgba(255, 255, 255, 255), scale_ * fine);
    image_ = std::make_shared<Texture>("label:" + text_, std::move(fb));
    image_->set_scale(float(fine));
    note_redraw();
    // In points, without the factor fine: a 60 x 18 extent at fine 2 has 120 x 36 pixels but still
    // covers 60 x 18.
    set_content_size({float(e.width), float(e.height)});
}

void Label::draw(Renderer& r, const Affine& world, std::uint8_t opacity) {
    if (!image_ || text_.empty()) return;
    r.draw_textured_quad(*image_, world, content_size(), color(), opacity);
}

}  // namespace engine
