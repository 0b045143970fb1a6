// The bride's look for the whole run: which item each make-up and dress-up category wears,
// kept in Even_Odd_Maintain so that levels 8 and 9 show each other's choices. The dress is
// entry 0; entries 1 to 11 are the make-up categories.
#pragma once

#include "game/globals.h"

namespace bride_look {

inline constexpr int kDress = 0;
inline constexpr int kHair = 1;
inline constexpr int kEyelash = 2;
inline constexpr int kEyeball = 3;
inline constexpr int kEyeshadow = 4;
inline constexpr int kEarring = 5;
inline constexpr int kBlush = 6;
inline constexpr int kBindi = 7;
inline constexpr int kNosering = 8;
inline constexpr int kLipstick = 9;
inline constexpr int kNecklace = 10;
inline constexpr int kJewellery = 11;
inline constexpr int kEntries = 12;

inline std::int32_t* Entry(int e) { return &Even_Odd_Maintain[e]; }

}  // namespace bride_look
