// The sprite a picked-up tool or item turns into: it shows the item's use image, follows the
// finger, and when let go flies back to the item's place and hides.
#pragma once

#include <string>

#include "engine/core/math.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

class Held_Sprite {
public:
    // An empty, hidden sprite added to `parent` at z.
    static Held_Sprite Create(engine::Node* parent, int z);

    // Shows the use image at a point (its centre on the finger).
    void Take(const std::string& use_image, engine::Vec2 at);
    void Follow(engine::Vec2 to);
    // Moves to the item's place in `seconds`, then hides.
    void Fly_Back(engine::Vec2 to, float seconds);
    // Flying back or animating: a new pick-up has to wait.
    bool Busy() const;
    engine::Rect Box() const;
    engine::Sprite* Sprite() const { return sprite_; }

private:
    engine::Sprite* sprite_ = nullptr;
};
