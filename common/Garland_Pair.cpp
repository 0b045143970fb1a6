#include "common/Garland_Pair.h"

#include "common/Drop_Target.h"
#include "common/Hand_Indication.h"
#include "common/Held_Item.h"
#include "engine/action/action.h"
#include "engine/render/sprite.h"
#include "engine/system/audio.h"

using namespace engine;

void Garland_Pair::Set(Sprite* first, Sprite* second) {
    garland_[0] = first;
    garland_[1] = second;
    for (int i = 0; i < 2; ++i) place_[i] = garland_[i]->position();
}

bool Garland_Pair::Is_Hung(int k) const { return Drop_Target::Is_Placed(garland_[k - 1]); }

void Garland_Pair::Blink() {
    for (Sprite* g : garland_)
        if (!Drop_Target::Is_Placed(g)) Drop_Target::Blink(g, Drop_Target::kDim, kBlinkBright);
}

void Garland_Pair::Stop_Blink() {
    for (int i = 0; i < 2; ++i) {
        Drop_Target::Stop_Blink(garland_[i]);
        // A garland stopped while still rising into place belongs at its place.
        if (Drop_Target::Is_Placed(garland_[i])) garland_[i]->set_position(place_[i]);
    }
}

Sprite* Garland_Pair::Try_Hang(Held_Item* held, Hand_Indication* hand) {
    int hit = -1;
    for (int i = 0; i < 2 && hit < 0; ++i)
        if (!Drop_Target::Is_Placed(garland_[i]) && Drop_Target::Is_Hit(held, garland_[i])) hit = i;
    if (hit < 0) return nullptr;
    Stop_Blink();
    Sprite* g = garland_[hit];
    audio().play_effect("Tool_Exit.mp3");
    hand->Particle(place_[hit], 0, false);
    hand->Appriciation();
    g->set_visible(true);
    g->set_position(place_[hit].x, place_[hit].y - kRise);
    g->run_action(ease_in(move_by(kRiseTime, {0, kRise}), 1.0f));
    held->Park();
    g->set_tag(Drop_Target::kPlacedTag);
    return g;
}
