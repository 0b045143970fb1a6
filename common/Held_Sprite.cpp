/*
 * Wraps one child sprite that is reused for each carried item, hidden between uses.
 */
#include "common/Held_Sprite.h"

#include "engine/action/action.h"
#include "engine/render/sprite.h"

using namespace engine;

Held_Sprite Held_Sprite::Create(Node* parent, int z) {
    Held_Sprite h;
    h.sprite_ = Sprite::create();
    h.sprite_->set_visible(false);
    parent->add_child(h.sprite_, z);
    return h;
}

void Held_Sprite::Take(const std::string& use_image, Vec2 at) {
    sprite_->set_texture(use_image);
    sprite_->set_position(at);
    sprite_->set_visible(true);
}

void Held_Sprite::Follow(Vec2 to) { sprite_->set_position(to); }

// The flight counts as a running action, which Busy reports. Take does not stop it, so an item
// taken too early would be moved and hidden by it.
void Held_Sprite::Fly_Back(Vec2 to, float seconds) { sprite_->run_action(seq(move_to(seconds, to), hide())); }

bool Held_Sprite::Busy() const { return sprite_->running_action_count() > 0; }

Rect Held_Sprite::Box() const { return sprite_->bounding_box(); }
