// A frame of every screen the router opens: one tick plus drawing the whole frame, measured
// after the screen has settled (its entry animation and transition are over).
#include <benchmark/benchmark.h>

#include "app/Level_Router.h"
#include "game/globals.h"
#include "engine/backend/headless/harness.h"
#include "engine/core/director.h"
#include "engine/fx/grid_node.h"
#include "engine/fx/progress_timer.h"
#include "engine/render/frame.h"
#include "engine/render/sprite.h"
#include "scenes/rituals/Hastmelap_View.h"
#include "scenes/rituals/Mandap_Decoration.h"
#include "scenes/rituals/Sindhoor_Popup.h"

using namespace engine;

// scale 2: a 1536 x 2048 frame drawn with the 2x art, as a tablet-sized window draws it.
static void scene_frame(benchmark::State& state, int scale) {
    const int level = static_cast<int>(state.range(0));
    Harness h;
    director().view().frame_size = director().view().design_size * float(scale);
    director().view().art_scale = scale;
    install_transition_painter();
    const router::Route* route = level < 0 ? &router::main_menu_route() : router::level_route(level);
    if (level > 0) Selected_Level = level;
    director().run_with_scene(route->make());
    h.advance(3.0);
    state.SetLabel(h.scene_name());
    Framebuffer fb;
    for (auto _ : state) {
        director().tick(Harness::kFrame);
        render_frame(fb);
        benchmark::DoNotOptimize(fb.data());
    }
    reset_globals();
}
static void BM_SceneFrame(benchmark::State& state) { scene_frame(state, 1); }
static void BM_SceneFrame_2x(benchmark::State& state) { scene_frame(state, 2); }
BENCHMARK(BM_SceneFrame)->DenseRange(-1, 15)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SceneFrame_2x)->DenseRange(-1, 15)->Unit(benchmark::kMillisecond);

// ---- level 3: haldi making and removal -------------------------------------------------------

#include "common/Held_Item.h"
#include "scenes/haldi/Haldi_Making_View.h"
#include "scenes/haldi/Haldi_Remove_View.h"

