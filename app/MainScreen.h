// The title screen: the blinking couple on the carpet, the title dropping in, and five
// buttons popping in one after another (sound, more apps, play, share, rate). Play leads to
// the level selection through the loading screen; the back key quits the game.
#pragma once

#include <array>

#include "common/Activity_Scene.h"

namespace engine {
class Sprite;
}

class MainScreen : public Activity_Scene {
public:
    static engine::Scene* createScene();

    // The entry animation, run 0.7 s after building.
    void Start_Effect();
    // Sound on (music 0.2, effects 1.0) <-> off (both 0), following `music`.
    void Sound_On_Off();

    bool OnTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onKeyRealeased(engine::KeyCode keyCode, engine::Event* event) override;

    // In the order a touch tests them.
    enum Button { Play, More_Apps, Share, Rate, Sound, kButtonCount };

    engine::Sprite* Background = nullptr;
    engine::Sprite* Carpet = nullptr;
    engine::Sprite* Couple = nullptr;
    engine::Sprite* Title = nullptr;
    std::array<engine::Sprite*, kButtonCount> Buttons{};

protected:
    void Set_Defaults() override;
    void Build_Content() override;

private:
    void Press(Button button);
};
