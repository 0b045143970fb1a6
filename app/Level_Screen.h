// The level selection: one level at a time as a large card between two arrows, with a home
// button. A locked level is grey with a video badge; tapping it offers a rewarded video
// through the reward popup, and a video watched to the end unlocks the level for this run.
#pragma once

#include "common/Activity_Scene.h"
#include "common/Reward_Popup.h"

namespace engine {
class Sprite;
}

// The level selection's reward popup (z 5).
extern Reward_Popup* Rwd_Popup;

class Level_Screen : public Activity_Scene {
public:
    static engine::Scene* createScene();

    // Slides the card out by dx and back in showing Selected_Level.
    void Level_Entry_Effect(int dx);
    // The loading screen for Selected_Level, through a forward page turn.
    void Replace_Scene();
    // The per-frame check of the rewarded-video result, while a popup opened from here waits.
    void update(float dt) override;

    bool OnTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onKeyRealeased(engine::KeyCode keyCode, engine::Event* event) override;

    static bool Is_Level_Open(int level);
    // The card's 200 x 200 hit square, centred on its bounding box, in layer coordinates.
    engine::Rect Card_Hit_Area() const;

    engine::Sprite* Background = nullptr;
    engine::Sprite* Card = nullptr;
    engine::Sprite* Video_Badge = nullptr;
    engine::Sprite* Next_Arrow = nullptr;
    engine::Sprite* Previous_Arrow = nullptr;
    engine::Sprite* Home_Button = nullptr;

protected:
    Scene_Globals Globals() override;
    void Set_Defaults() override;
    void Build_Content() override;

private:
    void Apply_Lock_Display();
    void Stop_Update_And_Timers();
    void Open_Level();
    void Go_Home();
    void Step(engine::Sprite* arrow, int by);

    Reward_Unlock unlock_;
};
