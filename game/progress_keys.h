// The progress store's keys and the unlock defaults written at every launch.
#pragma once

#include <string>

namespace progress {

inline constexpr const char* kFirstLoad = "firstLoad";
inline constexpr const char* kFullScreenAdStatus = "FullScreenAdStatus";
inline constexpr const char* kRewardedVideoAdStatus = "RewardedVideoAdStatus";
inline constexpr const char* kIsVideoClosed = "isVideoClosed";
inline constexpr const char* kIsVideoCompleted = "isVideoCompleted";
inline constexpr const char* kAdScaleRatio = "AdScaleRatio";

inline constexpr int kLevels = 15;
inline constexpr int kHandMehndiDesigns = 10;
inline constexpr int kMakeupCategories = 11;
inline constexpr int kDressupCategories = 3;
inline constexpr int kItemsPerCategory = 10;

std::string level_open_key(int level);                  // "Level_Open[%d]"
std::string hmehndi_open_key(int design);               // "HMehndi_Open[%d]"
std::string makeup_open_key(int category, int item);    // "Makeup_Open[%d][%d]"
std::string dressup_open_key(int category, int item);   // "Dressup_Open[%d][%d]"

// The value each unlock key gets at launch.
bool level_open_default(int level);
bool hmehndi_open_default(int design);
bool makeup_open_default(int category, int item);
bool dressup_open_default(int category, int item);

// Writes every unlock default, flushing the store after each single write, in launch order.
void write_unlock_defaults();

}  // namespace progress
