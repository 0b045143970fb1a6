// Building each screen the story passes through, as its loading screen does (createScene),
// with the images decoded afresh (cold: the first visit) and from the texture cache (warm:
// a replay); and the launch to the first drawn frame. Targets: every scene built in <= 30 ms,
// launch to first frame <= 50 ms.
#include <benchmark/benchmark.h>

#include <optional>

#include "app/AppDelegate.h"
#include "app/Level_Router.h"
#include "game/globals.h"
#include "engine/backend/headless/harness.h"
#include "engine/core/director.h"
#include "engine/core/ref.h"
#include "engine/render/frame.h"
#include "engine/render/texture.h"
#include "engine/system/store.h"
#include "scenes/courtship/Dot_connect.h"
#include "scenes/haldi/Haldi_Remove_View.h"
#include "scenes/rituals/Hastmelap_View.h"
#include "scenes/rituals/Sindhoor_Popup.h"

using namespace engine;

namespace {

using Factory = Scene* (*)();

// The scenes a level pushes over itself or goes on to, after the router's.
constexpr std::pair<const char*, Factory> kChained[] = {
    {"Dot_connect", &Dot_connect::createScene},
    {"Haldi_Remove_View", &Haldi_Remove_View::createScene},
    {"Hastmelap_View", &Hastmelap_View::createScene},
    {"Sindhoor_Popup", &Sindhoor_Popup::createScene},
};

void build(benchmark::State& state, Factory make, int level, const char* name, bool cold) {
    Harness h;
    if (level > 0) Selected_Level = level;
    { RefPtr<Scene> warm_up(make()); }
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            textures().clear();
            state.ResumeTiming();
        }
        RefPtr<Scene> s(make());
        benchmark::DoNotOptimize(s.get());
        state.PauseTiming();
        s = RefPtr<Scene>();
        AutoreleasePool::instance().drain();
        state.ResumeTiming();
    }
    state.SetLabel(name);
    reset_globals();
}

void BM_SceneBuild(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    const bool cold = state.range(1) != 0;
    const router::Route* route = level < 0 ? &router::main_menu_route() : router::level_route(level);
    build(state, route->make, level, route->scene_class, cold);
}
BENCHMARK(BM_SceneBuild)->ArgsProduct({benchmark::CreateDenseRange(-1, 15, 1), {1, 0}})->Unit(benchmark::kMillisecond);

void BM_ChainedSceneBuild(benchmark::State& state) {
    const auto& [name, make] = kChained[state.range(0)];
    build(state, make, 0, name, state.range(1) != 0);
}
BENCHMARK(BM_ChainedSceneBuild)->ArgsProduct({{0, 1, 2, 3}, {1, 0}})->Unit(benchmark::kMillisecond);

// did_finish_launching (store defaults, host preloads, the first loading screen), one tick
// and the first frame drawn, from a cold texture cache. Wall time counts: the store's
// durable write waits for the disk.
void BM_LaunchToFirstFrame(benchmark::State& state) {
    Framebuffer fb;
    for (auto _ : state) {
        state.PauseTiming();
        std::optional<Harness> h;
        h.emplace();
        textures().clear();
        install_transition_painter();
        auto app = std::make_unique<AppDelegate>();
        state.ResumeTiming();
        // As the session launches: the default flags reach the disk in one durable write.
        store().begin_batch();
        app->did_finish_launching();
        store().end_batch();
        director().tick(Harness::kFrame);
        render_frame(fb);
        benchmark::DoNotOptimize(fb.data());
        state.PauseTiming();
        director().reset();
        app.reset();
        reset_globals();
        h.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LaunchToFirstFrame)->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace
