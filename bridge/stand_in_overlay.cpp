#include "bridge/stand_in_overlay.h"

#include <algorithm>

#include "engine/core/director.h"
#include "engine/render/sprite.h"

namespace {
// Where the card's ring for the countdown sits, in window points (y up).
constexpr engine::Vec2 kCountAt{384, 424};
constexpr int kCountImages = 5;  // Stand_In_Count_1.png to _5.png

engine::Sprite* fill_window(engine::Node* parent, const char* image) {
    const engine::Size win = engine::director().win_size();
    auto* s = engine::Sprite::create(image);
    s->set_position(win.width / 2, win.height / 2);
    s->set_scale_x(win.width / std::max(1.0f, s->content_size().width));
    s->set_scale_y(win.height / std::max(1.0f, s->content_size().height));
    parent->add_child(s);
    return s;
}
}  // namespace

bool Stand_In_Overlay::init() {
    const engine::Size win = engine::director().win_size();
    set_content_size(win);
    // The card says what it stands in for in the game's own lettering; the caption is kept
    // for the host's log and tests.
    fill_window(this, on_close_ ? "Stand_In_Video.png" : "Stand_In_Ad.png");
    auto* count = engine::Sprite::create();
    count->set_position(win.width / 2 + (kCountAt.x - 384) * win.width / 768, kCountAt.y * win.height / 1024);
    count->set_visible(false);
    add_child(count, 1);
    countdown_sprite_ = count;
    if (on_close_) {
        auto* close = engine::Sprite::create("Stand_In_Close.png");
        close->set_position(close_.mid_x(), close_.mid_y());
        add_child(close, 1);
    }
    return true;
}

void Stand_In_Overlay::set_countdown(int seconds_left, const char* what) {
    countdown_ = std::string(what) + " in " + std::to_string(seconds_left) + " s";
    auto* count = dynamic_cast<engine::Sprite*>(countdown_sprite_);
    if (!count) return;
    const bool shown = seconds_left >= 1 && seconds_left <= kCountImages;
    count->set_visible(shown);
    if (shown) count->set_texture("Stand_In_Count_" + std::to_string(seconds_left) + ".png");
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
    o->set_countdown(seconds_left, o->has_close_button() ? "Reward" : "Back to the game");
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
