// A frame of every screen the router opens: one tick plus drawing the whole frame, measured
// after the screen has settled (its entry animation and transition are over).
#include <benchmark/benchmark.h>

#include "app/Level_Router.h"
#include "app/globals.h"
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

static void BM_SceneFrame(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    Harness h;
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
BENCHMARK(BM_SceneFrame)->DenseRange(-1, 15)->Unit(benchmark::kMillisecond);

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
