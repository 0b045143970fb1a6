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
