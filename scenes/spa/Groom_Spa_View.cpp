/*
 * Supplies the groom's images and coordinates as one constant Spa_Config; the shared Spa_View
 * builds and runs the scene from them. The sixteen tool numbers stay the same as in the shared
 * tables, and the step he does not have is taken out by data alone: an unreachable place and a
 * flag that counts it as done.
 */
#include "scenes/spa/Groom_Spa_View.h"

Hand_Indication* GSV_Hand = nullptr;
Setting_Panal* setting_GSV = nullptr;

namespace {

// Tool 12 keeps its entry, tray[11], because removing it would shift every later tool by one; it
// is put off screen instead. Set 5 therefore shows two tools, 13 at x 237 and 14 at x 631.81.
// Since nobody can pick up tool 12, eye_mask_done has to be true, or View_Done would wait for it
// and the level could not end.
constexpr Spa_Config kGroom{
    .background = "GSV_Bg.jpg",
    .surround = "GSV_Surround.jpg",
    .character = "GSV_Character.png",
    .dust_format = "GSV_Dust_%d.png",
    .dust = {{{300.03f, 353.1f}, {316.42f, 327.77f}, {306.18f, 339.29f}}},
    .pimples = {{{300.03f, 445.22f}, {158.72f, 294}, {203.78f, 215.7f}, {311.3f, 289.39f}, {427.01f, 253.31f}}},
    .mask_format = "GSV_Mask_%d.png",
    .mask_at_creation = {388.1f, 437.54f},
    .mask = {{{388.1f, 437.54f}, {396.29f, 415.28f}, {396.29f, 416.05f}}},
    .hairs = {{{336.9f, 539.63f}, {295.94f, 542.7f}, {268.29f, 506.63f}, {291.84f, 508.16f}, {329.73f, 506.63f},
               {505.86f, 548.85f}, {488.45f, 543.47f}, {463.87f, 535.8f}, {522.24f, 506.63f}, {483.33f, 502.02f}}},
    // No dark circles and no eye-mask step for the groom.
    .eye_dirt = kSpaOffScreen,
    .pads = {{{502.78f, 433.7f}, {285.7f, 431.4f}}},
    .slices = {{{297.98f, 455.2f}, {499.71f, 458.27f}}},
    .tray = {{{164.86f, 109.77f}, {388.1f, 96.72f}, {631.81f, 105.16f}, {180.22f, 123.59f}, {390.14f, 95.95f},
              {629.76f, 103.63f}, {185.89f, 113}, {387.07f, 95.18f}, {634.88f, 101.33f}, {237, 101.33f}, {562, 92},
              kSpaOffScreen, {237, 101.33f}, {631.81f, 105}, {237, 101.33f}, {562, 120}}},
    .marker_scale = 1.0f,
    .points = {{{312.32f, 563.43f}, {386.05f, 561.13f}, {451.58f, 561.13f}, {390.14f, 495.11f}, {395.26f, 425.26f},
                {392.19f, 376.9f},  {231.42f, 414.51f}, {285.7f, 406.84f},  {339.97f, 412.21f}, {464.9f, 412.21f},
                {519.17f, 414.51f}, {559.1f, 422.96f},  {224.26f, 363.08f}, {283.65f, 356.17f}, {335.87f, 363.85f},
                {463.87f, 362.31f}, {515.07f, 360.01f}, {557.06f, 370.76f}, {259.07f, 311.65f}, {311.3f, 310.12f},
                {356.35f, 276.34f}, {405.5f, 265.6f},   {444.42f, 280.95f}, {462.85f, 319.33f}, {505.86f, 323.93f},
                {547.84f, 325.47f}, {430.08f, 594.9f},  {334.85f, 591.06f}, {394.24f, 530.42f}}},
    .eye_mask_done = true,
    .log_format = "Eye_Mask[%d]->setPosition(Vec2(POSX*%0.2f,POSY*%0.2f));",
};

}  // namespace

// The base stores a reference, so kGroom has to live as long as the scene does.
Groom_Spa_View::Groom_Spa_View() : Spa_View(kGroom) {}

engine::Scene* Groom_Spa_View::createScene() { return Make_Scene<Groom_Spa_View>(); }

Scene_Globals Groom_Spa_View::Globals() { return {&GSV_Hand, 10, &setting_GSV, 10}; }
