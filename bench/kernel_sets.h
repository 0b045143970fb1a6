// Registers a benchmark once per pixel-loop set this CPU runs ("Name/scalar", "Name/sse2",
// "Name/avx2" ... and "Name/chosen", the table chosen loop by loop), so one run shows every
// variant side by side. Each row puts back the set it found, so rows registered after it
// run on the default table whatever ran before.
#pragma once

#include <benchmark/benchmark.h>

#include <string>

#include "engine/render/raster_kernels.h"

inline bool register_per_kernel_set(const char* name, void (*fn)(benchmark::State&), benchmark::TimeUnit unit) {
    for (const engine::raster::Kernels* k : engine::raster::available_kernels()) {
        const std::string set = k->name;
        benchmark::RegisterBenchmark((std::string(name) + "/" + set).c_str(),
                                     [fn, set](benchmark::State& state) {
                                         const std::string before = engine::raster::kernels().name;
                                         engine::raster::use_kernels(set);
                                         fn(state);
                                         engine::raster::use_kernels(before);
                                     })
            ->Unit(unit);
    }
    return true;
}
