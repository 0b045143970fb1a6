// Garlands for a pair of figures, carried by one tool (the stage and the mandap): each
// figure's garland waits hidden where it hangs; while a garland is carried every missing one
// blinks, and a drop onto either hangs it with a sound, a star burst, praise and a short
// rise into place. The first garland can go to either figure.
#pragma once

#include <cstdint>

#include "engine/core/math.h"

namespace engine {
class Sprite;
}
class Held_Item;
class Hand_Indication;

class Garland_Pair {
public:
    static constexpr std::uint8_t kBlinkBright = 200;
    static constexpr float kRise = 50.0f;  // shown this far below its place, then rises
    static constexpr float kRiseTime = 0.2f;

    // The garlands, each already at the place it hangs; garland k belongs to figure k.
    void Set(engine::Sprite* first, engine::Sprite* second);
    engine::Sprite* Garland(int k) const { return garland_[k - 1]; }
    bool Is_Hung(int k) const;
    bool All_Hung() const { return Is_Hung(1) && Is_Hung(2); }

    // A garland is picked up: each one still missing blinks.
    void Blink();
    // It is let go: the blinking stops, missing garlands hide again, hung ones stay whole in place.
    void Stop_Blink();
    // The first missing garland (1, then 2) that the carried garland meets hangs, and the held
    // sprite is parked away. The garland hung, or nullptr when it met none.
    engine::Sprite* Try_Hang(Held_Item* held, Hand_Indication* hand);

private:
    engine::Sprite* garland_[2] = {};
    engine::Vec2 place_[2];
};
