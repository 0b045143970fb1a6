#include "bridge/stand_in_overlay.h"

#include "engine/core/director.h"

bool Stand_In_Overlay::init() {
    set_content_size(engine::director().win_size());
    return true;
}

bool Stand_In_Overlay::touch_began(engine::Touch& t) {
    if (on_close_ && close_.contains(t.location())) on_close_();
    // Claimed and swallowed: nothing under the advertisement gets the touch.
    return true;
}

void Stand_In_Overlay::attach_listener() {
    auto& d = engine::director().dispatcher();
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
