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
