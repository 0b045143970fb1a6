// The shared uniform random generator; seedable so a run can be repeated.
#pragma once

#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    static Random& instance();
    void seed(std::uint64_t s) { gen_.seed(s); }
    // Uniform in [lo, hi], both inclusive.
    int int_between(int lo, int hi);
    // Uniform in [0, 1).
    float real01();
    // Uniform in [-1, 1).
    float minus1_1() { return real01() * 2.0f - 1.0f; }
    std::mt19937_64& generator() { return gen_; }

private:
    std::mt19937_64 gen_{5489u};
};

inline Random& random() { return Random::instance(); }

}  // namespace engine
