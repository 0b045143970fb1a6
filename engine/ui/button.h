// A push button: an image (with optional pressed and disabled images) that reports its touch
// to a callback as began, moved, ended (lifted on it) or cancelled (lifted off it, or taken
// over by an enclosing scroll view). While pressed it is drawn zoomed about its centre.
#pragma once

#include <functional>
#include <string>

#include "engine/render/texture.h"
#include "engine/ui/state_images.h"
#include "engine/ui/widget.h"

namespace engine {

class Button : public Widget {
public:
    using Callback = std::function<void(Button* sender, TouchEventType type)>;

    // Empty names mean no such image. A missing file shows the texture cache's stand-in.
    static Button* create(const std::string& normal, const std::string& pressed = "",
                          const std::string& disabled = "");

    void load_textures(const std::string& normal, const std::string& pressed = "", const std::string& disabled = "");
    // The content size follows the normal image.
    void load_texture_normal(const std::string& file);
    void load_texture_pressed(const std::string& file);
    void load_texture_disabled(const std::string& file);
    std::string normal_image() const { return images_.normal ? images_.normal->name() : std::string(); }
    std::string pressed_image() const { return images_.active ? images_.active->name() : std::string(); }
    std::string disabled_image() const { return images_.disabled ? images_.disabled->name() : std::string(); }

    // Added to 1 while pressed: 0.1 grows the image by a tenth, -0.2 shrinks it to 0.8.
    float zoom_scale() const { return zoom_scale_; }
    void set_zoom_scale(float z) { zoom_scale_ = z; }
    // The scale the image is drawn at now (1, or 1 + zoom while pressed); the node's own
    // scale is left to the game's actions.
    float display_scale() const { return pressed_state_ ? 1.0f + zoom_scale_ : 1.0f; }
    bool is_pressed() const { return pressed_state_; }
    // The image drawn now: pressed, disabled or normal.
    const TexturePtr& current_texture() const;

    void add_touch_event_listener(Callback cb) { callback_ = std::move(cb); }

    void set_enabled(bool on) override;
    void cancel_touch() override;

    void draw(Renderer& r, const Affine& world, std::uint8_t opacity) override;
    bool drawn_bounds(const Affine& world, Rect& out) const override;
    std::uint64_t content_version() const override { return texture_stamp(current_texture()); }

protected:
    TouchListener make_listener() override;

private:
    Affine image_transform(const Affine& world) const;
    bool on_began(Touch& t);
    void on_moved(Touch& t);
    void on_ended(Touch& t, bool cancelled);
    void fire(TouchEventType type);

    StateImages images_;
    float zoom_scale_ = 0.1f;
    Callback callback_;
    bool tracking_ = false;  // this button's touch is in progress and still its own
    bool pressed_state_ = false;
};

}  // namespace engine
