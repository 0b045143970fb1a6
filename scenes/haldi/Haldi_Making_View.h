// Level 3, first scene: mixing the haldi paste. Four tools on a tray are dragged to the bowl
// in order: two powders build up the heap, rose water drips in, and the spoon settles in the
// bowl to be stirred until the powder has turned into paste. Then the spoon leaves and the
// haldi removal scene slides in.
#pragma once

#include <array>

#include "common/Activity_Scene.h"
#include "common/Tool_Tray.h"

namespace engine {
class Sprite;
class ParticleSystem;
}  // namespace engine
class Held_Item;

extern Hand_Indication* HaldiHand;
extern Setting_Panal* setting_Haldi;

class Haldi_Making_View : public Activity_Scene {
public:
    static engine::Scene* createScene();

    static constexpr int kTools = 4;
    static constexpr int kSpoon = 4;
    // The held sprite's tag: carrying a tool, or the spoon resting in the bowl.
    static constexpr int kCarrying = engine::kDefaultTag;
    static constexpr int kSpoonInBowl = 1;
    // Stirring bounds of the spoon, in plain points.
    static constexpr float kStirMinX = 337.0f;
    static constexpr float kStirMaxX = 480.0f;

    bool OnTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void OnTouchMove(engine::Touch* touch, engine::Event* event) override;
    void OnTouchEnd(engine::Touch* touch, engine::Event* event) override;
    // Leaving the stage by any way out ends the pour's or the stirring's loop with it.

    void Indication_Show();
    void Tool_End();

    // ---- state, read by tests -----------------------------------------------------------
    engine::Sprite* Background = nullptr;
    engine::Sprite* Table = nullptr;
    engine::Sprite* Tray_Panel = nullptr;
    Tool_Tray Tray;
    // Bowl parts 1 to 4, drawn between the tools.
    engine::Sprite* Bowl_Back = nullptr;
    engine::Sprite* Powder = nullptr;
    engine::Sprite* Bowl_Front = nullptr;
    engine::Sprite* Paste = nullptr;
    Held_Item* Held = nullptr;
    engine::ParticleSystem* Powder_Particles = nullptr;
    engine::ParticleSystem* Rose_Water = nullptr;

    int Current_Tool = 0;
    bool Holding = false;
    int Stir_Moves = 0;
    // The spoon is on its way out: touches are over for this scene, keys are not.
    bool Leaving = false;

protected:
    Scene_Globals Globals() override;
    void Set_Defaults() override;
    void Build_Content() override;

private:
    void Pick_Up(int k);
    void Use_On_Bowl();
    void Pour(int k);
    void Settle_Spoon();
    void Stir();
    void Leave();
};
