// Counts the live objects of a kind: a member of this type in a class makes every construction
// (copies included) count up and every destruction count down. Long runs compare the counts to
// find what leaks.
#pragma once

#include <atomic>

namespace engine {

template <class Kind> class LiveCount {
public:
    LiveCount() noexcept { live_.fetch_add(1, std::memory_order_relaxed); }
    LiveCount(const LiveCount&) noexcept { live_.fetch_add(1, std::memory_order_relaxed); }
    LiveCount& operator=(const LiveCount&) noexcept { return *this; }
    ~LiveCount() { live_.fetch_sub(1, std::memory_order_relaxed); }
    static long live() noexcept { return live_.load(std::memory_order_relaxed); }

private:
    inline static std::atomic<long> live_{0};
};

}  // namespace engine
