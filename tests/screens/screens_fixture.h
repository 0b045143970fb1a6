// A fresh game on the headless runtime: process-start globals, the launch's unlock defaults
// in a temporary store, the host callbacks registered, and the start-up animation already
// played (so a loading screen leads where it is asked to).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/globals.h"
#include "game/progress_keys.h"
#include "bridge/Host_Callbacks.h"
#include "common/Activity_Scene.h"
#include "engine/backend/headless/harness.h"
#include "engine/core/director.h"
#include "engine/system/audio.h"
#include "engine/system/trace.h"

namespace screens_test {

// Counts of what the trace and the audio log recorded.
inline int host_calls(const std::string& method) {
    auto calls = engine::trace().of_type("host_call");
    return int(std::count_if(calls.begin(), calls.end(), [&](auto& e) { return e.get("method") == method; }));
}
inline int effects(const std::string& file) {
    auto played = engine::audio().effects_played();
    return int(std::count(played.begin(), played.end(), file));
}

class Screens : public ::testing::Test {
protected:
    Screens() {
        reset_globals();
        First_Time = 1;
        host_callbacks::register_all();
        progress::write_unlock_defaults();
    }
    ~Screens() override { reset_globals(); }

    // Runs the scene as the first one (no transition) and lets one frame pass.
    void run(engine::Scene* scene) {
        engine::director().run_with_scene(scene);
        h.tick();
    }
    // Replaces whatever runs through a transition, as the game enters its screens.
    void enter(engine::Scene* scene, engine::TransitionKind kind = engine::TransitionKind::page_forward,
               float seconds = 0.7f) {
        engine::director().replace_scene(scene, kind, seconds);
        h.tick();
    }

    engine::Harness h;
};

}  // namespace screens_test

// A minimal activity scene with every shared component, standing for any level's scene.
extern Hand_Indication* Tiny_Hand;
extern Setting_Panal* Tiny_Panel;
extern Reward_Popup* Tiny_Popup;

class Tiny_Level : public Activity_Scene {
public:
    static engine::Scene* createScene() { return Make_Scene<Tiny_Level>(); }

protected:
    Scene_Globals Globals() override {
        Scene_Globals g;
        g.hand = &Tiny_Hand;
        g.panel = &Tiny_Panel;
        g.popup = &Tiny_Popup;
        return g;
    }
    void Build_Content() override {}
};
