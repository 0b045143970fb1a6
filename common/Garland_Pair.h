// Two garlands, one for each of a couple, hung by dragging one carried garland onto either
// figure in any order: the missing ones blink while it is carried, a hit hangs that one with
// a rise into place, a star burst and a praise, and a release hides only what is still missing.
#pragma once

#include <array>
#include <cstdint>

#include "engine/core/math.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine
class Held_Item;
class Hand_Indication;

class Garland_Pair {
public:
    static constexpr int kCount = 2;
    static constexpr std::uint8_t kBlinkBright = 200;
    static constexpr float kRise = 50.0f;      // a hung garland comes up from this far below
    static constexpr float kRiseTime = 0.2f;

    Garland_Pair() = default;
    // The garlands as laid out, at their places (hidden, unplaced); garland i belongs to figure i.
    Garland_Pair(engine::Sprite* first, engine::Sprite* second);

    // While the garland is carried: each missing one blinks.
    void Blink_Missing() const;
    // Blinking stops, both turn white, each missing one hides; a hung one is left in its place.
    void Stop_Blink() const;
    // Hangs the first missing garland the held item meets; nullptr (and nothing changes) when
    // it meets none. The held item is parked out of sight after a hit.
    engine::Sprite* Try_Hang(Held_Item* held, Hand_Indication* hand) const;

    bool Is_Hung(int i) const;
    bool All_Hung() const;
    engine::Sprite* Garland(int i) const { return garland_[i]; }

private:
    std::array<engine::Sprite*, kCount> garland_{};
    std::array<engine::Vec2, kCount> home_{};
};
