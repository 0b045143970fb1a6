/*
 * Holds game-wide state and puts it back to its starting values, which reset_globals() repeats by
 * hand, so a changed initial value must be changed there too.
 */
#include "game/globals.h"

#include <algorithm>

std::int32_t Selected_Level = 1;
std::int32_t First_Time = 0;
std::int32_t music = 0;
std::atomic<bool> Open_Reward{false};
std::atomic<bool> Complete_Ad{false};
std::atomic<bool> Show_Reward_Ad{false};
std::int32_t Even_Odd_Maintain[kEvenOddCategories] = {};

void reset_globals() {
    Selected_Level = 1;
    First_Time = 0;
    music = 0;
    Open_Reward = false;
    Complete_Ad = false;
    Show_Reward_Ad = false;
    std::fill(std::begin(Even_Odd_Maintain), std::end(Even_Odd_Maintain), 0);
}
