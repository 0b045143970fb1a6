// A frame of the bridal spa while the soap brushes the face: one tick with a touch move
// (the canvas erase along the finger and the point count) and the whole frame rendered.
#include <benchmark/benchmark.h>

#include "bench/kernel_sets.h"
#include "engine/backend/headless/harness.h"
#include "engine/core/director.h"
#include "engine/render/frame.h"
#include "engine/render/framebuffer.h"
#include "scenes/spa/Bridal_Spa_View.h"

namespace {

void BM_Spa_Frame_While_Brushing(benchmark::State& state) {
    engine::Harness h;
    engine::director().run_with_scene(Bridal_Spa_View::createScene());
    h.advance(2.0);
    auto* view = h.layer<Bridal_Spa_View>();
    const engine::Vec2 tool = view->Tray.Home(1);
    h.down(tool.x, tool.y);
    h.tick();
    engine::Framebuffer fb;
    int step = 0;
    for (auto _ : state) {
        // About 12 points of travel a frame, back and forth across the face.
        const float x = 260.0f + float(step % 20) * 12.0f;
        const float y = 330.0f + float((step / 20) % 2) * 120.0f;
        h.move(x, y);
        h.tick();
        engine::render_frame(fb);
        benchmark::DoNotOptimize(fb.data());
        ++step;
        // Keep brushing: start over with a fresh soap round once the use is done.
        if (!view->Holding) {
            state.PauseTiming();
            view->Counter[1] = 0;
            view->Cream_Marks.Clear();
            view->Tray.White(1);
            h.up(x, y);
            h.advance(0.6);
            h.down(tool.x, tool.y);
            h.tick();
            state.ResumeTiming();
        }
    }
}
const bool brushing_sets = register_per_kernel_set("BM_Spa_Frame_While_Brushing", BM_Spa_Frame_While_Brushing, benchmark::kMillisecond);

}  // namespace

namespace {

// The same scene and frame without brushing, to tell the drawing from the brush.
void BM_Spa_Frame_Idle(benchmark::State& state) {
    engine::Harness h;
    engine::director().run_with_scene(Bridal_Spa_View::createScene());
    h.advance(2.0);
    engine::Framebuffer fb;
    for (auto _ : state) {
        h.tick();
        engine::render_frame(fb);
        benchmark::DoNotOptimize(fb.data());
    }
}
BENCHMARK(BM_Spa_Frame_Idle)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// One 60-point move of the spa's brush (60 stamps of the 1.6x erasing brush) across the face
// canvas, the cost a finger adds to a frame.
void BM_Spa_Brush_Move_60(benchmark::State& state) {
    engine::Harness h;
    engine::director().run_with_scene(Bridal_Spa_View::createScene());
    h.advance(2.0);
    auto* view = h.layer<Bridal_Spa_View>();
    int step = 0;
    for (auto _ : state) {
        const float y = 300.0f + float(step % 40) * 10.0f;
        view->Face.Erase_Line({230.0f, y}, {290.5f, y + 0.3f});
        ++step;
    }
}
BENCHMARK(BM_Spa_Brush_Move_60)->Unit(benchmark::kMicrosecond);

}  // namespace
