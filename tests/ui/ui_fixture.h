// A running scene with one layer and a catch-all listener behind everything, so tests can
// see which touches a widget lets through.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/backend/headless/harness.h"
#include "engine/core/director.h"

namespace ui_test {

using namespace engine;

struct UiFixture : ::testing::Test {
    Harness h;
    Scene* scene = nullptr;
    Layer* layer = nullptr;
    // Phases the listener behind the widgets heard.
    std::vector<std::string> behind;

    void SetUp() override {
        scene = Scene::create();
        layer = Layer::create();
        scene->add_child(layer);
        TouchListener l;
        l.on_began = [this](Touch&, Event&) {
            behind.push_back("began");
            return true;
        };
        l.on_ended = [this](Touch&, Event&) { behind.push_back("ended"); };
        director().dispatcher().add_touch_listener(l, layer);
        director().run_with_scene(scene);
        h.tick();
    }

    // Window point (y down) of a world position (y up).
    static Vec2 view(Vec2 world) { return {world.x, director().win_size().height - world.y}; }
    void down(Vec2 w) { h.down_view(view(w)); }
    void move(Vec2 w) { h.move_view(view(w)); }
    void up(Vec2 w) { h.up_view(view(w)); }
    void tap(Vec2 w) {
        down(w);
        h.tick();
        up(w);
        h.tick();
    }
    // Down, n moves a frame apart along the line, up at the end.
    void drag(Vec2 from, Vec2 to, int steps = 10) {
        down(from);
        for (int i = 1; i <= steps; ++i) {
            h.tick();
            move(from + (to - from) * (float(i) / float(steps)));
        }
        up(to);
        h.tick();
    }
};

}  // namespace ui_test
