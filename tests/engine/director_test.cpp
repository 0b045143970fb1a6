/*
 * Drives the director's scene stack through the headless harness and checks what covered, replaced
 * and finished scenes still receive. Scenes are built around a Counter layer that counts its
 * updates and taps, so a paused scene shows as a number that stands still. Scene changes are
 * requested first and looked at after a tick, and the trace gives a second record of scene, input
 * and exit events. Tests that inspect a scene after it has been dropped retain it beforehand and
 * release it at the end.
 */
#include <gtest/gtest.h>

#include "engine/action/action.h"
#include "engine/backend/headless/harness.h"
#include "engine/core/director.h"
#include "engine/system/trace.h"

using namespace engine;

namespace {

// Registers for updates and touches in init, so a counter is live as soon as its scene runs. It
// claims each touch it hears, and one tap adds one.
struct Counter : Layer {
    int updates = 0, taps = 0;
    bool init() override {
        Layer::init();
        schedule_update();
        TouchListener l;
        l.on_began = [this](Touch&, Event&) {
            ++taps;
            return true;
        };
        director().dispatcher().add_touch_listener(l, this);
        return true;
    }
    void update(float) override { ++updates; }
};

// The counter comes back through c as a borrowed pointer, which is good for as long as its scene
// keeps it.
Scene* scene_with(Counter*& c) {
    Scene* s = Scene::create();
    c = Node::make<Counter>();
    s->add_child(c);
    return s;
}

}  // namespace

TEST(Director, PushPausesTheSceneBelowAndPopResumesIt) {
    Harness h;
    Counter *below, *above;
    director().run_with_scene(scene_with(below));
    int timer = 0;
    below->schedule_once([&] { ++timer; }, 0.5f, "t");
    h.tick(10);
    director().push_scene(scene_with(above));
    h.tick(60);
    EXPECT_EQ(below->updates, 10);
    EXPECT_EQ(timer, 0) << "timers of a covered scene wait";
    h.tap(100, 100);
    EXPECT_EQ(below->taps, 0) << "a covered scene hears no touches";
    EXPECT_EQ(above->taps, 1);

    director().pop_scene();
    // The timer had used 10 of its 30 ticks before the push, so these 20 complete it. The 60
    // covered ticks must not count.
    h.tick(20);
    EXPECT_EQ(h.scene(), below->parent());
    EXPECT_EQ(timer, 1);
    EXPECT_GT(below->updates, 10);
    auto scenes = trace().of_type("scene");
    // The three events are the first run, the push and the pop, in that order.
    ASSERT_EQ(scenes.size(), 3u);
    EXPECT_EQ(scenes[1].get("how"), "push");
    EXPECT_EQ(scenes[2].get("how"), "pop");
    // The event names the type of the layer inside the scene, which tells scenes apart when they
    // are all plain Scene objects.
    EXPECT_EQ(scenes[2].get("name"), "(anonymous namespace)::Counter");
}

TEST(Director, TransitionsSwitchInputOffAndBackOn) {
    Harness h;
    Counter *first, *second;
    director().run_with_scene(scene_with(first));
    director().replace_scene(scene_with(second), TransitionKind::fade, 1.0f);
    h.tick();
    EXPECT_FALSE(director().dispatcher().enabled());
    ASSERT_NE(director().transition(), nullptr);
    h.tap(10, 10);
    EXPECT_EQ(second->taps, 0);
    h.advance(1.0);
    EXPECT_TRUE(director().dispatcher().enabled());
    EXPECT_EQ(director().transition(), nullptr);
    h.tap(10, 10);
    EXPECT_EQ(second->taps, 1);

    auto inputs = trace().of_type("input");
    ASSERT_EQ(inputs.size(), 2u);
    EXPECT_EQ(inputs[0].get("enabled"), "false");
    EXPECT_EQ(inputs[1].get("enabled"), "true");
    // The tolerance is one and a half frames, 0.025 s, because the switch can only change on a
    // tick.
    EXPECT_NEAR(inputs[1].t - inputs[0].t, 1.0, 1.5 / 60);
    auto scenes = trace().of_type("scene");
    EXPECT_EQ(scenes.back().get("transition"), "fade");
    EXPECT_EQ(scenes.back().get("duration"), "1");
}

TEST(Director, ReplacingTakesEffectAtTheFrameBoundaryAndFreesTheOldScene) {
    Harness h;
    Counter *first, *second;
    director().run_with_scene(scene_with(first));
    Scene* old = h.scene();
    // Without this reference the old scene would be freed by the swap and could not be examined
    // below.
    old->retain();
    bool ran_after_replace = false;
    // The replacement is requested in the middle of a sequence on the scene being replaced, so
    // freeing that scene at once would destroy the running action.
    first->run_action(seq(call([&] { director().replace_scene(scene_with(second)); }),
                          call([&] { ran_after_replace = true; })));
    h.tick();
    EXPECT_TRUE(ran_after_replace) << "the handler that asked finishes on a live scene";
    EXPECT_EQ(h.scene(), second->parent());
    EXPECT_FALSE(old->is_running());
    EXPECT_EQ(old->ref_count(), 1) << "only our reference is left";
    old->release();
}

TEST(Director, EndStopsTicking) {
    Harness h;
    Counter* c;
    director().run_with_scene(scene_with(c));
    h.tick(3);
    director().end(0);
    h.tick(3);
    EXPECT_TRUE(director().ended());
    // Three updates came before the end and the three later ticks add none.
    EXPECT_EQ(c->updates, 3);
    EXPECT_EQ(trace().of_type("exit").size(), 1u);
}

TEST(Director, PostedWorkRunsOnTheNextTick) {
    Harness h;
    Counter* c;
    director().run_with_scene(scene_with(c));
    int n = 0;
    // The work is posted from a second thread, but the harness tick runs it on this one. The join
    // before the first check keeps the read of n free of a race.
    std::thread t([&] { director().post([&] { ++n; }); });
    t.join();
    EXPECT_EQ(n, 0);
    h.tick();
    EXPECT_EQ(n, 1);
}

TEST(Director, ReplacingAPushedSceneDropsTheCoveredOnes) {
    Harness h;
    Counter *below, *above, *next;
    director().run_with_scene(scene_with(below));
    Scene* covered = h.scene();
    covered->retain();
    director().push_scene(scene_with(above));
    h.tick();
    EXPECT_EQ(director().stack_depth(), 1u);
    director().replace_scene(scene_with(next), TransitionKind::fade, 1.0f);
    // The extra 0.1 s carries the clock past the one-second fade, so the transition no longer
    // holds on to scenes.
    h.advance(1.1);
    EXPECT_EQ(director().stack_depth(), 0u);
    // The covered scene was not on screen during the replacement, so dropping the stack is what
    // must give up its reference.
    EXPECT_EQ(covered->ref_count(), 1);
    covered->release();
}
