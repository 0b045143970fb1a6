// Which scene each level number opens, and with which page turn.
#pragma once

#include "engine/core/director.h"

namespace router {

using SceneFactory = engine::Scene* (*)();

struct Route {
    SceneFactory make;
    engine::TransitionKind page;
    const char* scene_class;  // the class the entry stands for
    const char* title;        // what the player sees the level as
};

inline constexpr float kPageTurnSeconds = 0.7f;
inline constexpr int kFirstRoutedLevel = 0;
inline constexpr int kLastRoutedLevel = 15;

// The entry of a level 0..15 (0 is the level selection), or nullptr outside that range.
const Route* level_route(int level);
// The title screen, opened by the first loading screen and by "home".
const Route& main_menu_route();

// Replaces the running scene with the level's scene through its page turn. False (and
// nothing happens) for a level outside the table.
bool open_level(int level);
// Replaces the running scene with the level selection through a fade of 1.0 s (back key).
void open_level_selection_by_back();

}  // namespace router
