/*
 * Covers the running scene with an advertisement panel and passes a press on its close button to a
 * callback. The factories fix the caption, the close box and the callback; a non-empty callback is
 * what makes the overlay a video, with a countdown and a close button. Creating an overlay neither
 * shows it nor blocks touches: keep_on_running_scene must first put it on a scene and attach its
 * listener. The free functions take a plain Node and ignore null.
 */
#include "bridge/stand_in_overlay.h"

#include <algorithm>

#include "engine/core/director.h"
#include "engine/render/label.h"
#include "engine/render/sprite.h"

namespace {
constexpr int kCaptionScale = 4;
constexpr int kCountdownScale = 3;
}  // namespace

bool Stand_In_Overlay::init() {
    const engine::Size win = engine::director().win_size();
    set_content_size(win);
    auto* panel = engine::Sprite::create("Stand_In_Panel.png");
    panel->set_position(win.width / 2, win.height / 2);
    // Scales the picture to fill the window: a 200-point-wide picture in an 800-point-wide window
    // gets a scale of 4. The floor of 1 avoids dividing by zero when the picture has no size.
    panel->set_scale_x(win.width / std::max(1.0f, panel->content_size().width));
    panel->set_scale_y(win.height / std::max(1.0f, panel->content_size().height));
    add_child(panel);
    auto* caption = engine::Label::create(caption_, kCaptionScale, engine::Color3B::white());
    caption->set_position(win.width / 2, win.height / 2 + 40);
    add_child(caption, 1);
    if (on_close_) {
        auto* label = engine::Label::create(" ", kCountdownScale, engine::Color3B(255, 220, 120));
        label->set_position(win.width / 2, win.height / 2 - 40);
        add_child(label, 1);
        countdown_label_ = label;
        auto* close = engine::Sprite::create("Stand_In_Close.png");
        close->set_position(close_.mid_x(), close_.mid_y());
        add_child(close, 1);
        auto* x = engine::Label::create("X", kCountdownScale, engine::Color3B(40, 40, 40));
        x->set_position(close_.mid_x(), close_.mid_y());
        add_child(x, 2);
    }
    return true;
}

void Stand_In_Overlay::set_countdown_text(std::string t) {
    // The text is kept even when there is no label, as on an interstitial, so countdown_text()
    // still reports it.
    countdown_ = std::move(t);
    if (auto* l = dynamic_cast<engine::Label*>(countdown_label_)) l->set_text(countdown_);
}

bool Stand_In_Overlay::touch_began(engine::Touch& t) {
    // The touch location is compared with close_ unconverted, while the button picture is placed
    // by the same numbers inside this node. The two agree only while the overlay stays unmoved and
    // unscaled.
    if (on_close_ && close_.contains(t.location())) on_close_();
    // Claimed and swallowed: nothing under the advertisement gets the touch.
    return true;
}

void Stand_In_Overlay::attach_listener() {
    auto& d = engine::director().dispatcher();
    // Removing first leaves one listener for this overlay however often it is attached.
    d.remove_listeners_for(this);
    engine::TouchListener l;
    l.swallow = true;
    l.on_began = [this](engine::Touch& t, engine::Event&) { return touch_began(t); };
    l.on_moved = [](engine::Touch&, engine::Event&) {};
    l.on_ended = [](engine::Touch&, engine::Event&) {};
    d.add_touch_listener(std::move(l), this);
}

namespace stand_in_overlay {

engine::Node* create_interstitial() {
    return engine::Node::make<Stand_In_Overlay>(std::string(Stand_In_Overlay::kInterstitialCaption), engine::Rect{},
                                                std::function<void()>{});
}

engine::Node* create_video(engine::Rect close_button, std::function<void()> on_close) {
    return engine::Node::make<Stand_In_Overlay>(std::string(Stand_In_Overlay::kVideoCaption), close_button,
                                                std::move(on_close));
}

void set_countdown(engine::Node* overlay, int seconds_left) {
    auto* o = dynamic_cast<Stand_In_Overlay*>(overlay);
    if (!o) return;
    o->set_countdown_text("Reward in " + std::to_string(seconds_left) + " s");
}

void keep_on_running_scene(engine::Node* overlay, int z) {
    auto* o = dynamic_cast<Stand_In_Overlay*>(overlay);
    engine::Scene* scene = engine::director().running_scene();
    // Returns at once when the overlay is already in place, so repeated calls do not attach the
    // listener again. With no running scene the overlay stays where it is.
    if (!o || !scene || o->parent() == scene) return;
    // Taken off the old scene without cleanup; the listener is re-attached for the new one,
    // since dropping the old scene may already have removed it.
    if (o->parent()) o->remove_from_parent(false);
    scene->add_child(o, z);
    o->attach_listener();
}

void remove(engine::Node* overlay) {
    if (!overlay) return;
    if (overlay->parent()) overlay->remove_from_parent(true);
    engine::director().dispatcher().remove_listeners_for(overlay);
}

}  // namespace stand_in_overlay
