// Level 3 under the headless runtime: the making scene started as the router starts it, or the
// removal scene on its own, with helpers that act like a player's finger in design units.
// Positions come from the scenes' own nodes, so the tests follow the layout.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/globals.h"
#include "game/progress_keys.h"
#include "common/Hand_Indication.h"
#include "common/Held_Item.h"
#include "common/Setting_Panal.h"
#include "engine/backend/headless/harness.h"
#include "engine/core/director.h"
#include "engine/fx/particle_system.h"
#include "engine/render/canvas.h"
#include "engine/render/frame.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/system/audio.h"
#include "engine/system/trace.h"
#include "engine/ui/menu.h"
#include "scenes/haldi/Haldi_Making_View.h"
#include "scenes/haldi/Haldi_Remove_View.h"

namespace haldi_test {

using engine::Color4B;
using engine::Rect;
using engine::Vec2;

inline constexpr Vec2 kPanelHome{60, 1000};
inline constexpr Vec2 kPanelLevel{150, 1000};
inline constexpr Vec2 kPanelReplay{240, 1000};
inline constexpr Vec2 kPanelNext{700, 1000};
// Over nothing of either scene.
inline constexpr Vec2 kAway{700, 300};

inline int Played(const std::string& file) {
    int n = 0;
    for (auto& f : engine::audio().effects_played()) n += f == file;
    return n;
}
// The id of the last time `file` was played looped, 0 when never.
inline unsigned Loop_Id(const std::string& file) {
    unsigned id = 0;
    for (auto& c : engine::audio().calls())
        if (c.kind == engine::AudioCall::effect && c.file == file && c.loop) id = c.id;
    return id;
}
inline int Stops_Of(unsigned id) {
    int n = 0;
    for (auto& c : engine::audio().calls()) n += c.kind == engine::AudioCall::stop && c.id == id;
    return n;
}
inline std::vector<std::string> Log_Lines(const std::string& prefix) {
    std::vector<std::string> out;
    for (auto& e : engine::trace().of_type("log"))
        if (e.get("text").rfind(prefix, 0) == 0) out.push_back(e.get("text"));
    return out;
}
inline bool Ends_With(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}
// Touch points come back through the squash with float rounding.
inline bool Same(Vec2 a, Vec2 b) { return a.distance(b) < 0.01f; }
// The tutorial hand has started a hint from `from` (it has been moving for at most a few frames).
inline bool Hint_From(Hand_Indication* hand, Vec2 from) {
    return hand->Hand->opacity() == 255 && hand->Hand->position().distance(from) < 60.0f;
}
// Index of a node among its parent's children in drawing order.
inline int Draw_Index(engine::Node* n) {
    engine::Node* p = n->parent();
    p->sort_children();
    const auto& kids = p->children();
    return int(std::find(kids.begin(), kids.end(), n) - kids.begin());
}

class Level3 : public ::testing::Test {
protected:
    engine::Harness h;

