#include "engine/system/random.h"

namespace engine {

Random& Random::instance() {
    static Random r;
    return r;
}

int Random::int_between(int lo, int hi) {
    if (hi <= lo) return lo;
    // Our own reduction, so a seeded run gives the same draws on every standard library.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo) + 1;
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    std::uint64_t v;
    do {
        v = gen_();
    } while (v >= limit);
    return static_cast<int>(lo + static_cast<std::int64_t>(v % span));
}

float Random::real01() {
    // 24 random bits: exactly representable, strictly below 1.
    return static_cast<float>(gen_() >> 40) * (1.0f / 16777216.0f);
}

}  // namespace engine
