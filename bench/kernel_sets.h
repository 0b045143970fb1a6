// Registers a benchmark once per pixel-loop set this CPU runs ("Name/scalar", "Name/sse2",
// "Name/avx2" ...), so one run shows every variant side by side.
#pragma once

#include <benchmark/benchmark.h>

#include <string>

#include "engine/render/raster_kernels.h"

inline bool register_per_kernel_set(const char* name, void (*fn)(benchmark::State&), benchmark::TimeUnit unit) {
    for (const engine::raster::Kernels* k : engine::raster::available_kernels()) {
        const std::string set = k->name;
        benchmark::RegisterBenchmark((std::string(name) + "/" + set).c_str(),
                                     [fn, set](benchmark::State& state) {
                                         engine::raster::use_kernels(set);
                                         fn(state);
                                     })
            ->Unit(unit);
    }
    return true;
}
