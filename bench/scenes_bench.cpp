// A frame of every screen the router opens: one tick plus drawing the whole frame, measured
// after the screen has settled (its entry animation and transition are over).
#include <benchmark/benchmark.h>

#include "app/Level_Router.h"
#include "app/globals.h"
#include "engine/backend/headless/harness.h"
#include "engine/core/director.h"
#include "engine/render/frame.h"
#include "engine/render/sprite.h"
#include "scenes/rituals/Photoshoot.h"
#include "scenes/rituals/Stage_Decoration.h"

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

// ---- levels 13 and 15 at their busiest ----------------------------------------------------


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
