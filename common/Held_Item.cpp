/*
 * Shows, flies home and parks the carried sprite.
 */
#include "common/Held_Item.h"

#include "engine/action/action.h"

using namespace engine;

Held_Item* Held_Item::create() { return Node::make<Held_Item>(); }

void Held_Item::Pick_Up(const std::string& image, Vec2 at) {
    set_visible(true);
    set_texture(image);
    set_position(at);
}

void Held_Item::Fly_Back(Vec2 home, float seconds, std::function<void()> arrived) {
    // Calling an empty std::function throws, so a missing callback becomes one that does nothing.
    if (!arrived) arrived = [] {};
    // The callback runs while the item is still shown.
    run_action(seq(ease_in(move_to(seconds, home), 1.0f), call(std::move(arrived)), hide()));
}

void Held_Item::Park() { set_position(kParkedXY, kParkedXY); }
