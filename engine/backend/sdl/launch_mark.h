// The launch figure: with SAGA_LAUNCH_T0_NS set (CLOCK_MONOTONIC nanoseconds taken just
// before the program was started, as bench/launch does), the first present prints
//   launch: first present 41.2 ms after start, 23.5 ms of CPU, 870x1160 pixels
// on stderr. The monotonic clock is shared by all processes, so the time includes loading
// the program and its libraries.
#pragma once

#include <time.h>

#include <cstdio>
#include <cstdlib>

namespace engine {

inline void mark_first_present(int width, int height) {
    const char* t0 = std::getenv("SAGA_LAUNCH_T0_NS");
    if (!t0) return;
    timespec now{}, cpu{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
    const double since = (double(now.tv_sec) * 1e9 + double(now.tv_nsec) - std::strtod(t0, nullptr)) / 1e6;
    const double cpu_ms = double(cpu.tv_sec) * 1e3 + double(cpu.tv_nsec) / 1e6;
    std::fprintf(stderr, "launch: first present %.1f ms after start, %.1f ms of CPU, %dx%d pixels\n", since, cpu_ms, width,
                 height);
}

}  // namespace engine
