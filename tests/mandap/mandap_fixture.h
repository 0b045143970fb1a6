// Level 14 under the headless runtime: the mandap started as the router does, with helpers
// that play each ritual step by touch, and the two close-ups pushed over it.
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
#include "engine/fx/grid_node.h"
#include "engine/fx/progress_timer.h"
#include "engine/render/sprite.h"
#include "engine/system/audio.h"
#include "engine/system/trace.h"
#include "engine/ui/menu.h"
#include "scenes/rituals/Hastmelap_View.h"
#include "scenes/rituals/Mandap_Decoration.h"
#include "scenes/rituals/Sindhoor_Popup.h"

namespace mandap_test {

using engine::director;
using engine::Vec2;

inline constexpr Vec2 kSlot{384.0f, 120.0f};
inline constexpr Vec2 kMalaAt[2] = {{559.88f, 662.76f}, {202.43f, 668.44f}};
inline constexpr Vec2 kBandhanAt{387.32f, 678.87f};
inline constexpr Vec2 kMangalsutraAt{205.75f, 729.6f};
inline constexpr Vec2 kAway{384.0f, 430.0f};  // over nothing that takes a drop
inline constexpr Vec2 kPanelHome{60.0f, 1000.0f};
inline constexpr Vec2 kPanelLevel{150.0f, 1000.0f};
inline constexpr Vec2 kPanelReplay{240.0f, 1000.0f};
inline constexpr Vec2 kPanelNext{700.0f, 1000.0f};
inline constexpr Vec2 kMelapTool{384.0f, 160.0f};  // the hastmelap's tool at rest
inline constexpr Vec2 kSindoorTool{384.0f, 120.0f};
inline constexpr Vec2 kSindoorHand{539.0f, 621.0f};

// A tool's rise (wait 1 s, move 0.7 s) and a little more.
inline constexpr double kToolRise = 1.75;
inline constexpr double kTilakWalk = 3.2;

inline int Count(const std::vector<std::string>& v, const std::string& s) {
    return int(std::count(v.begin(), v.end(), s));
}
inline int Played(const std::string& file) { return Count(engine::audio().effects_played(), file); }
// Game times of every play of a sound.
inline std::vector<double> Times_Of(const std::string& file) {
    std::vector<double> t;
    for (auto& e : engine::trace().of_type("sound"))
        if (e.get("file") == file) t.push_back(e.t);
    return t;
}
inline int Scene_Changes(const std::string& how, const std::string& name = "") {
    int n = 0;
    for (auto& e : engine::trace().of_type("scene"))
        n += e.get("how") == how && (name.empty() || e.get("name") == name);
    return n;
}
inline bool Ends_With(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

class Level14 : public ::testing::Test {
protected:
    engine::Harness h;

    void SetUp() override {
        progress::write_unlock_defaults();
        Selected_Level = 14;
        First_Time = 1;
        director().run_with_scene(Mandap_Decoration::createScene());
        h.tick();
        ASSERT_NE(mandap(), nullptr);
        h.advance(kToolRise);
    }

    Mandap_Decoration* mandap() const { return h.layer<Mandap_Decoration>(); }
    Hastmelap_View* melap() const { return h.layer<Hastmelap_View>(); }
    Sindhoor_Popup* sindoor() const { return h.layer<Sindhoor_Popup>(); }

    void Tap_Slot() { h.tap(kSlot.x, kSlot.y); }
    // Picks the current tool up and carries its item to a point, the finger staying down.
    void Carry(Vec2 to) {
        h.down(kSlot.x, kSlot.y);
        h.tick();
        h.move(to.x, to.y);
        h.tick();
    }
    void Lift(Vec2 at) {
        h.up(at.x, at.y);
        h.tick();
    }
    void Drop(Vec2 on) {
        Carry(on);
        Lift(on);
    }

    // Each step, from its tool at rest to the next tool at rest.
    void Do_Tilak() {
        Tap_Slot();
        h.advance(kTilakWalk + kToolRise);
    }
    void Do_Garlands() {
        Drop(kMalaAt[0]);
        h.advance(0.25);
        Drop(kMalaAt[1]);
        h.advance(kToolRise);
    }
    void Do_Bandhan() {
        Drop(kBandhanAt);
        h.advance(kToolRise);
    }
    // Up to the hastmelap's tool at rest.
    void Open_Melap() {
        Tap_Slot();
        h.advance(0.25);
        ASSERT_EQ(h.scene_name(), "Hastmelap_View");
        h.advance(1.0 + 2.05);
    }
    void Melap_Taps() {
        for (int k = 1; k <= 5; ++k) {
            h.tap(kMelapTool.x, kMelapTool.y);
            h.advance(k < 5 ? 2.65 : 1.25);
        }
    }
    void Do_Hastmelap() {
        Open_Melap();
        Melap_Taps();
        h.advance(2.6);  // drop, wait, pop
        ASSERT_EQ(h.scene_name(), "Mandap_Decoration");
        h.advance(0.2 + kToolRise);
    }
    void Do_Mangalsutra() {
        Drop(kMangalsutraAt);
        h.advance(kToolRise);
    }
    // Up to the sindoor's tool at rest.
    void Open_Sindoor() {
        Tap_Slot();
        h.advance(0.25);
        ASSERT_EQ(h.scene_name(), "Sindhoor_Popup");
        h.advance(1.0 + 1.75);
    }
    // Tool tapped, the hand brought in, then `moves` move events on the hand.
    void Sindoor_Strokes(int moves, float step = 3.0f) {
        h.tap(kSindoorTool.x, kSindoorTool.y);
        h.advance(1.35);
        Vec2 p = sindoor()->Sindoor_Hand->position();
        h.down(p.x, p.y);
        h.tick();
        for (int i = 0; i < moves; ++i) {
            p.y += step;
            h.move(p.x, p.y);
            h.tick();
        }
        Lift(p);
    }
    void Do_Sindoor() {
        Open_Sindoor();
        Sindoor_Strokes(20);
        h.advance(2.8);
        ASSERT_EQ(h.scene_name(), "Mandap_Decoration");
        h.advance(0.2 + kToolRise);
    }
    // Tap, show, dissolve, the wait after it: the level is complete then.
    void Do_Phera() {
        Tap_Slot();
        h.advance(4.55);
    }

    // Plays the steps before `step` (1..8).
    void Reach(int step) {
        for (int s = 1; s < step; ++s) {
            switch (s) {
                case 1: Do_Tilak(); break;
                case 2: Do_Garlands(); break;
                case 3: Do_Bandhan(); break;
                case 4: Do_Hastmelap(); break;
                case 5: Do_Mangalsutra(); break;
                case 6: Do_Sindoor(); break;
                case 7: Do_Phera(); break;
            }
            if (HasFatalFailure()) return;
            ASSERT_NE(mandap(), nullptr) << "step " << s << " left " << h.scene_name();
            ASSERT_EQ(mandap()->Step, s + 1) << "after step " << s;
        }
    }
};

}  // namespace mandap_test