namespace {

// The making scene with three tools poured and the spoon in the bowl.
Haldi_Making_View* Haldi_Ready_To_Stir(Harness& h) {
    director().run_with_scene(Haldi_Making_View::createScene());
    h.advance(2.2);
    auto* v = h.layer<Haldi_Making_View>();
    for (int k = 1; k <= Haldi_Making_View::kTools; ++k) {
        const Vec2 tool = v->Tray.Home(k);
        h.down(tool.x, tool.y);
        h.tick();
        h.move(400, 640);
        h.tick();
        h.up(400, 640);
        h.advance(2.0);
    }
    return v;
}

// A frame while a powder pours: the held tool tilting and the powder particles running.
void BM_Haldi_Making_Frame_While_Pouring(benchmark::State& state) {
    Harness h;
    Framebuffer fb;
    auto start_pour = [&h] {
        director().replace_scene(Haldi_Making_View::createScene());
        h.advance(2.2);
        const Vec2 tool = h.layer<Haldi_Making_View>()->Tray.Home(1);
        h.down(tool.x, tool.y);
        h.tick();
        h.move(400, 640);
        h.up(400, 640);
        h.advance(0.5);  // tilted, the powder falling
    };
    director().run_with_scene(Scene::create());
    start_pour();
    int frames = 0;
    for (auto _ : state) {
        director().tick(Harness::kFrame);
        render_frame(fb);
        benchmark::DoNotOptimize(fb.data());
        // The pour lasts 1.9 s: start another before it ends.
        if (++frames == 60) {
            state.PauseTiming();
            start_pour();
            frames = 0;
            state.ResumeTiming();
        }
    }
    state.SetLabel("Haldi_Making_View");
}
BENCHMARK(BM_Haldi_Making_Frame_While_Pouring)->Unit(benchmark::kMillisecond);

// A frame while stirring: one move of the spoon and the whole frame.
void BM_Haldi_Making_Frame_While_Stirring(benchmark::State& state) {
    Harness h;
    Haldi_Making_View* v = Haldi_Ready_To_Stir(h);
    const Vec2 spoon = v->Held->position();
    h.down(spoon.x, spoon.y);
    h.tick();
    Framebuffer fb;
    int step = 0;
    for (auto _ : state) {
        h.move(step % 2 ? 360.0f : 460.0f, spoon.y);
        h.tick();
        render_frame(fb);
        benchmark::DoNotOptimize(fb.data());
        // Keep stirring: the 255th move would leave the scene.
        if (++step == 250) {
            state.PauseTiming();
            v->Powder->set_opacity(255);
            v->Paste->set_opacity(0);
            v->Stir_Moves = 0;
            step = 0;
            state.ResumeTiming();
        }
    }
    state.SetLabel("Haldi_Making_View");
}
BENCHMARK(BM_Haldi_Making_Frame_While_Stirring)->Unit(benchmark::kMillisecond);

void BM_Haldi_Remove_Frame_Settled(benchmark::State& state) {
    Harness h;
    director().run_with_scene(Haldi_Remove_View::createScene());
    h.advance(3.0);
    Framebuffer fb;
    for (auto _ : state) {
        director().tick(Harness::kFrame);
        render_frame(fb);
        benchmark::DoNotOptimize(fb.data());
    }
    state.SetLabel("Haldi_Remove_View");
}
BENCHMARK(BM_Haldi_Remove_Frame_Settled)->Unit(benchmark::kMillisecond);

// A frame while the haldi is brushed on: a touch move (about 12 points of travel, stamped
// point by point into the canvas, and the paint points counted) and the whole frame.
void BM_Haldi_Remove_Frame_While_Brushing(benchmark::State& state) {
    Harness h;
    director().run_with_scene(Haldi_Remove_View::createScene());
    h.advance(2.0);
    auto* v = h.layer<Haldi_Remove_View>();
    const Vec2 tool = v->Tray.Home(Haldi_Remove_View::kPaint);
    h.down(tool.x, tool.y);
    h.tick();
    Framebuffer fb;
    int step = 0;
    for (auto _ : state) {
        // Back and forth across the first character, away from its paint points' count.
        const float x = 150.0f + float(step % 20) * 12.0f;
        const float y = 330.0f + float((step / 20) % 2) * 40.0f;
        h.move(x, y);
        h.tick();
        render_frame(fb);
        benchmark::DoNotOptimize(fb.data());
        ++step;
        if (!v->Holding || v->Counter[Haldi_Remove_View::kPaint] >= 12) {
            state.PauseTiming();
            v->Counter[Haldi_Remove_View::kPaint] = 0;
            v->Marks.Clear();
            if (!v->Holding) {
                h.up(x, y);
                h.advance(0.6);
                h.down(tool.x, tool.y);
                h.tick();
            }
            state.ResumeTiming();
        }
    }
    state.SetLabel("Haldi_Remove_View");
}
BENCHMARK(BM_Haldi_Remove_Frame_While_Brushing)->Unit(benchmark::kMillisecond);

}  // namespace

// ---- make-up and dress-up: a frame while the item panel slides ---------------------------

#include "scenes/dressup/Bride_Dressup_View.h"
#include "scenes/dressup/Makeup_View.h"

namespace {

// Keeps the panel moving: whenever it comes to rest it is sent the other way (the make-up's
// slide out and back, with the category buttons and arrows moving and the list gliding).
void Frames_While_Sliding(benchmark::State& state, Category_Panel& side, int category) {
    state.SetLabel(scene_class_name(director().running_scene()));
    Framebuffer fb;
    for (auto _ : state) {
        if (!side.Busy()) side.Panel_Entry_Exit(category);
        director().tick(Harness::kFrame);
        render_frame(fb);
        benchmark::DoNotOptimize(fb.data());
    }
}

void BM_Makeup_Frame_While_Panel_Slides(benchmark::State& state) {
    Harness h;
    Selected_Level = 8;
    director().run_with_scene(Makeup_View::createScene());
    h.advance(3.0);
    auto* view = h.layer<Makeup_View>();
    Frames_While_Sliding(state, view->Side, 0);
    reset_globals();
}
BENCHMARK(BM_Makeup_Frame_While_Panel_Slides)->Unit(benchmark::kMillisecond);

// The dress-up panel never closes: each call slides it out and in again with the items.
void BM_Bride_Dressup_Frame_While_Panel_Slides(benchmark::State& state) {
    Harness h;
    Selected_Level = 9;
    director().run_with_scene(Bride_Dressup_View::createScene());
    h.advance(3.0);
    auto* view = h.layer<Bride_Dressup_View>();
    Frames_While_Sliding(state, view->Side, 1);
    reset_globals();
}
BENCHMARK(BM_Bride_Dressup_Frame_While_Panel_Slides)->Unit(benchmark::kMillisecond);

}  // namespace

