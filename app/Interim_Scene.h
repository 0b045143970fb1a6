// A plainly labelled stand-in for a screen that is not built yet, so every route of the game
// leads somewhere playable. The main menu stand-in opens the level selection, the level
// selection stand-in opens the loading screen for Selected_Level, and an activity stand-in
// goes back to the level selection on the back key.
#pragma once

#include <string>

#include "engine/core/node.h"
#include "engine/input/dispatcher.h"

class Interim_Scene : public engine::Layer {
public:
    enum class Role { main_menu, level_selection, activity };

    // The scene is named "Interim:<scene class>" in the trace.
    static engine::Scene* createScene(Role role, const std::string& scene_class, const std::string& title);

    bool init() override;
    Role role() const { return role_; }
    const std::string& caption() const { return caption_; }

    bool OnTouchBegan(engine::Touch& touch, engine::Event& event);
    void OnTouchEnd(engine::Touch& touch, engine::Event& event);
    void onKeyRealeased(engine::KeyCode key, engine::Event& event);

private:
    Interim_Scene(Role role, std::string title);
    friend class engine::Node;

    Role role_;
    std::string title_;
    std::string caption_;
    engine::Vec2 touch_point_;
    bool leaving_ = false;
};
