// Menu items: nodes a Menu makes touchable. An item is selected while the finger rests on it
// and activated (its callback runs) when the finger is lifted on it.
#pragma once

#include <functional>
#include <string>

#include "engine/core/node.h"
#include "engine/render/texture.h"
#include "engine/ui/state_images.h"

namespace engine {

class MenuItem : public Node {
public:
    using Callback = std::function<void(MenuItem* sender)>;

    bool init() override;

    void set_callback(Callback cb) { callback_ = std::move(cb); }
    bool is_enabled() const { return enabled_; }
    virtual void set_enabled(bool on);
    bool is_selected() const { return selected_; }
    virtual void selected() { set_drawn(selected_, true); }
    virtual void unselected() { set_drawn(selected_, false); }
    // Runs the callback, if the item is enabled.
    virtual void activate();

private:
    Callback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

// An item drawn with one of three images: normal, selected (while pressed) and disabled.
// Without a selected or disabled image the normal one stands in.
class MenuItemImage : public MenuItem {
public:
    static MenuItemImage* create(const std::string& normal, const std::string& selected, Callback cb);
    static MenuItemImage* create(const std::string& normal, const std::string& selected,
                                 const std::string& disabled, Callback cb);

    // The content size follows the normal image.
    void set_normal_image(const std::string& file);
    void set_selected_image(const std::string& file);
    void set_disabled_image(const std::string& file);
    const TexturePtr& current_texture() const;

    void draw(Renderer& r, const Affine& world, std::uint8_t opacity) override;
    bool drawn_bounds(const Affine& world, Rect& out) const override {
        return current_texture() && content_bounds(world, out);
    }
    std::uint64_t content_version() const override { return texture_stamp(current_texture()); }

private:
    StateImages images_;
};

}  // namespace engine
