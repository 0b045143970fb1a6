// The make-up and dress-up levels under the headless runtime, started directly as the router
// does, with a finger that finds category and item buttons from the scene's own nodes.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/globals.h"
#include "game/progress_keys.h"
#include "common/Category_Panel.h"
#include "common/Hand_Indication.h"
#include "common/Reward_Popup.h"
#include "common/Setting_Panal.h"
#include "engine/backend/headless/harness.h"
#include "engine/core/director.h"
#include "engine/fx/particle_system.h"
#include "engine/render/sprite.h"
#include "engine/system/audio.h"
#include "engine/ui/menu.h"
#include "engine/system/store.h"
#include "engine/system/trace.h"
#include "scenes/dressup/Bride_Dressup_View.h"
#include "scenes/dressup/Bride_Look.h"
#include "scenes/dressup/Makeup_View.h"

namespace dressup_test {

using engine::Vec2;

inline int Played(const std::string& file) {
    const auto& v = engine::audio().effects_played();
    return int(std::count(v.begin(), v.end(), file));
}

inline bool Near(Vec2 a, Vec2 b, float within = 0.01f) { return a.distance(b) <= within; }

// The centre of a node in window points (y up).
inline Vec2 World_Centre(const engine::Node* n) {
    const engine::Size s = n->content_size();
    return n->convert_to_world_space({s.width / 2, s.height / 2});
}

// Star bursts (not the completion burst) the hand layer holds, by position.
inline std::vector<Vec2> Bursts(const Hand_Indication* hand) {
    std::vector<Vec2> out;
    for (engine::Node* c : hand->children())
        if (auto* ps = dynamic_cast<engine::ParticleSystem*>(c); ps && ps != hand->Complete_Particle)
            out.push_back(ps->position());
    return out;
}

class Dressup_Test : public ::testing::Test {
protected:
    engine::Harness h;

    void SetUp() override {
        reset_globals();
        progress::write_unlock_defaults();
        First_Time = 1;  // the launch's start-up animation is over
    }
    void TearDown() override { reset_globals(); }

    // A touch down and up on a node, wherever it is drawn.
    void Tap_Node(const engine::Node* n) {
        const Vec2 w = World_Centre(n);
        const Vec2 view{w.x, 1024 - w.y};
        h.down_view(view);
        h.tick();
        h.up_view(view);
        h.tick();
    }
    // Drags the list until item n lies well inside what the screen shows of it.
    void Bring_Into_View(const Category_Panel& side, int n) {
        const bool across = side.Strip->direction() == engine::ScrollDirection::horizontal;
        for (int tries = 0; tries < 20; ++tries) {
            const Vec2 c = World_Centre(side.Items[n]);
            const engine::Rect v = side.Strip->world_view_rect();
            // The far end of a list wider than the screen shows only part of its last item.
            const float lo = across ? std::max(v.min_x(), 0.0f) + 20 : v.min_y() + 40;
            const float hi = across ? std::min(v.max_x(), 768.0f) - 20 : v.max_y() - 40;
            const float at = across ? c.x : c.y;
            if (at >= lo && at <= hi) return;
            const float shift = std::clamp((lo + hi) / 2 - at, -250.0f, 250.0f);
            const Vec2 from = across ? Vec2{(lo + hi) / 2, v.mid_y()} : Vec2{v.mid_x(), (lo + hi) / 2};
            const Vec2 to = across ? from + Vec2{shift, 0} : from + Vec2{0, shift};
            h.down_view({from.x, 1024 - from.y});
            for (int f = 1; f <= 12; ++f) {
                const Vec2 p = from + (to - from) * (float(f) / 12);
                h.tick();
                h.move_view({p.x, 1024 - p.y});
            }
            h.up_view({to.x, 1024 - to.y});
            Settle(side);
        }
        FAIL() << "item " << n << " never came into view";
    }
    // Ticks until the panel has stopped sliding and its list has stopped gliding.
    void Settle(const Category_Panel& side) {
        for (int i = 0; i < 600 && (side.Busy() || side.Strip->is_auto_scrolling()); ++i) h.tick();
    }
};

class Makeup : public Dressup_Test {
protected:
    Makeup_View* view = nullptr;

    void SetUp() override {
        Dressup_Test::SetUp();
        Start();
    }
    // Builds the level anew, as replay or the router would.
    void Start() {
        Selected_Level = 8;
        engine::director().run_with_scene(Makeup_View::createScene());
        h.tick();
        view = h.layer<Makeup_View>();
        ASSERT_NE(view, nullptr);
        // Input is back after 1 s; page 1 has grown by 1.7 s.
        h.advance(1.8);
    }
    static int Page_Of(int category) { return category == 11 ? 4 : (category - 1) / 3 + 1; }

    void Go_To_Page(int page) {
        while (view->Page < page) Tap_Arrow(view->Next_Arrow);
        while (view->Page > page) Tap_Arrow(view->Previous_Arrow);
    }
    void Tap_Arrow(engine::Sprite* arrow) {
        h.tap(arrow->position().x, arrow->position().y);
        h.advance(0.8);
    }
    // From the category pages: the category's panel open, its list at rest.
    void Open(int category) {
        ASSERT_FALSE(view->Side.Is_Open());
        Go_To_Page(Page_Of(category));
        const Vec2 at = view->Categories.Home(category);
        h.tap(at.x, at.y);
        ASSERT_TRUE(view->Side.Is_Open()) << "category " << category;
        Settle(view->Side);
    }
    void Close() {
        Tap_Node(view->Side.Close);
        Settle(view->Side);
        h.advance(0.5);  // the category buttons are back
    }
    void Tap_Item(int n) {
        Bring_Into_View(view->Side, n);
        Tap_Node(view->Side.Items[n]);
    }
    // Opens the category, taps item n, closes the panel again.
    void Choose(int category, int n) {
        Open(category);
        Tap_Item(n);
        Close();
    }
};

class Bride : public Dressup_Test {
protected:
    Bride_Dressup_View* view = nullptr;

    void SetUp() override {
        Dressup_Test::SetUp();
        Start();
    }
    void Start() {
        Selected_Level = 9;
        engine::director().run_with_scene(Bride_Dressup_View::createScene());
        h.tick();
        view = h.layer<Bride_Dressup_View>();
        ASSERT_NE(view, nullptr);
        // Input is back after 1 s; the list has glided to its top by 2 s.
        h.advance(2.1);
    }
    // A category tap; the panel in (or swapped) and its list at rest.
    void Open(int tag) {
        Tap_Node(view->Category_Button[tag]);
        ASSERT_TRUE(view->Side.Busy()) << "category " << tag;
        Settle(view->Side);
    }
    void Tap_Item(int n) {
        Bring_Into_View(view->Side, n);
        Tap_Node(view->Side.Items[n]);
    }
    void Choose(int tag, int n) {
        Open(tag);
        Tap_Item(n);
    }
};

}  // namespace dressup_test
