// Level 1 under the headless runtime: the date started directly (as the router does), with
// helpers that act like a player's finger in design units.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/globals.h"
#include "game/progress_keys.h"
#include "common/Held_Item.h"
#include "common/Setting_Panal.h"
#include "engine/backend/headless/harness.h"
#include "engine/render/sprite.h"
#include "engine/ui/menu.h"
#include "engine/system/audio.h"
#include "engine/system/trace.h"
#include "scenes/courtship/Dating_View.h"
#include "scenes/courtship/Dot_connect.h"

namespace courtship_test {

using engine::Vec2;

inline Vec2 Tool_At(int k) { return {85.0f + 150.0f * float(k - 1), 100.0f}; }
// Where each place of a drag tool lies: A1, A2, B1, B2, the item-4 target.
inline constexpr Vec2 kTargetAt[5] = {
    {248.41f, 217.6f}, {572.58f, 211.44f}, {180.21f, 219.97f}, {632.04f, 215.7f}, {423.35f, 573.16f}};
inline constexpr Vec2 kAway{400.0f, 780.0f};  // over nothing of the date
inline constexpr Vec2 kPanelReplay{240.0f, 1000.0f};
inline constexpr Vec2 kPanelLevel{150.0f, 1000.0f};
inline constexpr Vec2 kPanelNext{700.0f, 1000.0f};

inline int Count(const std::vector<std::string>& v, const std::string& s) {
    return int(std::count(v.begin(), v.end(), s));
}
inline int Played(const std::string& file) { return Count(engine::audio().effects_played(), file); }
inline int Scene_Changes(const std::string& how) {
    int n = 0;
    for (auto& e : engine::trace().of_type("scene")) n += e.get("how") == how;
    return n;
}
inline bool Ends_With(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

class Level1 : public ::testing::Test {
protected:
    engine::Harness h;

    void SetUp() override {
        progress::write_unlock_defaults();
        Selected_Level = 1;
        First_Time = 1;  // the launch's start-up animation is over
        engine::director().run_with_scene(Dating_View::createScene());
        // Input is back after 1 s; the last tool has grown by 2.25 s.
        h.advance(2.5);
        ASSERT_NE(date(), nullptr);
    }

    Dating_View* date() const { return h.layer<Dating_View>(); }
    Dot_connect* dots() const { return h.layer<Dot_connect>(); }

    // Picks tool k up and carries its item to a point, without lifting the finger.
    void Carry(int k, Vec2 to) {
        h.down(Tool_At(k).x, Tool_At(k).y);
        h.tick();
        h.move(to.x, to.y);
        h.tick();
    }
    void Lift(Vec2 at) {
        h.up(at.x, at.y);
        h.tick();
    }
    void Place(int k, int target) {
        Carry(k, kTargetAt[target]);
        Lift(kTargetAt[target]);
    }
    void Tap_Tool(int k) { h.tap(Tool_At(k).x, Tool_At(k).y); }
    // Tool 1, waiting out the carpet's 0.7 s fill.
    void Lay_Carpet() {
        Tap_Tool(1);
        h.advance(0.75);
    }
    // The heart tool, up to the dot connect being ready for touches.
    void Open_Dots() {
        Tap_Tool(5);
        h.advance(1.0);
        h.tick();
        ASSERT_NE(dots(), nullptr) << h.scene_name();
        h.advance(1.05);
    }
    // One move per dot, from dot `from` to dot `to`; the finger stays down.
    void Trace(int from, int to) {
        if (!dots()) {
            ADD_FAILURE() << "no dot connect running but " << h.scene_name();
            return;
        }
        const Vec2 start = dots()->Dot[from]->position();
        h.down(start.x, start.y);
        h.tick();
        for (int k = from; k <= to; ++k) {
            const Vec2 p = dots()->Dot[k]->position();
            h.move(p.x, p.y);
            h.tick();
        }
    }
    void Trace_Heart() {
        Trace(1, Dot_connect::kLastDot);
        if (!dots()) return;
        const Vec2 p = dots()->Dot[Dot_connect::kLastDot]->position();
        Lift(p);
    }
    // The heart, the whole trace and the way back, until the meter is full.
    void Use_Heart() {
        Open_Dots();
        Trace_Heart();
        h.advance(1.1);
        ASSERT_NE(date(), nullptr) << h.scene_name();
        h.advance(2.1);
    }
    void Use_Tool(int k) {
        switch (k) {
            case 1: Lay_Carpet(); break;
            case 2: Place(2, 0), Place(2, 1); break;
            case 3: Place(3, 2), Place(3, 3); break;
            case 4: Place(4, 4); break;
            case 5: Use_Heart(); break;
        }
    }
};

}  // namespace courtship_test
