/*
 * Defines the pointers a Tiny_Level scene fills, null until then.
 */
#include "screens_fixture.h"

Hand_Indication* Tiny_Hand = nullptr;
Setting_Panal* Tiny_Panel = nullptr;
Reward_Popup* Tiny_Popup = nullptr;