// ---- level 2: the invitation card at its busiest: a thumbnail tapped every 0.25 s, each
// tap five star bursts and a layer change (the colour sweeping in over half a second).
#include "scenes/courtship/Card_Decoration.h"

static void BM_CardDecorationTapping(benchmark::State& state) {
    Harness h;
    install_transition_painter();
    Selected_Level = 2;
    director().run_with_scene(Card_Decoration::createScene());
    h.advance(2.1);
    constexpr float kThumbY[] = {770.69f, 598.74f, 417.58f, 244.87f};
    Framebuffer fb;
    int frame = 0, k = 0;
    for (auto _ : state) {
        if (frame % 15 == 0) {
            h.down(90, kThumbY[k]);
            k = (k + 1) % 4;
        } else if (frame % 15 == 1) {
            h.up(90, kThumbY[(k + 3) % 4]);
        }
        ++frame;
        director().tick(Harness::kFrame);
        render_frame(fb);
        benchmark::DoNotOptimize(fb.data());
    }
    reset_globals();
}
BENCHMARK(BM_CardDecorationTapping)->Unit(benchmark::kMillisecond);

// ---- level 12: the Ganesh installation while a tool is dragged about (the held item over
// the scene, its place blinking, the hint hidden), and during the finale's flower showers.
#include "engine/fx/particle_system.h"
#include "scenes/courtship/Ganpati_Sthapan.h"

static void BM_GanpatiDragging(benchmark::State& state) {
    Harness h;
    install_transition_painter();
    Selected_Level = 12;
    director().run_with_scene(Ganpati_Sthapan::createScene());
    h.advance(1.8);
    h.down(100, 80);
    h.tick();
    Framebuffer fb;
    int step = 0;
    for (auto _ : state) {
        // Back and forth over the lower half, never onto the first place's centre.
        const float x = 120.0f + float(step % 40) * 15.0f;
        h.move(x, 200.0f + float((step / 40) % 2) * 60.0f);
        ++step;
        director().tick(Harness::kFrame);
        render_frame(fb);
        benchmark::DoNotOptimize(fb.data());
    }
    reset_globals();
}
BENCHMARK(BM_GanpatiDragging)->Unit(benchmark::kMillisecond);

static void BM_GanpatiFlowerShowers(benchmark::State& state) {
    Harness h;
    install_transition_painter();
    Selected_Level = 12;
    director().run_with_scene(Ganpati_Sthapan::createScene());
    h.advance(1.8);
    auto* view = h.layer<Ganpati_Sthapan>();
    view->View_Done();  // the finale on its own: three showers and, 4 s on, the completion burst
    h.advance(4.5);     // the showers at their fullest, the burst under way
    Framebuffer fb;
    int frame = 0;
    for (auto _ : state) {
        // The showers last 8 s: start them again before they thin out.
        if (++frame % 180 == 0) {
            state.PauseTiming();
            for (Node* c : view->children())
                if (auto* p = dynamic_cast<ParticleSystem*>(c); p && p->file().rfind("Flower_", 0) == 0) p->reset_system();
            h.advance(4.5);
            state.ResumeTiming();
        }
        director().tick(Harness::kFrame);
        render_frame(fb);
        benchmark::DoNotOptimize(fb.data());
    }
    reset_globals();
}
BENCHMARK(BM_GanpatiFlowerShowers)->Unit(benchmark::kMillisecond);

