// The tutorial hand and the reward effects every activity scene carries.
#pragma once

#include <cstdint>

#include "engine/core/node.h"

namespace engine {
class Sprite;
class ParticleSystem;
}  // namespace engine

class Hand_Indication : public engine::Layer {
public:
    static Hand_Indication* create();
    bool init() override;

    // Stops the hand and hides it far away; from then on positions refer to its fingertip.
    void HideHand();
    // Drag hint from one point to another, `times` times (a caller's -1 runs until hidden).
    void OneWayMove(engine::Vec2 from, engine::Vec2 to, int angle, float delay, float scale, int times);
    // Drag hint along two segments.
    void TowMove(engine::Vec2 p1, engine::Vec2 p2, engine::Vec2 p3, int angle, float delay, float scale, int times);
    // Tapping hint in place; note the count comes before the angle. Ends visible.
    void TapEffect(engine::Vec2 pos, float delay, float scale, int times, int angle);
    // A star burst, or with complete set the level-complete burst and fanfare.
    void Particle(engine::Vec2 pos, float delay, bool complete);
    void Particle_Star(engine::Vec2 pos, float delay);
    // One of eight spoken praises at random.
    void Appriciation();

    engine::Sprite* Hand = nullptr;
    engine::ParticleSystem* Complete_Particle = nullptr;

    static constexpr float kHiddenXY = 10000.0f;

private:
    void Star_Burst(const char* file, engine::Vec2 pos, float delay);
};
