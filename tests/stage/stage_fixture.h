// Levels 13 and 15 under the headless runtime, started directly as the router does, with
// helpers that act like a player's finger in design units.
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
#include "engine/fx/progress_timer.h"
#include "engine/render/sprite.h"
#include "engine/system/audio.h"
#include "engine/system/trace.h"
#include "engine/ui/menu.h"
#include "scenes/rituals/Photoshoot.h"
#include "scenes/rituals/Stage_Decoration.h"

namespace stage_test {

using engine::Vec2;

inline constexpr Vec2 kToolAt[6] = {{180, 150}, {380, 150}, {580, 150}, {270, 150}, {520, 150}, {384, 150}};
inline constexpr Vec2 kNextAt{695.29f, 292.27f};
inline constexpr Vec2 kGarlandAt[2] = {{542.72f, 516.0f}, {198.66f, 546.54f}};
inline constexpr Vec2 kAway{384.0f, 880.0f};  // over the top decoration: nothing to drop on
inline constexpr Vec2 kPanelHome{60.0f, 1000.0f};
inline constexpr Vec2 kPanelLevel{150.0f, 1000.0f};
inline constexpr Vec2 kPanelReplay{240.0f, 1000.0f};
inline constexpr Vec2 kPanelNext{700.0f, 1000.0f};

inline int Count(const std::vector<std::string>& v, const std::string& s) {
    return int(std::count(v.begin(), v.end(), s));
}
inline int Played(const std::string& file) { return Count(engine::audio().effects_played(), file); }
inline bool Ends_With(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}
// Game times at which a sound started.
inline std::vector<double> Sound_Times(const std::string& file) {
    std::vector<double> t;
    for (auto& e : engine::trace().of_type("sound"))
        if (e.get("file") == file) t.push_back(e.t);
    return t;
}
inline bool Next_Shown(Setting_Panal* p) { return p && p->Next_Menu->visible() && p->Next_Item->visible(); }

class Level13 : public ::testing::Test {
protected:
    engine::Harness h;

    void SetUp() override {
        progress::write_unlock_defaults();
        Selected_Level = 13;
        First_Time = 1;
        engine::director().run_with_scene(Stage_Decoration::createScene());
        // Input is back after 1 s; tool 3 has grown by 1.75 s.
        h.advance(2.0);
        ASSERT_NE(stage(), nullptr);
    }

    Stage_Decoration* stage() const { return h.layer<Stage_Decoration>(); }

    void Tap(Vec2 p) { h.tap(p.x, p.y); }
    void Tap_Tool(int k) { Tap(kToolAt[k - 1]); }
    void Down(Vec2 p) {
        h.down(p.x, p.y);
        h.tick();
    }
    void Move(Vec2 p) {
        h.move(p.x, p.y);
        h.tick();
    }
    void Lift(Vec2 p) {
        h.up(p.x, p.y);
        h.tick();
    }
    // Picks tool k up and carries it to a point, the finger staying down.
    void Carry(int k, Vec2 to) {
        Down(kToolAt[k - 1]);
        Move(to);
    }
    // The middle of figure f's drop zone.
    Vec2 Zone_Of(int f) const {
        const engine::Rect z = stage()->Drop_Zone(f);
        return {z.mid_x(), z.mid_y()};
    }

    // Every styling tool once, the carpet's wipe waited out.
    void Style_All() {
        for (int k = 1; k <= 3; ++k) Tap_Tool(k);
        h.advance(0.55);
    }
    // Into the seating phase, with both figure tools grown in.
    void To_Seating() {
        Style_All();
        Tap(kNextAt);
        h.advance(1.3);
    }
    void Seat(int f) {
        Carry(4 + f, Zone_Of(f));
        Lift(Zone_Of(f));
    }
    // Into the garland phase, with the garland tool grown in.
    void To_Garlands() {
        To_Seating();
        Seat(0);
        Seat(1);
        h.advance(1.6);
    }
    void Hang(int g) {
        Carry(6, kGarlandAt[g]);
        Lift(kGarlandAt[g]);
        h.advance(0.25);
    }
};

class Level15 : public ::testing::Test {
protected:
    engine::Harness h;

    void SetUp() override {
        progress::write_unlock_defaults();
        Selected_Level = 15;
        First_Time = 1;
        engine::director().run_with_scene(Photoshoot::createScene());
        // The camera has slid in by 1.75 s.
        h.advance(1.9);
        ASSERT_NE(shoot(), nullptr);
    }

    Photoshoot* shoot() const { return h.layer<Photoshoot>(); }
    Vec2 Tool_Pos(int i) const { return shoot()->Tool[i]->position(); }
    void Tap_Tool(int i) {
        const Vec2 p = Tool_Pos(i);
        h.tap(p.x, p.y);
    }
    // A changer tap, its press feedback waited out.
    void Change() {
        Tap_Tool(Photoshoot::Changer);
        h.advance(0.22);
    }
};

}  // namespace stage_test
