/*
 * Fills one constant Spa_Config with the bride's images and coordinates and hands it to the shared
 * Spa_View, which builds the scene from it and handles the touches. The scene adds only its own
 * pair of globals for the hand and the settings panel, which reach the base through Globals().
 */
#include "scenes/spa/Bridal_Spa_View.h"

Hand_Indication* BSV_Hand = nullptr;
Setting_Panal* setting_BSV = nullptr;

namespace {

// Entry k - 1 of tray is the place of tool k, so tools 12, 13 and 14 of set 5 stand at x 164.86,
// 388.1 and 631.81. With eye_mask_done false, Done[12] starts unset and the level waits for tool
// 12 as well.
constexpr Spa_Config kBride{
    .background = "BSV_Bg.jpg",
    .surround = "BSV_Surround.jpg",
    .character = "BSV_Character.png",
    .dust_format = "SV_Dust_%d.png",
    .dust = {{{242.69f, 314.72f}, {248.83f, 296.3f}, {240.64f, 300.14f}}},
    .pimples = {{{232.45f, 384.58f}, {133.12f, 264.06f}, {167.94f, 198.05f}, {318.46f, 260.22f}, {355.33f, 214.17f}}},
    .mask_format = "SV_Mask_%d.png",
    .mask_at_creation = {388.1f, 397.63f},
    .mask = {{{384, 409.14f}, {388.1f, 397.63f}, {388.1f, 397.63f}}},
    .hairs = {{{277.5f, 489.74f}, {292.86f, 489.74f}, {320.51f, 491.27f}, {350.21f, 482.83f}, {296.96f, 479.76f},
               {453.63f, 498.95f}, {435.2f, 482.83f}, {421.89f, 476.69f}, {474.11f, 474.39f}, {446.46f, 467.48f}}},
    .eye_dirt = {390.14f, 405.3f},
    .pads = {{{470.02f, 403}, {303.1f, 402.23f}}},
    .slices = {{{301.06f, 438.31f}, {476.16f, 440.61f}}},
    .tray = {{{164.86f, 109.77f}, {388.1f, 96.72f}, {631.81f, 105.16f}, {180.22f, 123.59f}, {390.14f, 95.95f},
              {629.76f, 103.63f}, {185.89f, 113}, {387.07f, 95.18f}, {634.88f, 101.33f}, {237, 101.33f}, {562, 92},
              {164.86f, 95}, {388.1f, 96.72f}, {631.81f, 105}, {237, 101.33f}, {562, 120}}},
    .marker_scale = 0.8f,
    .points = {{{346.11f, 531.19f}, {377.86f, 528.89f}, {320.51f, 504.32f}, {358.4f, 503.56f}, {392.19f, 502.02f},
                {425.98f, 502.79f}, {380.93f, 458.27f}, {386.05f, 420.65f}, {384, 373.83f},     {254.98f, 380.74f},
                {305.15f, 373.06f}, {274.43f, 339.29f}, {313.34f, 335.45f}, {310.27f, 301.67f}, {437.25f, 377.67f},
                {478.21f, 384.58f}, {519.17f, 396.09f}, {528.38f, 353.87f}, {486.4f, 343.89f},  {444.42f, 342.36f},
                {456.7f, 306.28f},  {491.52f, 316.26f}, {427.01f, 279.41f}, {386.05f, 272.5f},  {347.14f, 281.72f},
                {356.35f, 362.31f}, {409.6f, 360.78f},  {237.57f, 424.49f}, {427.01f, 462.87f}}},
    .eye_mask_done = false,
    .log_format = "Bubble[%d]->setPosition(Vec2(POSX*%0.2f,POSY*%0.2f));",
};

}  // namespace

// Spa_View keeps a reference to the config, not a copy, so it must be given an object that
// outlives the scene, as this constant does.
Bridal_Spa_View::Bridal_Spa_View() : Spa_View(kBride) {}

engine::Scene* Bridal_Spa_View::createScene() { return Make_Scene<Bridal_Spa_View>(); }

Scene_Globals Bridal_Spa_View::Globals() { return {&BSV_Hand, 10, &setting_BSV, 10}; }
