/*
 * Turns a touch into callback phases and draws the image that fits the button's state. The
 * listener feeds the touch handlers, which pass each phase to the enclosing widget before running
 * the callback. That widget may call cancel_touch() during the pass, which clears tracking_, so
 * later phases still go up but no longer reach the callback.
 */
#include "engine/ui/button.h"

#include "engine/render/renderer.h"

namespace engine {

Button* Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled) {
    Button* b = make<Button>();
    if (b) b->load_textures(normal, pressed, disabled);
    return b;
}

void Button::load_textures(const std::string& normal, const std::string& pressed, const std::string& disabled) {
    load_texture_normal(normal);
    load_texture_pressed(pressed);
    load_texture_disabled(disabled);
}

void Button::load_texture_normal(const std::string& file) { images_.set_normal(*this, file); }
void Button::load_texture_pressed(const std::string& file) { images_.set_active(file); }
void Button::load_texture_disabled(const std::string& file) { images_.set_disabled(file); }

const TexturePtr& Button::current_texture() const { return images_.current(is_enabled(), pressed_state_); }

void Button::set_enabled(bool on) {
    Widget::set_enabled(on);
    if (!on) set_drawn(pressed_state_, false);
}

TouchListener Button::make_listener() {
    TouchListener l;
    l.on_began = [this](Touch& t, Event&) { return on_began(t); };
    l.on_moved = [this](Touch& t, Event&) { on_moved(t); };
    l.on_ended = [this](Touch& t, Event&) { on_ended(t, false); };
    l.on_cancelled = [this](Touch& t, Event&) { on_ended(t, true); };
    return l;
}

bool Button::on_began(Touch& t) {
    const Vec2 p = t.location();
    if (!hit_test(p) || !accepts_touch_at(p)) return false;
    RefPtr<Button> keep(this);
    tracking_ = true;
    set_drawn(pressed_state_, true);
    // The container hears first, so it can note where the finger started.
    propagate(TouchEventType::began, t);
    fire(TouchEventType::began);
    return true;
}

void Button::on_moved(Touch& t) {
    // A handler may drop the last other reference to the button; this one keeps its members valid
    // until the method returns.
    RefPtr<Button> keep(this);
    propagate(TouchEventType::moved, t);
    // Checked after propagate(), because the container may have taken the touch over in that very
    // call.
    if (!tracking_) return;
    set_drawn(pressed_state_, hit_test(t.location()));
    fire(TouchEventType::moved);
}

void Button::on_ended(Touch& t, bool cancelled) {
    RefPtr<Button> keep(this);
    propagate(cancelled ? TouchEventType::cancelled : TouchEventType::ended, t);
    if (!tracking_) return;
    // Cleared before the callback runs, so a cancel_touch() made from the handler returns at once
    // and the touch gets no second final phase.
    tracking_ = false;
    set_drawn(pressed_state_, false);
    // Tests the node's own rectangle, so the zoom of the pressed image doesn't widen the touch
    // area.
    const bool inside = !cancelled && hit_test(t.location());
    fire(inside ? TouchEventType::ended : TouchEventType::cancelled);
}

void Button::cancel_touch() {
    if (!tracking_) return;
    RefPtr<Button> keep(this);
    tracking_ = false;
    set_drawn(pressed_state_, false);
    fire(TouchEventType::cancelled);
}

void Button::fire(TouchEventType type) {
    if (!callback_) return;
    // The handler may replace the callback; the copy keeps this call's target alive.
    Callback cb = callback_;
    cb(this, type);
}

// Pressed, the image grows about its centre.
Affine Button::image_transform(const Affine& world) const {
    const float z = display_scale();
    if (z == 1.0f) return world;
    const Size s = content_size();
    const Vec2 c{s.width * 0.5f, s.height * 0.5f};
    // Read right to left: centre to origin, scale, move back. For a 100 x 40 image at 1.1, corner
    // (0, 0) goes to (-50, -20), (-55, -22), then (-5, -2).
    return world * Affine::translation(c.x, c.y) * Affine::scaling(z, z) * Affine::translation(-c.x, -c.y);
}

bool Button::drawn_bounds(const Affine& world, Rect& out) const {
    return current_texture() && content_bounds(image_transform(world), out);
}

void Button::draw(Renderer& r, const Affine& world, std::uint8_t opacity) {
    const TexturePtr& tex = current_texture();
    if (!tex) return;
    r.draw_textured_quad(*tex, image_transform(world), content_size(), color(), opacity, BlendFunc::normal(), flip_x(),
                         flip_y());
}

}  // namespace engine
