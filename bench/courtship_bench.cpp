// Frames of level 1 (tick + full render): the finished date with its bursts and music
// notes, and the dot connect while a finger traces through the dots.
#include <benchmark/benchmark.h>

#include "game/globals.h"
#include "engine/backend/headless/harness.h"
#include "engine/render/frame.h"
#include "engine/render/framebuffer.h"
#include "engine/render/sprite.h"
#include "scenes/courtship/Dating_View.h"
#include "scenes/courtship/Dot_connect.h"

using namespace engine;

namespace {

void BM_DatingFrame(benchmark::State& state) {
    Harness h;
    install_transition_painter();
    director().run_with_scene(Dating_View::createScene());
    h.advance(2.5);
    h.tap(85, 100);
    h.advance(0.8);
    h.drag(535, 100, 423.35f, 573.16f, 0.2);  // the music notes start
    h.advance(2);
    Framebuffer fb;
    for (auto _ : state) {
        h.tick();
        render_frame(fb);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DatingFrame)->Unit(benchmark::kMillisecond);

void BM_DotConnectTracingFrame(benchmark::State& state) {
    Harness h;
    install_transition_painter();
    director().run_with_scene(Dot_connect::createScene());
    h.advance(1.1);
    auto* d = h.layer<Dot_connect>();
    const Vec2 start = d->Dot[1]->position();
    h.down(start.x, start.y);
    Framebuffer fb;
    int k = 1;
    for (auto _ : state) {
        // Back and forth over the first dots: every move runs the full 37-dot hit test.
        const Vec2 p = d->Dot[k]->position();
        h.move(p.x, p.y);
        k = k % 30 + 1;
        h.tick();
        render_frame(fb);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DotConnectTracingFrame)->Unit(benchmark::kMillisecond);

}  // namespace
