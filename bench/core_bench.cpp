// Engine core costs: a frame tick, a touch through many listeners, store writes.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <string>

#include "engine/action/action.h"
#include "engine/backend/headless/harness.h"
#include "engine/core/director.h"
#include "engine/system/store.h"

using namespace engine;

static void BM_TickThousandNodesWithSequences(benchmark::State& state) {
    Harness h;
    Scene* scene = Scene::create();
    director().run_with_scene(scene);
    std::vector<Node*> nodes;
    for (int i = 0; i < 1000; ++i) {
        Node* n = Node::create();
        scene->add_child(n);
        nodes.push_back(n);
    }
    auto restart = [&] {
        // The actions repeat forever, so none runs out while ticks are measured and every tick
        // advances all 1000 nodes.
        for (Node* n : nodes)
            n->run_action(repeat_forever(seq(move_by(0.5f, {10, 0}), scale_to(0.5f, 1.2f), fade_to(0.5f, 100))));
    };
    restart();
    // A fixed step keeps the simulated time per tick the same on a slow or a fast machine.
    for (auto _ : state) director().tick(1.0f / 60);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_TickThousandNodesWithSequences)->Unit(benchmark::kMicrosecond);

static void BM_TouchThroughFiveHundredListeners(benchmark::State& state) {
    Harness h;
    Scene* scene = Scene::create();
    director().run_with_scene(scene);
    int hits = 0;
    for (int i = 0; i < 500; ++i) {
        Node* n = Node::create();
        // The z orders cycle through 0 to 6, so the listeners' nodes are not simply stacked in the
        // order they were added.
        scene->add_child(n, i % 7);
        TouchListener l;
        l.on_began = [&hits](Touch&, Event&) {
            ++hits;
            // Declines the touch, so it stays unclaimed and passes on to the next listener.
            return false;
        };
        director().dispatcher().add_touch_listener(l, n);
    }
    for (auto _ : state) director().dispatcher().touch_began(0, {100, 100});
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_TouchThroughFiveHundredListeners)->Unit(benchmark::kMicrosecond);

// The launch writes 170 unlock keys, each followed by a flush.
static void write_170_keys() {
    for (int i = 1; i <= 170; ++i) {
        // Two of every three values are true: keys 1 and 2 are, key 3 is not.
        store().set_bool("Key[" + std::to_string(i) + "]", i % 3 != 0);
        store().flush();
    }
}

static void BM_StoreWritesOnAFreshStore(benchmark::State& state) {
    Harness h;
    for (auto _ : state) {
        // Removing the old file and reopening the store stay off the clock. The unlink comes first
        // so that open() finds no earlier keys.
        state.PauseTiming();
        ::unlink(h.store_path().c_str());
        store().open(h.store_path());
        state.ResumeTiming();
        write_170_keys();
    }
}
BENCHMARK(BM_StoreWritesOnAFreshStore)->Unit(benchmark::kMillisecond);

static void BM_StoreWritesOnAnUnchangedStore(benchmark::State& state) {
    Harness h;
    // This untimed pass stores the values, so the timed passes repeat what is already there.
    write_170_keys();
    // The starting count is subtracted later, which leaves out the pass above; the counter is a
    // total over all iterations.
    const auto writes = store().file_writes();
    for (auto _ : state) write_170_keys();
    state.counters["file_writes"] = double(store().file_writes() - writes);
}
BENCHMARK(BM_StoreWritesOnAnUnchangedStore)->Unit(benchmark::kMicrosecond);
