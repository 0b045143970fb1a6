// Plays a henna scene by touch through the headless harness: pick a tool up in the tray, lead
// its working corner over the points on the limb, let go; tap a design in the strip.
// Positions come from the scene's own nodes and tables, so the tests follow the layout.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/globals.h"
#include "game/progress_keys.h"
#include "common/Hand_Indication.h"
#include "common/Setting_Panal.h"
#include "engine/backend/headless/harness.h"
#include "engine/core/director.h"
#include "engine/render/canvas.h"
#include "engine/render/frame.h"
#include "engine/render/framebuffer.h"
#include "engine/render/image_io.h"
#include "engine/render/sprite.h"
#include "engine/system/audio.h"
#include "engine/system/store.h"
#include "engine/ui/button.h"
#include "engine/ui/menu.h"
#include "engine/ui/scroll_view.h"
#include "scenes/mehndi/Hand_Mahendi_View.h"
#include "scenes/mehndi/Leg_Mahendi_View.h"
#include "tests/support/own_dir.h"

namespace mehndi_test {

using engine::Rect;
using engine::Vec2;

// Time for the panel to let input in and the washing tray to pop in.
constexpr double kSettle = 1.8;

// Where the finger goes, from a point, so that the tool's working area lies on that point.
inline Vec2 Finger_Offset(Mahendi_View::Kind kind) {
    switch (kind) {
        case Mahendi_View::Kind::shower: return {90, 20};   // the spray lands left of and below the head
        case Mahendi_View::Kind::towel: return {10, 10};
        case Mahendi_View::Kind::cream: return {45, -87};   // the stroke leaves the cream up and left
        case Mahendi_View::Kind::cone: return {20, 0};
        default: return {0, 0};
    }
}

template <class View> class Mehndi_Test : public ::testing::Test {
protected:
    void SetUp() override {
        progress::write_unlock_defaults();
        Selected_Level = std::is_same_v<View, Hand_Mahendi_View> ? 6 : 7;
        First_Time = 1;  // past the start-up animation, as when the level is opened from the selection
        engine::director().run_with_scene(View::createScene());
        h.tick();
        view = h.layer<View>();
        ASSERT_NE(view, nullptr);
        h.advance(kSettle);
    }
    void TearDown() override { reset_globals(); }

    Vec2 Tool_Pos(int k) const { return view->Tray.Home(k); }
    Vec2 Point(std::size_t i) const { return view->Config.points[i]; }
    int Points() const { return static_cast<int>(view->Config.points.size()); }

    // Waits until the busy timer and the held sprite are idle.
    void Settle() {
        for (int i = 0; i < 900 && (view->Background->running_action_count() > 0 || view->Held->Busy()); ++i) h.tick();
        h.tick();
    }
    // Down on tool k and one frame; true when it is in the hand.
    bool Pick(int k) {
        h.down(Tool_Pos(k).x, Tool_Pos(k).y);
        h.tick();
        return view->Holding && view->Current_Tool == k;
    }
    void Move(Vec2 p) {
        h.move(p.x, p.y);
        h.tick();
    }
    void Release(Vec2 p) {
        h.up(p.x, p.y);
        h.tick();
    }
    void Release() { Release(Tool_Pos(view->Current_Tool)); }

    // Leads the held tool over points [first, last) in order, in small steps; stops as soon
    // as the tool has been put back. Returns the number of moves.
    int Visit(int first, int last) {
        const Vec2 off = Finger_Offset(Mahendi_View::Kind_Of(view->Current_Tool));
        int moves = 0;
        Vec2 at = last_;
        for (int i = first; i < last && view->Holding; ++i) {
            const Vec2 to = Point(i) + off;
            const int steps = std::max(1, int(at.distance(to) / 12));
            for (int s = 1; s <= steps && view->Holding; ++s, ++moves) Move(at + (to - at) * (float(s) / float(steps)));
            // A last little step, so that the strokes that lag one move behind reach the point.
            if (view->Holding) Move(to + Vec2{2, 2}), ++moves;
            at = to + Vec2{2, 2};
        }
        last_ = at;
        return moves;
    }
    // Picks tool k up, visits every point until the use is done, lets go and settles.
    void Use_Fully(int k) {
        ASSERT_TRUE(Pick(k)) << "tool " << k;
        last_ = Tool_Pos(k);
        for (int round = 0; round < 4 && view->Holding; ++round) Visit(0, Points());
        ASSERT_FALSE(view->Holding) << "tool " << k << " did not finish, counter " << view->Counter[k];
        Release();
        Settle();
    }
    // The same in as few moves as the tool allows: one a point. Returns the moves made.
    int Use_Quickly(int k) {
        EXPECT_TRUE(Pick(k)) << "tool " << k;
        const Vec2 off = Finger_Offset(Mahendi_View::Kind_Of(k));
        int moves = 0;
        for (int round = 0; round < 2 && view->Holding; ++round)
            for (int i = 0; i < Points() && view->Holding; ++i, ++moves) Move(Point(i) + off);
        EXPECT_FALSE(view->Holding) << "tool " << k << " did not finish, counter " << view->Counter[k];
        Release();
        Settle();
        return moves;
    }
    void Play_Tray(int first) {
        for (int k = first; k < first + 3; ++k) ASSERT_NO_FATAL_FAILURE(Use_Fully(k));
        // The next tray (or the strip) arrives 1.3 s after a towel and takes 0.7 s (1 s) to be in.
        h.advance(1.2);
    }
    // The centre of thumbnail n, in design units of the layer.
    Vec2 Thumb_At(int n) const {
        engine::Button* t = view->Thumb[n];
        const engine::Size s = t->content_size();
        return view->convert_to_node_space(t->convert_to_world_space({s.width / 2, s.height / 2}));
    }
    // Scrolls the strip so that thumbnail n is well inside the window.
    void Bring_Into_View(int n) {
        for (int tries = 0; tries < 8; ++tries) {
            const Vec2 at = Thumb_At(n);
            if (at.x > 80 && at.x < 688) return;
            const float dx = at.x > 688 ? -250.0f : 250.0f;
            // Drag on empty strip ground between thumbnails would need a gap; drag from a thumbnail
            // instead: past the take-over distance the strip scrolls.
            const Vec2 from{384, at.y};
            h.down(from.x, from.y);
            for (int f = 1; f <= 10; ++f) {
                h.move(from.x + dx * float(f) / 10.0f, from.y);
                h.tick();
            }
            h.up(from.x + dx, from.y);
            h.advance(0.6);
        }
    }
    void Tap_Thumb(int n) {
        Bring_Into_View(n);
        const Vec2 at = Thumb_At(n);
        h.tap(at.x, at.y);
    }
    // A design tapped on the strip once it is up, then the henna tray in.
    void Choose(int n) {
        Tap_Thumb(n);
        h.advance(1.0 + 0.8);
        Settle();
    }
    void Play_Washing_And_Preparing() {
        ASSERT_NO_FATAL_FAILURE(Play_Tray(1));
        ASSERT_NO_FATAL_FAILURE(Play_Tray(4));
    }
    // Cone, shower and dryer, and the second after the dryer in which the level completes.
    void Play_Henna() {
        for (int k = 7; k <= 9; ++k) ASSERT_NO_FATAL_FAILURE(Use_Fully(k));
        h.advance(1.0);
    }

    // Plays every tool use before tool k (choosing design 1 on the way to the henna tray),
    // so that tool k is white in its tray.
    void Reach_Tool(int k) {
        for (int j = 1; j < std::min(k, 7); ++j) {
            ASSERT_NO_FATAL_FAILURE(Use_Fully(j));
            if (j == 3 || j == 6) h.advance(1.2);
        }
        if (k < 7) return;
        Choose(1);
        for (int j = 7; j < k; ++j) ASSERT_NO_FATAL_FAILURE(Use_Fully(j));
    }
    // The washing and preparing trays done, the design strip up.
    void Reach_Strip() {
        for (int j = 1; j <= 6; ++j) ASSERT_NO_FATAL_FAILURE(Use_Fully(j));
        h.advance(1.2);
    }

    // The henna canvas at a point of the layer (canvas pixels line up with layer space).
    std::uint32_t Canvas_Alpha(Vec2 p) const {
        const engine::Framebuffer& fb = view->Henna.Canvas()->framebuffer();
        return engine::pixel_a(fb.at(int(p.x), fb.height() - 1 - int(p.y)));
    }
    std::uint64_t Canvas_Alpha_Sum() const {
        const engine::Framebuffer& fb = view->Henna.Canvas()->framebuffer();
        std::uint64_t sum = 0;
        for (int y = 0; y < fb.height(); ++y)
            for (int x = 0; x < fb.width(); ++x) sum += engine::pixel_a(fb.at(x, y));
        return sum;
    }

    int Played(const std::string& file) const {
        int n = 0;
        for (auto& f : engine::audio().effects_played()) n += f == file;
        return n;
    }

    void Shoot(const std::string& name) {
        engine::Framebuffer fb;
        engine::render_frame(fb);
        EXPECT_TRUE(engine::write_png(fb, (test_support::Own_Dir() / name).string()));
    }

    engine::Harness h;
    View* view = nullptr;
    Vec2 last_;
};

}  // namespace mehndi_test