// ---- levels 13 and 15 at their busiest ----------------------------------------------------

#include "engine/render/sprite.h"
#include "scenes/rituals/Photoshoot.h"
#include "scenes/rituals/Stage_Decoration.h"

// The stage in its last phase: the garland on the finger, both garlands blinking.
static void BM_StageGarlandDragFrame(benchmark::State& state) {
    Harness h;
    install_transition_painter();
    Selected_Level = 13;
    director().run_with_scene(Stage_Decoration::createScene());
    h.advance(2.0);
    auto* s = h.layer<Stage_Decoration>();
    for (float x : {180.0f, 380.0f, 580.0f}) h.tap(x, 150);
    h.advance(0.6);
    h.tap(695.29f, 292.27f);
    h.advance(1.3);
    for (int f = 0; f < 2; ++f) {
        const Rect z = s->Drop_Zone(f);
        h.drag(f == 0 ? 270 : 520, 150, z.mid_x(), z.mid_y(), 0.2);
    }
    h.advance(1.6);
    h.down(384, 150);
    h.tick();
    if (!s->Dragging) state.SkipWithError("the garland was not picked up");
    Framebuffer fb;
    int k = 0;
    for (auto _ : state) {
        h.move(384, (k++ & 1) ? 880.0f : 800.0f);
        h.tick();
        render_frame(fb);
        benchmark::DoNotOptimize(fb.data());
    }
    h.up(384, 880);
    reset_globals();
}
BENCHMARK(BM_StageGarlandDragFrame)->Unit(benchmark::kMillisecond);

// The camera's frame: backdrop and couple drawn into the canvas, the photo made, a frame drawn.
static void BM_PhotoshootCaptureFrame(benchmark::State& state) {
    Harness h;
    install_transition_painter();
    Selected_Level = 15;
    director().run_with_scene(Photoshoot::createScene());
    h.advance(2.0);
    auto* p = h.layer<Photoshoot>();
    Framebuffer fb;
    for (auto _ : state) {
        p->Photo_Click();
        h.tick();
        render_frame(fb);
        benchmark::DoNotOptimize(fb.data());
        state.PauseTiming();
        p->Photo->remove_from_parent();
        state.ResumeTiming();
    }
    reset_globals();
}
BENCHMARK(BM_PhotoshootCaptureFrame)->Unit(benchmark::kMillisecond);

// Halfway through the spin: photo and frame turned and scaled over the whole scene.
static void BM_PhotoshootSpinFrame(benchmark::State& state) {
    Harness h;
    install_transition_painter();
    Selected_Level = 15;
    director().run_with_scene(Photoshoot::createScene());
    h.advance(2.0);
    auto* p = h.layer<Photoshoot>();
    const Vec2 camera = p->Tool[Photoshoot::Camera]->position();
    h.tap(camera.x, camera.y);
    h.advance(0.6);
    p->Photo->set_rotation(135);
    p->Photo->set_scale(0.5f);
    p->Frame->set_rotation(135);
    p->Frame->set_scale(0.7f);
    Framebuffer fb;
    for (auto _ : state) {
        director().tick(Harness::kFrame);
        render_frame(fb);
        benchmark::DoNotOptimize(fb.data());
    }
    reset_globals();
}
BENCHMARK(BM_PhotoshootSpinFrame)->Unit(benchmark::kMillisecond);

// A frame of each henna scene while the cone paints: one tick with a touch move (the stroke
// erased from the henna canvas, the cone placed, the points counted) and the whole frame.
#include "engine/render/framebuffer.h"
#include "scenes/mehndi/Hand_Mahendi_View.h"
#include "scenes/mehndi/Leg_Mahendi_View.h"

