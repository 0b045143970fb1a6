// The strip of buttons over every activity scene: home, level selection, replay, and the
// pulsing next button shown once the level is complete. It also decides where next leads
// and whether a full-screen advertisement is shown on the way.
#pragma once

#include <memory>

#include "engine/core/node.h"
#include "engine/input/dispatcher.h"

namespace engine {
class Menu;
class MenuItem;
}  // namespace engine

class Setting_Panal : public engine::Layer {
public:
    static Setting_Panal* create();
    bool init() override;

    void Level_Complatestn();
    void HomeAction();
    void levelAction();
    void ReplayAction();
    void NextAction();
    void replace_level();
    void replace_PlayeAre();
    void Touch_Enable();
    void KeyBackON();

    virtual bool onTouchesBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchesMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchesEnded(engine::Touch* touch, engine::Event* event);

    // Whether leaving this level by next shows a full-screen advertisement on the way.
    static bool Ad_On_Leaving(int level);

    engine::Vec2 Touch_Point;
    engine::MenuItem *Home_Item = nullptr, *Level_Item = nullptr, *Replay_Item = nullptr, *Next_Item = nullptr;
    engine::Menu *Home_Menu = nullptr, *Level_Menu = nullptr, *Replay_Menu = nullptr, *Next_Menu = nullptr;

private:
    // Key listener off, input off, tap sound, press feedback on the item, then `then`.
    void Press(engine::MenuItem* item, void (Setting_Panal::*then)());
    void Go_Home();
    void Go_Next();

    std::shared_ptr<engine::KeyListener> keys_;
    bool next_open_ = false;
    int leaving_level_ = 0;
};
