// Level 3, second scene: two characters on a sofa. Tool 1 paints the haldi paste on both of
// them, tool 2 washes it off with soap. Both work on one face canvas over the characters: it
// holds how they looked before, and the brush clears it along the finger so that the new look
// shows through. Seventeen of the nineteen paint points finish a tool; after the soap the
// level is complete.
#pragma once

#include <array>

#include "common/Activity_Scene.h"
#include "common/Bubble_Points.h"
#include "common/Face_Canvas.h"
#include "common/Tool_Tray.h"

namespace engine {
class Sprite;
class ParticleSystem;
}  // namespace engine
class Held_Item;

extern Hand_Indication* HRV_Hand;
extern Setting_Panal* setting_HRV;

class Haldi_Remove_View : public Activity_Scene {
public:
    static engine::Scene* createScene();

    static constexpr int kTools = 2;
    static constexpr int kPaint = 1;
    static constexpr int kSoap = 2;
    static constexpr int kPoints = 19;
    static constexpr int kPointsToFinish = 17;

    bool OnTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void OnTouchMove(engine::Touch* touch, engine::Event* event) override;
    void OnTouchEnd(engine::Touch* touch, engine::Event* event) override;

    void Indication_Show();
    // The canvas brush; both points in window coordinates.
    void Smooth_Move(engine::Vec2 location, engine::Vec2 previous);
    void Tool_Complete_Check();
    void Tool_End();
    void View_Done();

    // ---- state, read by tests -----------------------------------------------------------
    engine::Sprite* Background = nullptr;  // also the sound cool-down and finishing timer
    engine::Sprite* Sofa = nullptr;
    engine::Sprite* Title = nullptr;
    std::array<engine::Sprite*, 2> Pillows{};
    std::array<engine::Sprite*, 2> Characters{};
    std::array<engine::Sprite*, 2> Haldi_Characters{};
    Tool_Tray Tray;  // the tools on their stands
    Face_Canvas Face;
    Bubble_Points Points;
    Point_Marks Marks;
    Held_Item* Held = nullptr;
    engine::ParticleSystem* Foam = nullptr;

    std::array<int, kTools + 1> Counter{};
    std::array<bool, kTools + 1> Finished{};
    int Current_Tool = 0;
    bool Holding = false;

protected:
    Scene_Globals Globals() override;
    void Set_Defaults() override;
    void Build_Content() override;

private:
    void Pick_Up(int k);
    void Finish_Tool(int k);
};
