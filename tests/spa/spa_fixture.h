// Plays a spa scene by touch through the headless harness: pick a tool up in the tray, drag it
// over the face, let go. Positions come from the scene's own nodes, so the tests follow the
// layout instead of copying it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/backend/headless/harness.h"
#include "engine/core/director.h"
#include "common/Hand_Indication.h"
#include "common/Setting_Panal.h"
#include "engine/render/canvas.h"
#include "engine/render/frame.h"
#include "engine/render/framebuffer.h"
#include "engine/render/sprite.h"
#include "engine/ui/menu.h"
#include "engine/system/audio.h"
#include "scenes/spa/Bridal_Spa_View.h"
#include "scenes/spa/Groom_Spa_View.h"
#include "tests/support/shown.h"

namespace spa_test {

using engine::Rect;
using engine::Vec2;

// Time for the panel to let input in and set 1 to pop in.
constexpr double kSettle = 1.8;

template <class View> class Spa_Test : public ::testing::Test {
protected:
    void SetUp() override {
        engine::director().run_with_scene(View::createScene());
        h.tick();
        view = h.layer<View>();
        ASSERT_NE(view, nullptr);
        h.advance(kSettle);
    }

    Vec2 Tool_Pos(int k) const { return view->Tray.Home(k); }
    // Waits until the busy timer, the arrows and the held sprite are idle.
    void Settle() {
        auto busy = [this] {
            for (engine::Node* n : {static_cast<engine::Node*>(view->Background), static_cast<engine::Node*>(view->Eye_Dirt),
                                    static_cast<engine::Node*>(view->Cucumbers[0]), static_cast<engine::Node*>(view->Lemons[0]),
                                    static_cast<engine::Node*>(view->Next_Arrow),
                                    static_cast<engine::Node*>(view->Previous_Arrow)})
                if (n->running_action_count() > 0) return true;
            return view->Held->Busy();
        };
        for (int i = 0; i < 900 && busy(); ++i) h.tick();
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

    // Back and forth over a rectangle in rows; stops early once the tool has been put back.
    int Scrub(Rect area, int rows = 12, int steps = 24) {
        int moves = 0;
        for (int r = 0; r <= rows && view->Holding; ++r) {
            const float y = area.max_y() - area.size.height * float(r) / float(rows);
            for (int s = 0; s <= steps && view->Holding; ++s) {
                const float f = float(s) / float(steps);
                const float x = (r % 2 == 0) ? area.min_x() + area.size.width * f : area.max_x() - area.size.width * f;
                Move({x, y});
                ++moves;
            }
        }
        return moves;
    }
    // Where the finger goes so that each tool's working area sweeps every point on the face.
    Rect Face_Sweep(int k) const {
        Rect pts = Points_Bounds();
        const Rect held = view->Held->bounding_box();
        const float w = held.size.width, hh = held.size.height;
        switch (k) {
            case 1: case 4: case 7:  // the strip along the top-left of the held image
                return {pts.min_x() + w / 2 - 20, pts.min_y() - hh / 2 + 5, pts.size.width, pts.size.height + 20};
            case 2: case 5: case 8:  // the spray lands left of and below the head
                return {pts.min_x() + w / 2 + 20, pts.min_y() + 20, pts.size.width, pts.size.height};
            case 14:  // the steam box above the middle
                return {pts.min_x(), pts.min_y() - 25, pts.size.width, pts.size.height};
            default: return {pts.min_x(), pts.min_y(), pts.size.width, pts.size.height};
        }
    }
    Rect Points_Bounds() const {
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (const Vec2& p : view->Config.points) {
            x0 = std::min(x0, p.x); y0 = std::min(y0, p.y);
            x1 = std::max(x1, p.x); y1 = std::max(y1, p.y);
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }

    // Picks tool k up, works the whole face until the use is done, lets go and settles.
    void Use_Fully(int k) {
        ASSERT_TRUE(Pick(k)) << "tool " << k;
        for (int round = 0; round < 12 && view->Holding; ++round) Scrub(Face_Sweep(k));
        ASSERT_FALSE(view->Holding) << "tool " << k << " did not finish, counter " << view->Counter[k];
        Release();
        Settle();
    }
    // Pulls the plucker or pimple tool across every target, letting each pinch finish.
    void Touch_Targets(int k, const std::vector<engine::Sprite*>& targets) {
        ASSERT_TRUE(Pick(k));
        for (engine::Sprite* t : targets) {
            if (!view->Holding) break;
            const Rect held = view->Held->bounding_box();
            // The tip is the held image's top-left corner.
            const Vec2 at = Target_Centre(t) + Vec2{held.size.width / 2 - 10, -(held.size.height / 2 - 10)};
            Move(at);
            h.advance(0.2);
        }
        ASSERT_FALSE(view->Holding) << "tool " << k;
        Release();
        Settle();
    }
    Vec2 Target_Centre(engine::Sprite* s) const {
        const Rect b = s->bounding_box();
        Vec2 c{b.mid_x(), b.mid_y()};
        if (s->parent() != view) c = s->parent()->node_to_parent().apply(c);
        return c;
    }
    // Drops an eye pad or slice on both slots.
    void Place_Both(int k, const std::array<engine::Sprite*, 2>& slots) {
        for (int s = 0; s < 2; ++s) {
            Settle();
            ASSERT_TRUE(Pick(k)) << "tool " << k << " slot " << s;
            const Rect b = slots[s]->bounding_box();
            Move({b.mid_x(), b.mid_y()});
            Release();
        }
        Settle();
    }

    void Next_Set() {
        h.tap(view->Next_Arrow->position().x, view->Next_Arrow->position().y);
        Settle();
        h.advance(0.8);
    }
    void Previous_Set() {
        h.tap(view->Previous_Arrow->position().x, view->Previous_Arrow->position().y);
        Settle();
        h.advance(0.8);
    }

    void Play_Washing_Set(int first) {
        for (int k = first; k < first + 3; ++k) Use_Fully(k);
    }
    void Play_Set_4() {
        Touch_Targets(10, {view->Pimples.begin(), view->Pimples.end()});
        Touch_Targets(11, {view->Hairs.begin(), view->Hairs.end()});
    }
    // Sets 5 and 6 without waiting for completion; the eye-mask step only where it exists.
    void Play_Set_5() {
        if (!view->Config.eye_mask_done) {
            Place_Both(12, view->Eye_Pads);
            h.advance(2.6);
        }
        Place_Both(13, view->Cucumbers);
        h.advance(4.6);
        Use_Fully(14);
    }
    void Play_Set_6() {
        Place_Both(15, view->Lemons);
        h.advance(4.6);
        Use_Fully(16);
    }
    // From set 1 on the tray to every tool use done.
    void Play_All() {
        Play_Washing_Set(1);
        Next_Set();
        Play_Washing_Set(4);
        Next_Set();
        Play_Washing_Set(7);
        Next_Set();
        Play_Set_4();
        Next_Set();
        Play_Set_5();
        Next_Set();
        Play_Set_6();
    }

    // How the dirt shows on the face at the start. The face the player sees is the canvas's
    // capture of the live character; the capture redraws it closely but not to the pixel.
    struct Dirt_Seen {
        int live = 0;        // pixels the dust adds to the live character (the canvas hidden)
        int in_picture = 0;  // how much further the picture is from the bare face than from the live one
    };
    Dirt_Seen Dirt() {
        engine::Node* canvas = view->Face.Canvas();
        engine::Framebuffer shown, live, bare;
        engine::render_frame(shown);
        canvas->set_visible(false);
        engine::render_frame(live);
        for (engine::Sprite* d : view->Dust) d->set_visible(false);
        engine::render_frame(bare);
        for (engine::Sprite* d : view->Dust) d->set_visible(true);
        canvas->set_visible(true);
        return {test_support::Pixels_Differing(live, bare),
                test_support::Pixels_Differing(shown, bare) - test_support::Pixels_Differing(shown, live)};
    }

    void Expect_Dirt_Seen() {
        const Dirt_Seen d = Dirt();
        EXPECT_GT(d.live, 500) << "the dust is drawn over the face";
        EXPECT_GT(d.in_picture, 100) << "the face the player sees holds the dust";
    }

    int Played(const std::string& file) const {
        int n = 0;
        for (auto& f : engine::audio().effects_played()) n += f == file;
        return n;
    }

    engine::Harness h;
    View* view = nullptr;
};

}  // namespace spa_test
