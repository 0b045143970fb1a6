// The dialog that offers to unlock a locked level or item by watching a rewarded video,
// and the unlock contract the screens with locked things follow.
#pragma once

#include <functional>
#include <string>

#include "engine/core/node.h"
#include "engine/input/dispatcher.h"

namespace engine {
class Sprite;
}

class Reward_Popup : public engine::Layer {
public:
    static Reward_Popup* create();
    bool init() override;

    void Open_Popup();
    void Close_Popup();
    void Close_Popup_wo_sfx();

    bool OnTouchBegan(engine::Touch* touch, engine::Event* event);
    void OnTouchMove(engine::Touch* touch, engine::Event* event);
    void OnTouchEnd(engine::Touch* touch, engine::Event* event);
    void onKeyRealeased(engine::KeyCode keyCode, engine::Event* event);

    engine::Sprite* Dimmer = nullptr;
    engine::Layer* Container = nullptr;
    engine::Sprite* Dialog = nullptr;
    engine::Sprite* No_Button = nullptr;
    engine::Sprite* Yes_Button = nullptr;
    engine::Vec2 Touch_Point;

    static constexpr float kHiddenXY = 100000000.0f;

protected:
    ~Reward_Popup() override;

private:
    void Close(float seconds, bool with_sound);
    bool Hit(engine::Sprite* button) const;

    bool open_ = false;
};

// One screen's side of the unlock: remembers the tapped locked thing, opens the popup after
// the press feedback, and -- polled from the screen's per-frame update -- unlocks the thing
// once the host reports the video watched to the end.
class Reward_Unlock {
public:
    // thing: the greyed node; badge: its lock/video badge (may be null); key: the store key.
    // The screen's per-frame update is started once the popup is open.
    void Offer(engine::Node* screen, Reward_Popup* popup, engine::Node* thing, engine::Node* badge, std::string key,
               std::function<void()> on_unlocked = {});
    // Call from the screen's update(). True in the frame the thing was unlocked.
    bool Poll();
    // Forgets the offered thing and stops the screen's update (the screen shows something else).
    void Cancel();
    engine::Node* Thing() const { return thing_; }
    // The offered thing still runs its press feedback: the popup is about to open.
    bool Opening() const { return opening_; }

private:
    engine::Node* screen_ = nullptr;
    Reward_Popup* popup_ = nullptr;
    engine::Node* thing_ = nullptr;
    engine::Node* badge_ = nullptr;
    std::string key_;
    std::function<void()> on_unlocked_;
    bool opening_ = false;
};

// Locked things are shown grey; white means open.
constexpr engine::Color3B kLockedColour{100, 100, 100};
inline bool Is_Locked_Colour(engine::Color3B c) { return !(c == engine::Color3B::white()); }