    void Start(engine::Scene* scene, double settle) {
        progress::write_unlock_defaults();
        Selected_Level = 3;
        First_Time = 1;  // the launch's start-up animation is over
        engine::director().run_with_scene(scene);
        h.tick();
        h.advance(settle);
    }
    void Down(Vec2 p) {
        h.down(p.x, p.y);
        h.tick();
    }
    void Move(Vec2 p) {
        h.move(p.x, p.y);
        h.tick();
    }
    void Up(Vec2 p) {
        h.up(p.x, p.y);
        h.tick();
    }
};

// ---- the making scene ---------------------------------------------------------------------

class Making : public Level3 {
protected:
    // Input is back after 1 s; the last tool has grown by 2.0 s.
    void SetUp() override {
        Start(Haldi_Making_View::createScene(), 2.1);
        ASSERT_NE(view(), nullptr);
    }
    Haldi_Making_View* view() const { return h.layer<Haldi_Making_View>(); }
    Vec2 Tool_Pos(int k) const { return view()->Tray.Home(k); }
    // Well inside the bowl back, far from the tray.
    Vec2 Bowl() const {
        const Rect b = view()->Bowl_Back->bounding_box();
        return {b.mid_x(), b.mid_y()};
    }
    // Down on tool k and one frame; true when it is in the hand.
    bool Pick(int k) {
        Down(Tool_Pos(k));
        return view()->Holding && view()->Current_Tool == k;
    }
    // Tool k from the tray over the bowl and the finger lifted, then the pour or the settle.
    void Use(int k) {
        ASSERT_TRUE(Pick(k)) << "tool " << k;
        Move(Bowl());
        ASSERT_FALSE(view()->Holding) << "tool " << k << " was not used on the bowl";
        Up(Bowl());
        h.advance(k == Haldi_Making_View::kSpoon ? 0.5 : 2.0);
    }
    void Use_All_Tools() {
        for (int k = 1; k <= Haldi_Making_View::kTools; ++k) Use(k);
    }
    Vec2 Spoon() const { return view()->Held->position(); }
    // The first touch on the spoon and `moves` moves over the given x positions in turn.
    void Stir(int moves, std::vector<float> xs = {360, 460}) {
        if (!view()->Holding) Down(Spoon());
        for (int m = 0; m < moves && view(); ++m) Move({xs[m % xs.size()], Spoon().y});
    }
};

// ---- the removal scene --------------------------------------------------------------------

class Removal : public Level3 {
protected:
    // Input is back after 1 s; the tools have grown by 1.45 s.
    void SetUp() override {
        Start(Haldi_Remove_View::createScene(), 1.6);
        ASSERT_NE(view(), nullptr);
    }
    Haldi_Remove_View* view() const { return h.layer<Haldi_Remove_View>(); }
    Vec2 Tool_Pos(int k) const { return view()->Tray.Home(k); }
    Vec2 Point(int i) const { return view()->Points.Marker(std::size_t(i))->position(); }
    bool Pick(int k) {
        Down(Tool_Pos(k));
        return view()->Holding && view()->Current_Tool == k;
    }
    // Moves in steps of about `step` points from where the finger is to `to`.
    void Stroke(Vec2 from, Vec2 to, float step = 12) {
        const int n = std::max(1, int(from.distance(to) / step));
        for (int s = 1; s <= n && view()->Holding; ++s) Move(from + (to - from) * (float(s) / float(n)));
    }
    // Through the paint points in order, stopping early once the tool is put back.
    Vec2 Paint_Route(Vec2 from, int first = 0, int last = Haldi_Remove_View::kPoints - 1) {
        Vec2 at = from;
        for (int i = first; i <= last && view()->Holding; ++i) {
            Stroke(at, Point(i));
            at = Point(i);
        }
        // The tool trails the finger by one move: one more to reach the last point.
        if (view()->Holding) Move(at + Vec2{2, 2});
        return at;
    }
    // Tool k picked up, brushed until it is finished, the finger lifted and the finish done.
    void Finish(int k) {
        ASSERT_TRUE(Pick(k)) << "tool " << k;
        const Vec2 at = Paint_Route(Tool_Pos(k));
        ASSERT_FALSE(view()->Holding) << "tool " << k << " did not finish, counter " << view()->Counter[k];
        Up(at);
        h.advance(0.4);
    }

    // What the screen shows at a design point (through the 0.8 squash).
    Color4B Screen(Vec2 design) {
        engine::render_frame(frame);
        const float screen_y = 512 + 0.8f * (design.y - 512);
        return frame.pixel(int(design.x), int(1024 - screen_y));
    }
    // What a sprite's own image holds under a design point (the sprite unrotated, unscaled).
    static Color4B Image_At(engine::Sprite* s, Vec2 design) {
        const Rect b = s->bounding_box();
        const auto& img = s->texture()->image();
        const int x = int(design.x - b.min_x());
        const int y = int(b.max_y() - design.y);
        return img.pixel(std::clamp(x, 0, img.width() - 1), std::clamp(y, 0, img.height() - 1));
    }
    static bool Near(Color4B a, Color4B b, int tolerance = 24) {
        return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
               std::abs(a.b - b.b) <= tolerance && std::abs(a.a - b.a) <= tolerance;
    }
    // A character's look at a point, plain or with haldi, from their images.
    ::testing::AssertionResult Shows(Vec2 p, bool haldi) {
        const int c = p.x < view()->Characters[1]->bounding_box().min_x() ? 0 : 1;
        const Color4B got = Screen(p);
        const Color4B want = Image_At(haldi ? view()->Haldi_Characters[c] : view()->Characters[c], p);
        const Color4B other = Image_At(haldi ? view()->Characters[c] : view()->Haldi_Characters[c], p);
        if (Near(got, want) && !Near(got, other)) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "at " << p.x << "," << p.y << " the screen shows " << int(got.r) << ","
                                             << int(got.g) << "," << int(got.b) << "," << int(got.a) << ", the "
                                             << (haldi ? "haldi" : "plain") << " look is " << int(want.r) << ","
                                             << int(want.g) << "," << int(want.b) << "," << int(want.a);
    }
    ::testing::AssertionResult Shows_Haldi(Vec2 p) { return Shows(p, true); }
    ::testing::AssertionResult Shows_Plain(Vec2 p) { return Shows(p, false); }

    engine::Framebuffer frame;
};

}  // namespace haldi_test
