// Drawing a frame again in parts against drawing it whole, on a settled level screen: where the
// tracker should stop splitting the frame and draw it whole (DamageTracker::kWholeShare).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "app/Level_Router.h"
#include "game/globals.h"
#include "engine/backend/headless/harness.h"
#include "engine/core/director.h"
#include "engine/render/damage.h"
#include "engine/render/frame.h"

using namespace engine;

namespace {

// range(0): the level; range(1): the damaged share of the frame in percent (0: the whole
// frame drawn plainly); range(2): how many rectangles share it.
void BM_FrameInParts(benchmark::State& state) {
    const int level = int(state.range(0)), share = int(state.range(1)), pieces = int(state.range(2));
    Harness h;
    install_transition_painter();
    Selected_Level = level;
    director().run_with_scene(router::level_route(level)->make());
    h.advance(3.0);
    Framebuffer fb;
    render_frame(fb);
    const std::vector<PixelRect> covers =
        opaque_covers(director().running_scene(), Affine::identity(), fb.width(), fb.height());
    // Square-ish rectangles spread down the frame, together `share` percent of it.
    std::vector<PixelRect> rects;
    const double each = double(fb.width()) * fb.height() * share / 100.0 / std::max(1, pieces);
    const int side_w = std::min(fb.width(), int(std::sqrt(each * 0.75)));
    const int side_h = std::min(fb.height() / std::max(1, pieces), int(each / std::max(1, side_w)));
    for (int i = 0; i < pieces; ++i) {
        const int y = i * fb.height() / std::max(1, pieces);
        const int x = (i % 2) ? fb.width() - side_w : 0;
        rects.push_back({x, y, x + side_w, y + side_h});
    }
    for (auto _ : state) {
        if (share == 0) render_frame(fb);
        else render_frame_parts(fb, rects, covers);
        benchmark::DoNotOptimize(fb.data());
    }
    reset_globals();
}

}  // namespace

BENCHMARK(BM_FrameInParts)
    ->ArgsProduct({{1, 4, 7}, {0}, {1}})
    ->ArgsProduct({{1, 4, 7}, {10, 25, 50, 75}, {1, 6}})
    ->Unit(benchmark::kMillisecond);
