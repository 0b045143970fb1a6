/*
 * Sets up the foot's version of the henna scene as data alone: the point table feeds kFoot, kFoot
 * goes to the Mahendi_View constructor, and the tools there compare their counters with its done
 * rules. The foot has no bangles and no locked designs, so Build_Strip skips the unlock flags and
 * Globals names no reward popup.
 */
#include "scenes/mehndi/Leg_Mahendi_View.h"

Hand_Indication* LMV_Hand = nullptr;
Setting_Panal* setting_LMV = nullptr;

namespace {

using engine::Vec2;

// kFoot.points is a span over this array, not a copy, so the array has to outlive the scene; at
// namespace scope it does.
constexpr std::array<Vec2, 49> kFootPoints{{
    {180.22f, 857.43f}, {238.59f, 865.87f}, {260.1f, 805.23f},  {176.13f, 771.45f}, {190.46f, 706.21f},
    {286.72f, 743.82f}, {277.5f, 667.83f},  {284.67f, 599.51f}, {293.89f, 523.51f}, {171.01f, 627.14f},
    {150.53f, 558.82f}, {136.19f, 488.97f}, {220.16f, 607.18f}, {212.99f, 525.82f}, {204.8f, 449.82f},
    {275.46f, 434.47f}, {312.32f, 444.45f}, {117.76f, 404.53f}, {163.84f, 363.08f}, {232.45f, 343.12f},
    {314.37f, 358.48f}, {305.15f, 300.91f}, {231.42f, 315.49f}, {277.5f, 862.03f},  {493.57f, 861.27f},
    {562.18f, 855.89f}, {590.85f, 839.77f}, {496.64f, 788.34f}, {584.7f, 761.48f},  {486.4f, 730},
    {557.06f, 690.85f}, {586.75f, 673.97f}, {474.11f, 663.99f}, {473.09f, 587.23f}, {548.86f, 592.6f},
    {610.3f, 591.06f},  {465.92f, 515.07f}, {557.06f, 515.07f}, {628.74f, 515.84f}, {633.86f, 460.57f},
    {529.41f, 443.68f}, {459.78f, 445.22f}, {454.66f, 391.48f}, {460.8f, 306.28f},  {539.65f, 387.65f},
    {522.24f, 316.26f}, {613.38f, 389.95f}, {579.58f, 347.73f}, {632.83f, 417.58f},
}};

// done is indexed by tool number, which starts at 1, so entry 0 only fills the gap. The cream's
// rule is "40 or more" because one move can add several points: a jump from 39 to 41 still ends
// tool 4, and up to nine of the 49 points may be missed.
constexpr Mahendi_Config kFoot{
    .background = "LMV_Bg.jpg",
    .surround = "LMV_Surround.jpg",
    .pillow = "LMV_Pillow.png",
    .pillow_at = {385.02f, 379.97f},
    .limb = "LMV_Leg.png",
    .limb_at = {385.02f, 723.09f},
    .bangles = nullptr,
    .bangles_at = {},
    .dust = "LMV_Dust_Mask.png",
    .dust_at = {385.9f, 717.27f},
    .cream = "LMV_Mask.png",
    .cream_at = {385.42f, 722.49f},
    .panel_z = 0,
    .tool_z = 1,
    .strip_z = 0,
    .thumb_format = "LMV_Mehdi_Thumb_%d.png",
    .locked_designs = false,
    .green_format = "LMV_Mehdi_Green_%d.png",
    .red_format = "LMV_Mehdi_Red_%d.png",
    .design_at = {384, 745.36f},
    .points = kFootPoints,
    .stamp_scale = 2.0f,
    .done = {{{0, false}, {49, true}, {49, true}, {49, true}, {40, false}, {30, false}, {30, false}, {37, false},
              {37, false}, {37, false}}},
    .dryer_square = {-10, -10, 25, 25, false},
    .back_disables_input = true,
};

}  // namespace

Leg_Mahendi_View::Leg_Mahendi_View() : Mahendi_View(kFoot) {}

engine::Scene* Leg_Mahendi_View::createScene() { return Make_Scene<Leg_Mahendi_View>(); }

Scene_Globals Leg_Mahendi_View::Globals() { return {&LMV_Hand, 10, &setting_LMV, 10}; }
