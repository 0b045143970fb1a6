// How the shared screens (the menu panel, the back key, the reward popup) leave a level and
// ask the host for a video, without knowing the screens and the bridge above them: those
// register their entries when the program starts.
#pragma once

namespace engine {
class Scene;
}

namespace game {

struct Navigation {
    engine::Scene* (*main_menu)();                       // the title screen
    engine::Scene* (*level)(int level);                  // 0 = level selection; nullptr outside the table
    engine::Scene* (*loading)(int level, bool show_ad);  // the screen a level is entered through
    void (*level_selection_by_back)();                   // replaces the running scene with its fade
};

struct Host_Calls {
    void (*show_rewarded_video)();
    void (*request_rewarded_video)();
};

void set_navigation(const Navigation& n);
void set_host_calls(const Host_Calls& h);
// Stops the program with a message when nothing was registered.
const Navigation& navigation();
const Host_Calls& host_calls();

}  // namespace game
