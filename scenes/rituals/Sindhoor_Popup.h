// The sindoor close-up, pushed over the mandap during its sixth step: a tap on the tool
// brings in a hand holding the sindoor; each move of the finger on the hand lifts it a
// little and fills the red line of the parting by a step. When the line is full the hand
// leaves and the scene pops itself.
#pragma once

#include "common/Activity_Scene.h"

namespace engine {
class Sprite;
class ProgressTimer;
}  // namespace engine

extern Hand_Indication* Sindur_Hand;
extern Setting_Panal* setting_Sindur;

class Sindhoor_Popup : public Activity_Scene {
public:
    static engine::Scene* createScene();

    static constexpr int kUnusedTag = -1;
    static constexpr int kUsedTag = 0;
    static constexpr float kFillStep = 5.0f;  // percent per move event
    static constexpr float kLiftStep = 5.0f;  // units per move event

    bool OnTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void OnTouchMove(engine::Touch* touch, engine::Event* event) override;
    void OnTouchEnd(engine::Touch* touch, engine::Event* event) override;

    engine::Sprite* Background = nullptr;
    engine::Sprite* Dimmer = nullptr;
    engine::Sprite* Popup = nullptr;
    engine::ProgressTimer* Sindoor_Line = nullptr;
    engine::Sprite* Tool = nullptr;
    engine::Sprite* Sindoor_Hand = nullptr;
    bool Dragging = false;
    bool Popped = false;

protected:
    Scene_Globals Globals() override;
    void Build_Content() override;

private:
    void Use_Tool();
    void Line_Full();
};
