// Levels 2 and 12 under the headless runtime, each scene started directly (as the router
// does), with a player's finger in design units and queries of the sounds heard.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/globals.h"
#include "game/progress_keys.h"
#include "common/Drop_Target.h"
#include "common/Hand_Indication.h"
#include "common/Held_Item.h"
#include "common/Setting_Panal.h"
#include "engine/backend/headless/harness.h"
#include "engine/fx/particle_system.h"
#include "engine/fx/progress_timer.h"
#include "engine/render/sprite.h"
#include "engine/system/audio.h"
#include "engine/system/trace.h"
#include "engine/ui/menu.h"
#include "scenes/courtship/Card_Decoration.h"
#include "scenes/courtship/Ganpati_Sthapan.h"

namespace card_test {

using engine::Vec2;

inline constexpr Vec2 kThumbAt[Card_Decoration::kCategories] = {
    {90, 770.69f}, {90, 598.74f}, {90, 417.58f}, {90, 244.87f}};
inline constexpr Vec2 kPanelHome{60, 1000};
inline constexpr Vec2 kPanelLevel{150, 1000};
inline constexpr Vec2 kPanelReplay{240, 1000};
inline constexpr Vec2 kPanelNext{700, 1000};

inline constexpr Vec2 kToolSlot{100, 80};
inline constexpr Vec2 kPlaceAt[Ganpati_Sthapan::kTools] = {
    {377.86f, 543.66f}, {377.86f, 143.54f}, {143.36f, 318.18f}, {378.88f, 186.72f}, {717.82f, 389.18f},
    {514.05f, 227.98f}, {593.92f, 119.56f}, {676.86f, 224.14f}, {203.78f, 125.31f}, {230.4f, 232.78f}};
inline constexpr Vec2 kLadduAt{433.15f, 276.92f}, kBananaAt{344.06f, 283.63f}, kKalashAt{259.07f, 302.82f};
inline constexpr Vec2 kEmptySpot{600, 700};  // over nothing in either scene

inline int Played(const std::string& file) {
    const auto all = engine::audio().effects_played();
    return int(std::count(all.begin(), all.end(), file));
}
// Game times at which a sound started.
inline std::vector<double> Played_At(const std::string& file) {
    std::vector<double> at;
    for (auto& e : engine::trace().of_type("sound"))
        if (e.get("file") == file) at.push_back(e.t);
    return at;
}
inline int Praises() {
    int n = 0;
    for (const auto& f : engine::audio().effects_played()) n += f.rfind("Appriciation_", 0) == 0;
    return n;
}
inline std::vector<std::string> Logs() {
    std::vector<std::string> out;
    for (auto& e : engine::trace().of_type("log")) out.push_back(e.get("text"));
    return out;
}
inline int Bursts(engine::Node* layer, const std::string& file) {
    int n = 0;
    for (auto* c : layer->children())
        if (auto* p = dynamic_cast<engine::ParticleSystem*>(c)) n += p->file() == file;
    return n;
}
inline bool Ends_With(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Starts a scene the way the router's entry does and waits until it is ready.
class Scene_Test : public ::testing::Test {
protected:
    engine::Harness h;

    void Start(int level, engine::Scene* scene, double settle) {
        progress::write_unlock_defaults();
        Selected_Level = level;
        First_Time = 1;  // the launch's start-up animation is over
        engine::director().run_with_scene(scene);
        h.advance(settle);
    }
    void Lift(Vec2 at) {
        h.up(at.x, at.y);
        h.tick();
    }
};

class Level2 : public Scene_Test {
protected:
    void SetUp() override {
        Start(2, Card_Decoration::createScene(), 0);
        start_time = h.time();
        // Input is back after 1 s; the last thumbnail has grown by 2.05 s.
        h.advance(2.1);
        ASSERT_NE(card(), nullptr);
    }
    Card_Decoration* card() const { return h.layer<Card_Decoration>(); }
    void Tap(int k) { h.tap(kThumbAt[k - 1].x, kThumbAt[k - 1].y); }
    // A tap and the wait until the thumbnail (and the wipe, for the colour) can be tapped again.
    void Tap_And_Settle(int k) {
        Tap(k);
        h.advance(k == Card_Decoration::Colour ? 0.55 : 0.25);
    }
    std::string Shown(int k) const {
        return card()->Card_Layer[k - 1]->texture_name();
    }
    double start_time = 0;
};

class Level12 : public Scene_Test {
protected:
    using G = Ganpati_Sthapan;

    void SetUp() override {
        Start(12, Ganpati_Sthapan::createScene(), 0);
        start_time = h.time();
        // Tool 1 is in its slot 1.7 s after the start.
        h.advance(1.8);
        ASSERT_NE(view(), nullptr);
    }
    Ganpati_Sthapan* view() const { return h.layer<Ganpati_Sthapan>(); }
    engine::Sprite* item(int k) const { return view()->Item(k); }
    engine::Sprite* target(G::Target t) const { return view()->Offering[t]; }

    // The current tool picked up and carried to a point, the finger still down.
    void Carry_Tool(Vec2 to) {
        h.down(kToolSlot.x, kToolSlot.y);
        h.tick();
        h.move(to.x, to.y);
        h.tick();
    }
    // The current tool onto its place, then the wait for the next tool to be in its slot.
    void Place_Tool(int k) {
        ASSERT_EQ(view()->Step, k);
        Carry_Tool(kPlaceAt[k - 1]);
        Lift(kPlaceAt[k - 1]);
        ASSERT_EQ(view()->Step, k + 1) << "tool " << k << " was not placed";
        h.advance(1.75);
    }
    void Place_All_Tools() {
        for (int k = 1; k <= G::kTools; ++k) ASSERT_NO_FATAL_FAILURE(Place_Tool(k));
    }
    // Down on an item, a move to a point, the finger still down.
    void Carry_From(Vec2 from, Vec2 to) {
        h.down(from.x, from.y);
        h.tick();
        h.move(to.x, to.y);
        h.tick();
    }
    void Offer(Vec2 from, Vec2 to) {
        Carry_From(from, to);
        Lift(to);
        h.advance(0.25);  // the held sprite and the hint settle
    }
    // Every tool placed and the tilak hand's sequence over: the laddu is next.
    void Reach_Offerings() {
        Place_All_Tools();
        h.advance(3.0);
        ASSERT_FALSE(view()->Tilak_Running());
    }
    void Reach_Aarti() {
        ASSERT_NO_FATAL_FAILURE(Reach_Offerings());
        Offer(kPlaceAt[G::kLadduItem - 1], kLadduAt);
        Offer(kPlaceAt[G::kBananaItem - 1], kBananaAt);
        Offer(kPlaceAt[G::kKalashItem - 1], kKalashAt);
        ASSERT_EQ(item(G::kKalashItem)->tag(), G::kOffered);
    }
    void Tap_Thali() { h.tap(kPlaceAt[G::kThaliItem - 1].x, kPlaceAt[G::kThaliItem - 1].y); }
    double start_time = 0;
};

}  // namespace card_test
