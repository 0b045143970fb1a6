// Level 1, the date: five tools along the bottom edge, used once each in any order. The
// carpet cycles its designs, three tools carry items to their places, and the heart opens
// the dot-connect heart over this scene and fills the heart meter when the player is back.
#pragma once

#include <array>

#include "common/Activity_Scene.h"

namespace engine {
class Sprite;
class ProgressTimer;
class ParticleSystem;
}  // namespace engine
class Held_Item;

extern Hand_Indication* DV_Hand;
extern Setting_Panal* setting_DV;

class Dating_View : public Activity_Scene {
public:
    static engine::Scene* createScene();

    static constexpr int kTools = 5;
    static constexpr int kTargets = 5;  // A1, A2, B1, B2, the item-4 target
    static constexpr int kCarpetDesigns = 11;
    static constexpr std::uint8_t kUsedUp = 150;
    // Done flags, one per tool.
    enum Step { Carpet_Done, Pair_A_Done, Pair_B_Done, Item_4_Done, Heart_Done };

    bool OnTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void OnTouchMove(engine::Touch* touch, engine::Event* event) override;
    void OnTouchEnd(engine::Touch* touch, engine::Event* event) override;
    void Tap_Sound() override;
    void View_Done();

    engine::Sprite* Background = nullptr;
    engine::ProgressTimer* Heart_Meter = nullptr;
    engine::ParticleSystem* Music_Notes = nullptr;
    engine::ProgressTimer* Carpet = nullptr;
    engine::Sprite* Figure[2] = {};
    engine::Layer* Tool_Layer = nullptr;
    std::array<engine::Sprite*, kTools> Tool{};      // tool k is Tool[k - 1]
    std::array<engine::Sprite*, kTargets> Target{};  // A1, A2, B1, B2, item 4
    Held_Item* Held = nullptr;

    std::array<bool, kTools> Done{};
    bool Dragging = false;
    int Selected_Tool = 0;
    int Carpet_Counter = 0;

protected:
    Scene_Globals Globals() override;
    void Set_Defaults() override;
    void Build_Content() override;

private:
    void Tap_Carpet();
    void Tap_Heart();
    void Pick_Up(int k);
    // Drops the carried item if it meets one of its free places; true when it did.
    bool Try_Drop(int k);
    void Fly_Back(int k);
};
