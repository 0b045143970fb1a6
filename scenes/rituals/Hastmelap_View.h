// The joining of hands, pushed over the mandap during its fourth step: one tool rises from
// the bottom edge; each of five taps brings a picture into the centre, where they pile up
// into the finished scene. After the fifth the tool drops away and the scene pops itself.
#pragma once

#include <array>

#include "common/Activity_Scene.h"

namespace engine {
class Sprite;
}

extern Hand_Indication* Melap_Hand;
extern Setting_Panal* setting_Melap;

class Hastmelap_View : public Activity_Scene {
public:
    static engine::Scene* createScene();

    static constexpr int kPictures = 5;

    bool OnTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void OnTouchEnd(engine::Touch* touch, engine::Event* event) override;
    // Moves the tool between steps and advances the step; after the last picture, pops.
    void Tool_Entry_Exit();

    engine::Sprite* Background = nullptr;
    engine::Sprite* Frame_Overlay = nullptr;
    std::array<engine::Sprite*, kPictures> Picture{};  // picture k is Picture[k - 1]
    engine::Sprite* Tool = nullptr;
    int Step = 0;  // the tool's entries so far
    bool Popped = false;

protected:
    Scene_Globals Globals() override;
    void Set_Defaults() override;
    void Build_Content() override;

private:
    void Bring_Picture(int k);
};
