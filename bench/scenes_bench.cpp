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
