// Game-wide state shared by the screens. None of it is saved; every value starts as in a
// fresh process (reset_globals() restores that for an in-process relaunch).
#pragma once

#include <atomic>
#include <cstdint>

// The level the player is on or looking at (1..15).
extern std::int32_t Selected_Level;
// 0 until the first loading screen of the process has played its start-up animation.
extern std::int32_t First_Time;
// Main menu sound button: 0 = sound on, 1 = sound off.
extern std::int32_t music;
// Flags polled once a frame on the main thread; the host may set Complete_Ad from its own thread.
extern std::atomic<bool> Open_Reward;
extern std::atomic<bool> Complete_Ad;
extern std::atomic<bool> Show_Reward_Ad;
// Per make-up / bride dress-up category: the item chosen (0 = none).
constexpr int kEvenOddCategories = 50;
extern std::int32_t Even_Odd_Maintain[kEvenOddCategories];

// Back to the process-start values.
void reset_globals();
