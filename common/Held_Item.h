// The held sprite of the activity scenes: an empty sprite that takes a picked-up tool's use
// image and follows the finger; released without effect it flies back to its tool and hides.
#pragma once

#include <functional>
#include <string>

#include "engine/render/sprite.h"

class Held_Item : public engine::Sprite {
public:
    static Held_Item* create();

    static constexpr float kParkedXY = 100000000.0f;

    // Shown with the image at the touch point.
    void Pick_Up(const std::string& image, engine::Vec2 at);
    void Follow(engine::Vec2 at) { set_position(at); }
    // Ease-in flight to `home`, then `arrived`, then hidden.
    void Fly_Back(engine::Vec2 home, float seconds, std::function<void()> arrived = {});
    // After a successful drop: far outside the window at once (the next pick-up brings it back).
    void Park();
    // Flying home or animating: a scene starts no new drag until it is done.
    bool Busy() const { return running_action_count() > 0; }
};
