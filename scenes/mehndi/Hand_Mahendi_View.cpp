/*
 * Describes the hand to the henna scene it shares with the foot. Pictures, point positions and
 * finishing counts sit in constant tables, the constructor passes them to Mahendi_View, and the
 * tools do their work there. Globals gives the base the addresses of this scene's three pointers.
 */
#include "scenes/mehndi/Hand_Mahendi_View.h"

Hand_Indication* HMV_Hand = nullptr;
Setting_Panal* setting_HMV = nullptr;
Reward_Popup* Rwd_Popup_HMV = nullptr;

namespace {

using engine::Vec2;

// The number of points is tied to the exact counts of 31 in kHand. A move can count several points
// before the check, so with a 32nd point the counter could go from 30 to 32 and never meet the
// rule.
constexpr std::array<Vec2, 31> kHandPoints{{
    {198.66f, 356.94f}, {169.98f, 435.24f}, {146.43f, 513.54f}, {236.54f, 490.51f}, {210.94f, 566.5f},
    {285.7f, 559.59f},  {231.42f, 407.6f},  {126.98f, 594.9f},  {207.87f, 624.84f}, {573.44f, 355.41f},
    {543.74f, 426.03f}, {512, 505.09f},     {484.35f, 568.04f}, {600.06f, 449.82f}, {618.49f, 535.8f},
    {634.88f, 594.9f},  {548.86f, 602.58f}, {569.34f, 743.82f}, {564.22f, 681.64f}, {650.24f, 753.8f},
    {630.78f, 697.76f}, {690.18f, 670.9f},  {71.68f, 654.78f},  {108.54f, 753.03f}, {149.5f, 697},
    {178.18f, 779.9f},  {230.4f, 756.1f},   {230.4f, 702.37f},  {293.89f, 634.82f}, {466.94f, 614.86f},
    {574.46f, 796.02f},
}};

// Tools 1 to 3 need all 31 points, the later ones 25 or more. The dryer counts only points the
// cone has tagged, so done[9] must not ask for more than done[7] ensures.
constexpr Mahendi_Config kHand{
    .background = "HMV_Bg.jpg",
    .surround = "HMV_Surround.jpg",
    .pillow = "HMV_Pillow.png",
    .pillow_at = {385.02f, 420},
    .limb = "HMV_Hand.png",
    .limb_at = {391.17f, 438.31f},
    .bangles = "HMV_Bangles.png",
    .bangles_at = {391.17f, 492.04f},
    .dust = "HMV_Dust_Mask.png",
    .dust_at = {393.22f, 440.61f},
    .cream = "HMV_Mask.png",
    .cream_at = {392.19f, 440.61f},
    .panel_z = 2,
    .tool_z = 2,
    .strip_z = 2,
    .thumb_format = "HMV_Mehdi_Thumb_%d.png",
    .locked_designs = true,
    .green_format = "HMV_Mehdi_Green_%d.png",
    .red_format = "HMV_Mehdi_Red_%d.png",
    .design_at = {389.12f, 448.29f},
    .points = kHandPoints,
    .stamp_scale = 1.5f,
    .done = {{{0, false}, {31, true}, {31, true}, {31, true}, {25, false}, {25, false}, {25, false}, {25, false},
              {25, false}, {25, false}}},
    .dryer_square = {-20, -30, 35, 35, true},
    // The hand scene leaves input on when the back key leads out of it.
    .back_disables_input = false,
};

}  // namespace

Hand_Mahendi_View::Hand_Mahendi_View() : Mahendi_View(kHand) {}

engine::Scene* Hand_Mahendi_View::createScene() { return Make_Scene<Hand_Mahendi_View>(); }

Scene_Globals Hand_Mahendi_View::Globals() { return {&HMV_Hand, 10, &setting_HMV, 10, &Rwd_Popup_HMV, 500}; }
