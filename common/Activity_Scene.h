// The skeleton every activity scene follows: a window-sized layer, squashed vertically to
// 80 % about its centre, owning a hand layer and a menu panel (and, for screens with locked
// things, a reward popup) that it publishes through its scene globals; a non-swallowing
// touch listener and a key listener; the back key to the level selection.
#pragma once

#include <string>

#include "common/Design.h"
#include "engine/core/director.h"
#include "engine/input/dispatcher.h"

class Hand_Indication;
class Setting_Panal;
class Reward_Popup;

// Where a scene publishes its shared components, and their z-order.
struct Scene_Globals {
    Hand_Indication** hand = nullptr;
    int hand_z = 5;
    Setting_Panal** panel = nullptr;
    int panel_z = 10;
    Reward_Popup** popup = nullptr;  // only for screens with locked things
    int popup_z = 500;
};

class Activity_Scene : public engine::Layer {
public:
    static constexpr float kSquash = 0.8f;

    // The ten building steps; scenes fill in Set_Defaults and Build_Content.
    bool init() override;

    virtual bool OnTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void OnTouchMove(engine::Touch* touch, engine::Event* event);
    virtual void OnTouchEnd(engine::Touch* touch, engine::Event* event);
    virtual void onKeyRealeased(engine::KeyCode keyCode, engine::Event* event);

    // Input for the whole game, touches and keys alike.
    static void Disable_touch();
    static void Enable_touch();
    virtual void Tap_Sound();

    // The last step of a level: completion burst at the window centre (after `burst_delay`)
    // and the next button. Once.
    void Level_Completed(float burst_delay = 0);
    bool Is_Level_Completed() const { return Completed; }

    engine::Vec2 Touch_Point;  // last touch, in layer coordinates
    int Log_Count = 0;
    Hand_Indication* Hand = nullptr;
    Setting_Panal* Panel = nullptr;
    Reward_Popup* Popup = nullptr;

    // The held tool's looping sound (shower, dryer, stirring...), 0 when none plays. A scene
    // left while one plays (home pressed by a second finger, a pour's drip starting as the
    // scene goes) stops it on its way out: nothing else would.
    unsigned Loop_Sound = 0;
    void Stop_Loop_Sound();
    void on_exit() override;

protected:
    ~Activity_Scene() override;

    // Wraps a freshly built layer of class T in its own scene (the class's createScene()).
    template <class T> static engine::Scene* Make_Scene() {
        engine::Scene* scene = engine::Scene::create();
        if (T* layer = engine::Node::make<T>()) scene->add_child(layer);
        return scene;
    }

    virtual Scene_Globals Globals() { return {}; }
    virtual void Set_Defaults() {}
    virtual void Build_Content() = 0;
    // Hand mehndi keeps input on when leaving by the back key.
    virtual bool Back_Disables_Input() const { return true; }

    // Stores the touch in layer coordinates (undoing the squash) and returns it.
    engine::Vec2 Store_Touch(engine::Touch* touch);
    // Logs the last touch as a ready-made line of positioning code, e.g.
    // "Bubble[%d]->setPosition(Vec2(POSX*%0.2f,POSY*%0.2f));", and advances the counter.
    void Log_Position(const char* format);
    // Logs the last touch as "X=%0.2f,Y=%0.2f".
    void Log_Point();

    bool Completed = false;


private:
    Scene_Globals globals_;
};