template <class View> static void BM_Mehndi_Frame_While_Cone_Paints(benchmark::State& state) {
    Harness h;
    director().run_with_scene(View::createScene());
    h.advance(2.0);
    auto* view = h.layer<View>();
    // Straight to the henna tray with the cone white, as after a design choice.
    auto henna_tray = [view] {
        for (int k = 1; k <= kMehndiTools; ++k) view->Tray.Grey(k);
        view->Tray.White(7);
        view->Counter[7] = 0;
        view->Points.Set_Tags(0);
        view->Next_Stage = 4;
        view->Tool_Entry_Exit(4);
    };
    henna_tray();
    h.advance(1.0);
    const Vec2 cone = view->Tray.Home(7);
    h.down(cone.x, cone.y);
    h.tick();
    const Rect limb = view->Limb->bounding_box();
    Framebuffer fb;
    int step = 0;
    for (auto _ : state) {
        // About 12 points of travel a frame, in rows across the limb.
        const float x = limb.min_x() + 60 + float(step % 40) * 12.0f;
        const float y = limb.mid_y() - 150 + float((step / 40) % 6) * 60.0f;
        h.move(x, y);
        h.tick();
        render_frame(fb);
        benchmark::DoNotOptimize(fb.data());
        ++step;
        if (!view->Holding) {
            // Done: a fresh design under a fresh snapshot, and the cone again.
            state.PauseTiming();
            h.up(x, y);
            h.advance(0.6);
            henna_tray();
            h.advance(1.0);
            h.down(cone.x, cone.y);
            h.tick();
            state.ResumeTiming();
        }
    }
    state.SetLabel(h.scene_name());
    reset_globals();
}
BENCHMARK_TEMPLATE(BM_Mehndi_Frame_While_Cone_Paints, Hand_Mahendi_View)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Mehndi_Frame_While_Cone_Paints, Leg_Mahendi_View)->Unit(benchmark::kMillisecond);

// ---- levels 10 and 11: the groom dress-up while its panel swaps, the gajra while its panel
// slides and while choices are tapped one after another (a star burst each) -----------------

#include "scenes/dressup/Dressup.h"
#include "scenes/dressup/Gajra_View.h"

namespace {

// Each call slides the groom's panel out, loads the next items out of sight and brings it in
// with the list gliding up from its foot.
void BM_Groom_Dressup_Frame_While_Panel_Swaps(benchmark::State& state) {
    Harness h;
    Selected_Level = 10;
    director().run_with_scene(Dressup::createScene());
    h.advance(3.0);
    auto* view = h.layer<Dressup>();
    Frames_While_Sliding(state, view->Side, Dressup::kSafa - 1);
    reset_globals();
}
BENCHMARK(BM_Groom_Dressup_Frame_While_Panel_Swaps)->Unit(benchmark::kMillisecond);

void BM_Gajra_Frame_While_Panel_Slides(benchmark::State& state) {
    Harness h;
    Selected_Level = 11;
    director().run_with_scene(Gajra_View::createScene());
    h.advance(3.0);
    auto* view = h.layer<Gajra_View>();
    Frames_While_Sliding(state, view->Side, Gajra_View::kGajra - 1);
    reset_globals();
}
BENCHMARK(BM_Gajra_Frame_While_Panel_Slides)->Unit(benchmark::kMillisecond);

// The panel up, a choice tapped every quarter second: up to four bursts alive at once.
void BM_Gajra_Frame_While_Choosing(benchmark::State& state) {
    Harness h;
    Selected_Level = 11;
    director().run_with_scene(Gajra_View::createScene());
    h.advance(3.0);
    auto* view = h.layer<Gajra_View>();
    view->Side.Panel_Entry_Exit(Gajra_View::kBun - 1);
    h.advance(2.5);
    state.SetLabel("Gajra_View");
    Framebuffer fb;
    int frame = 0, k = 1;
    for (auto _ : state) {
        if (frame++ % 15 == 0) {
            view->Side.Side_Panel_Event(view->Side.Items[k], TouchEventType::ended);
            k = k % 4 + 1;  // always another choice, so each tap puts one on
        }
        director().tick(Harness::kFrame);
        render_frame(fb);
        benchmark::DoNotOptimize(fb.data());
    }
    reset_globals();
}
BENCHMARK(BM_Gajra_Frame_While_Choosing)->Unit(benchmark::kMillisecond);

}  // namespace

