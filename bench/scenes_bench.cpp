// A frame of every screen the router opens: one tick plus drawing the whole frame, measured
// after the screen has settled (its entry animation and transition are over).
#include <benchmark/benchmark.h>

#include "app/Level_Router.h"
#include "app/globals.h"
#include "engine/backend/headless/harness.h"
#include "engine/core/director.h"
#include "engine/render/frame.h"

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
