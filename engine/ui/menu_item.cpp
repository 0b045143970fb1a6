/*
 * Keeps an item's enabled and selected flags and its callback, and for the image variant turns the
 * two flags into one of three textures. The texture is chosen anew on each draw, so the flag
 * setters never have to swap an image.
 */
#include "engine/ui/menu_item.h"

#include "engine/render/renderer.h"

namespace engine {

bool MenuItem::init() {
    set_anchor_point({0.5f, 0.5f});
    return true;
}

void MenuItem::set_enabled(bool on) {
    set_drawn(enabled_, on);
    // Disabling in mid-press also ends the press, or the item would still count as selected when
    // enabled again.
    if (!on) unselected();
}

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    // The callback may remove the item or replace its own callback.
    RefPtr<MenuItem> keep(this);
    // Calling callback_ itself would destroy the function while it runs if the callback set a new
    // one.
    Callback cb = callback_;
    cb(this);
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected, Callback cb) {
    return create(normal, selected, "", std::move(cb));
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     const std::string& disabled, Callback cb) {
    MenuItemImage* item = make<MenuItemImage>();
    if (!item) return nullptr;
    item->set_normal_image(normal);
    item->set_selected_image(selected);
    item->set_disabled_image(disabled);
    item->set_callback(std::move(cb));
    return item;
}

void MenuItemImage::set_normal_image(const std::string& file) { images_.set_normal(*this, file); }
void MenuItemImage::set_selected_image(const std::string& file) { images_.set_active(file); }
void MenuItemImage::set_disabled_image(const std::string& file) { images_.set_disabled(file); }

const TexturePtr& MenuItemImage::current_texture() const { return images_.current(is_enabled(), is_selected()); }

void MenuItemImage::draw(Renderer& r, const Affine& world, std::uint8_t opacity) {
    const TexturePtr& tex = current_texture();
    // Null here means that not even the normal image is set, as the other looks fall back to it.
    if (!tex) return;
    r.draw_textured_quad(*tex, world, content_size(), color(), opacity, BlendFunc::normal(), flip_x(), flip_y());
}

}  // namespace engine