// ---- level 14: the mandap and its close-ups at their busiest ------------------------------

namespace {

// The mandap with step n's tool brought into the slot and at rest.
Mandap_Decoration* Mandap_At_Step(Harness& h, int n) {
    director().run_with_scene(Mandap_Decoration::createScene());
    h.advance(2.0);
    auto* m = h.layer<Mandap_Decoration>();
    m->Step = n;
    m->Tool_Entry_Exit(n);
    h.advance(2.0);
    return m;
}

void BM_MandapGarlandDrag(benchmark::State& state) {
    Harness h;
    install_transition_painter();
    Mandap_At_Step(h, Mandap_Decoration::Garland);
    h.down(384, 120);
    h.tick();
    Framebuffer fb;
    int k = 0;
    for (auto _ : state) {
        // Over the stage and back, both garlands blinking, never dropped.
        h.move(300.0f + float(k % 40), 430.0f);
        ++k;
        h.tick();
        render_frame(fb);
        benchmark::ClobberMemory();
    }
    reset_globals();
}
BENCHMARK(BM_MandapGarlandDrag)->Unit(benchmark::kMillisecond);

// The phera picture half dissolved: the grid draws the picture aside, then tile by tile.
void BM_MandapPheraDissolve(benchmark::State& state) {
    Harness h;
    install_transition_painter();
    auto* m = Mandap_At_Step(h, Mandap_Decoration::Phera);
    h.tap(384, 120);
    h.advance(3.0);
    state.SetLabel(m->Phera_Grid->has_grid() ? "mid-dissolve" : "no dissolve running");
    Framebuffer fb;
    for (auto _ : state) {
        director().tick(0);
        render_frame(fb);
        benchmark::ClobberMemory();
    }
    reset_globals();
}
BENCHMARK(BM_MandapPheraDissolve)->Unit(benchmark::kMillisecond);

// Each close-up settled: its tool at rest, the hint tapping.
template <class View> void BM_CloseupSettled(benchmark::State& state) {
    Harness h;
    install_transition_painter();
    director().run_with_scene(View::createScene());
    h.advance(3.0);
    state.SetLabel(h.scene_name());
    Framebuffer fb;
    for (auto _ : state) {
        director().tick(Harness::kFrame);
        render_frame(fb);
        benchmark::ClobberMemory();
    }
    reset_globals();
}
BENCHMARK(BM_CloseupSettled<Hastmelap_View>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CloseupSettled<Sindhoor_Popup>)->Unit(benchmark::kMillisecond);

// The hastmelap while a picture flies in with its star burst.
void BM_HastmelapPictureArriving(benchmark::State& state) {
    Harness h;
    install_transition_painter();
    director().run_with_scene(Hastmelap_View::createScene());
    h.advance(2.1);
    h.tap(384, 160);
    h.advance(0.55);
    Framebuffer fb;
    for (auto _ : state) {
        director().tick(0);
        render_frame(fb);
        benchmark::ClobberMemory();
    }
    reset_globals();
}
BENCHMARK(BM_HastmelapPictureArriving)->Unit(benchmark::kMillisecond);

// The sindoor being applied: a move event every frame on the hand.
void BM_SindoorApplying(benchmark::State& state) {
    Harness h;
    install_transition_painter();
    director().run_with_scene(Sindhoor_Popup::createScene());
    h.advance(1.8);
    h.tap(384, 120);
    h.advance(1.4);
    auto* v = h.layer<Sindhoor_Popup>();
    Framebuffer fb;
    for (auto _ : state) {
        const Vec2 p = v->Sindoor_Hand->position();
        h.down(p.x, p.y);
        h.move(p.x, p.y + 1);
        // Short of full, so every frame stays a frame of applying.
        if (v->Sindoor_Line->percentage() >= 90) v->Sindoor_Line->set_percentage(0);
        h.up(p.x, p.y);
        h.tick();
        render_frame(fb);
        benchmark::ClobberMemory();
    }
    reset_globals();
}
BENCHMARK(BM_SindoorApplying)->Unit(benchmark::kMillisecond);

}  // namespace
