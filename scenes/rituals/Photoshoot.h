// Level 15, the wedding photo: the couple in front of a backdrop, a changer that cycles the
// eleven backdrops and a camera that takes the picture, which spins into a frame. After the
// picture the scene takes no more taps; the level ends there, without a next button.
#pragma once

#include <array>

#include "common/Activity_Scene.h"

namespace engine {
class Sprite;
class Canvas;
}  // namespace engine

extern Hand_Indication* Photo_HAND;
extern Setting_Panal* Photo_Setting;

class Photoshoot : public Activity_Scene {
public:
    static engine::Scene* createScene();

    static constexpr int kBackdrops = 11;  // "PS_Bg_0.jpg" to "PS_Bg_10.jpg"
    static constexpr int kTakenTag = 1;    // the camera's tag once the photo is taken
    enum Tool_Index { Changer, Camera };

    bool OnTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void Photo_Click();
    bool Photo_Taken() const;

    engine::Sprite* Backdrop = nullptr;
    engine::Sprite* Surround = nullptr;
    engine::Sprite* Couple = nullptr;
    std::array<engine::Sprite*, 2> Tool{};
    engine::Canvas* Photo_Canvas = nullptr;
    engine::Sprite* Frame = nullptr;
    engine::Sprite* Photo = nullptr;  // made from the canvas when the photo is taken
    int Backdrop_Counter = 1;

protected:
    Scene_Globals Globals() override;
    void Set_Defaults() override;
    void Build_Content() override;

private:
    bool Tool_Idle_At(int i) const;
    void Change_Backdrop();
    void Take_Photo();
};
