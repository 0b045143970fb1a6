/*
 * Hangs a carried garland on one of two places and keeps the blinking of both in step with it. The
 * state lives in the sprites' tags, which is why the methods can be const; the object itself holds
 * only the sprites and their home positions.
 */
#include "common/Garland_Pair.h"

#include "common/Drop_Target.h"
#include "common/Hand_Indication.h"
#include "common/Held_Item.h"
#include "engine/action/action.h"
#include "engine/render/sprite.h"
#include "engine/system/audio.h"

using namespace engine;

Garland_Pair::Garland_Pair(Sprite* first, Sprite* second) : garland_{first, second} {
    for (int i = 0; i < kCount; ++i) home_[i] = garland_[i]->position();
}

void Garland_Pair::Blink_Missing() const {
    for (Sprite* g : garland_)
        if (!Drop_Target::Is_Placed(g)) Drop_Target::Blink(g, Drop_Target::kDim, kBlinkBright);
}

void Garland_Pair::Stop_Blink() const {
    for (int i = 0; i < kCount; ++i) {
        Drop_Target::Stop_Blink(garland_[i]);
        // Stopped during its rise, a hung garland would stay below the neck it hangs on.
        if (Is_Hung(i)) garland_[i]->set_position(home_[i]);
    }
}

Sprite* Garland_Pair::Try_Hang(Held_Item* held, Hand_Indication* hand) const {
    int hit = -1;
    // The loop ends at the first hit, so an item touching both places hangs garland 0.
    for (int i = 0; i < kCount && hit < 0; ++i)
        if (!Is_Hung(i) && Drop_Target::Is_Hit(held, garland_[i])) hit = i;
    if (hit < 0) return nullptr;

    // Has to come before the rise starts, as it stops all actions and hides this still unplaced
    // garland.
    Stop_Blink();
    Sprite* g = garland_[hit];
    audio().play_effect("Tool_Exit.mp3");
    if (hand) {
        hand->Particle(home_[hit], 0, false);
        hand->Appriciation();
    }
    g->set_visible(true);
    // With home at y 300 the garland starts at 250 and rises 50.
    g->set_position(home_[hit] - Vec2(0, kRise));
    g->run_action(ease_in(move_by(kRiseTime, {0, kRise}), 1.0f));
    held->Park();
    g->set_tag(Drop_Target::kPlacedTag);
    return g;
}

bool Garland_Pair::Is_Hung(int i) const { return Drop_Target::Is_Placed(garland_[i]); }

bool Garland_Pair::All_Hung() const {
    for (int i = 0; i < kCount; ++i)
        if (!Is_Hung(i)) return false;
    return true;
}
