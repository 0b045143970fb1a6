/*
 * Drives one hand sprite through queued action sequences, and fires one-off particle bursts and
 * spoken praises on the same layer. Each hint waits, places the hand, then loops its motion. The
 * hint methods stop nothing that already runs, so HideHand has to come first when one hint
 * replaces another. Bursts are separate children and don't touch the hand.
 */
#include "common/Hand_Indication.h"

#include "engine/action/action.h"
#include "engine/core/director.h"
#include "engine/fx/particle_system.h"
#include "engine/render/sprite.h"
#include "engine/system/audio.h"
#include "engine/system/random.h"

using namespace engine;

namespace {
const Vec2 kFarAway{Hand_Indication::kHiddenXY, Hand_Indication::kHiddenXY};

const char* const kPraises[8] = {
    "Appriciation_amzing.mp3",        "Appriciation_awesome.mp3",      "Appriciation_New_Excellent.mp3",
    "Appriciation_New_GOOD_JOB.mp3",  "Appriciation_New_owsome.mp3",   "Appriciation_New_perfect.mp3",
    "Appriciation_New_Vary_Good.mp3", "Appriciation_New_Well_Done.mp3",
};
}  // namespace

Hand_Indication* Hand_Indication::create() { return Node::make<Hand_Indication>(); }

bool Hand_Indication::init() {
    if (!Layer::init()) return false;
    Hand = Sprite::create("Common_Indication.png");
    Hand->set_scale(0, 0);
    add_child(Hand, 0);
    Hand->set_position(kFarAway);
    Hand->set_opacity(0);
    return true;
}

void Hand_Indication::HideHand() {
    Hand->stop_all_actions();
    Hand->set_opacity(0);
    Hand->set_position(kFarAway);
    Hand->set_anchor_point({0.0f, 0.87f});
}

void Hand_Indication::OneWayMove(Vec2 from, Vec2 to, int angle, float delay_s, float scale, int times) {
    Hand->set_rotation(static_cast<float>(angle));
    Hand->set_scale(scale);
    // The unsigned cast turns -1 into 4294967295 rounds, in effect endless, so the closing fade
    // and parking are not reached in practice. With times 2 the hand travels for 1 s and fades for
    // 0.5 s twice, 3 s in all after the delay.
    Hand->run_action(seq(delay(delay_s), place(from),
                         repeat(seq(fade_to(0, 255), move_to(1.0f, to), fade_to(0.5f, 0), place(from)),
                                static_cast<std::uint32_t>(times)),
                         fade_to(0, 0), place(kFarAway)));
}

void Hand_Indication::TowMove(Vec2 p1, Vec2 p2, Vec2 p3, int angle, float delay_s, float scale, int times) {
    Hand->set_rotation(static_cast<float>(angle));
    Hand->set_scale(scale);
    Hand->run_action(seq(delay(delay_s), place(p1),
                         repeat(seq(fade_to(0, 255), move_to(1.0f, p2), move_to(1.0f, p3), fade_to(0.5f, 0), place(p1)),
                                static_cast<std::uint32_t>(times)),
                         fade_to(0, 0), place(kFarAway)));
}

void Hand_Indication::TapEffect(Vec2 pos, float delay_s, float scale, int times, int angle) {
    Hand->set_opacity(0);
    Hand->set_rotation(static_cast<float>(angle));
    // The smaller scale is worked out in double precision, then stored as a float.
    const float pressed = static_cast<float>(static_cast<double>(scale) - 0.1);
    // The scale isn't set beforehand, so the first press starts from whatever the hand has, 0
    // after init. Scale 1.0 swings between 0.9 and 1.0, 0.6 s per tap.
    Hand->run_action(seq(delay(delay_s), place(pos), fade_to(0, 255),
                         repeat(seq(scale_to(0.3f, pressed), scale_to(0.3f, scale)), static_cast<std::uint32_t>(times))));
}

void Hand_Indication::Star_Burst(const char* file, Vec2 pos, float delay_s) {
    ParticleSystem* ps = ParticleSystem::create(file);
    ps->set_scale(1);
    ps->set_position(pos);
    // Stopped before it joins the layer, so nothing is emitted until the delay ends and
    // reset_system starts it.
    ps->stop_system();
    add_child(ps);
    ps->run_action(seq(delay(delay_s), call([ps] {
                           ps->reset_system();
                           audio().play_effect("Sparkle_SFx.mp3");
                       }),
                       delay(1.0f), remove_self()));
}

void Hand_Indication::Particle(Vec2 pos, float delay_s, bool complete) {
    if (!complete) {
        Star_Burst("Star_Tool_Particle.plist", pos, delay_s);
        return;
    }
    // An earlier completion burst stays in the layer; only the reference moves on.
    ParticleSystem* ps = ParticleSystem::create("Full_Phase_Complete_Particle.plist");
    Complete_Particle = ps;
    ps->set_scale(1);
    ps->set_position(pos);
    ps->stop_system();
    add_child(ps);
    // Runs on the layer, so stopping the layer's actions during the delay would cancel the burst
    // and its fanfare.
    run_action(seq(delay(delay_s), call([ps] {
                       ps->reset_system();
                       audio().play_effect("View_Complete_Sfx.mp3");
                   })));
}

void Hand_Indication::Particle_Star(Vec2 pos, float delay_s) { Star_Burst("Star_Tool_Particle_1.plist", pos, delay_s); }

// Draws 1 to 8 and shifts to index 0 to 7; the range must change along with the table.
void Hand_Indication::Appriciation() { audio().play_effect(kPraises[engine::random().int_between(1, 8) - 1]); }
