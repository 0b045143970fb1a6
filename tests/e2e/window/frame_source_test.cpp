/*
 * Checks when the window's frame source asks for a new picture: not while the screen stands still,
 * once after a visible change, and tick after tick during a movement, a burst of particles or a
 * transition. Each test starts from one sprite in one scene, already drawn and at rest. A helper
 * then ticks, puts the question and draws only on a yes, so a yes must be followed by a no once
 * nothing more changes. After a jump in time the tests draw by hand first, to keep the jump itself
 * out of the next answer.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/action/action.h"
#include "engine/backend/headless/harness.h"
#include "engine/backend/sdl/frame_source.h"
#include "engine/core/director.h"
#include "engine/fx/particle_system.h"
#include "engine/fx/progress_timer.h"
#include "engine/render/canvas.h"
#include "engine/render/label.h"
#include "engine/render/sprite.h"

using namespace engine;

namespace {

// The window asks the frame source whether a frame could differ before drawing it; a wrong
// "no" shows a stale picture, a wrong "yes" only costs a redraw.
struct FrameSourceTest : ::testing::Test {
    // Members are destroyed in reverse order, so the harness outlives the frame source.
    Harness h;
    FrameSource frames;
    Scene* scene = nullptr;
    Sprite* sprite = nullptr;

    void SetUp() override {
        frames.install();
        scene = Scene::create();
        sprite = Sprite::create("Loading_Heart.png");
        sprite->set_position(100, 100);
        scene->add_child(sprite);
        director().run_with_scene(scene);
        settle();
    }

    // Ticks, draws, and reports whether the next tick would need a new frame.
    bool frame_after_tick() {
        h.tick();
        const bool needed = frames.needs_render();
        if (needed) frames.render();
        return needed;
    }
    void settle() {
        h.tick();
        frames.render();
        // A fatal failure here, though it only leaves settle(), also makes gtest skip the test
        // body, so no test runs from an unsettled screen.
        ASSERT_FALSE(frame_after_tick());
    }
};

TEST_F(FrameSourceTest, AStillScreenNeedsNoNewFrameAndSettingTheSameValuesChangesNothing) {
    for (int i = 0; i < 30; ++i) EXPECT_FALSE(frame_after_tick()) << "tick " << i;
    // Per-frame code often writes back what is already there.
    sprite->set_position(100, 100);
    sprite->set_opacity(sprite->opacity());
    // Scale and visibility are untouched since create(), so this counts on 1 and true being the
    // defaults.
    sprite->set_scale(1.0f);
    sprite->set_visible(true);
    EXPECT_FALSE(frame_after_tick());
}

TEST_F(FrameSourceTest, EveryKindOfVisibleChangeAsksForAFrame) {
    // The cases share one sprite and their changes add up, so order matters: "shown again" undoes
    // the case before it, and the removal and the scene change come last because the others need
    // the sprite on screen.
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"position", [&] { sprite->set_position(101, 100); }},
        {"scale", [&] { sprite->set_scale(1.5f); }},
        {"rotation", [&] { sprite->set_rotation(10); }},
        {"opacity", [&] { sprite->set_opacity(100); }},
        {"colour", [&] { sprite->set_color({100, 100, 100}); }},
        {"visibility", [&] { sprite->set_visible(false); }},
        {"shown again", [&] { sprite->set_visible(true); }},
        {"flip", [&] { sprite->set_flip_x(true); }},
        {"texture", [&] { sprite->set_texture("Loading_Logo.png"); }},
        {"z order", [&] { sprite->set_local_z(3); }},
        {"new child", [&] { scene->add_child(Sprite::create("Loading_Heart.png")); }},
        {"label text", [&] {
             Label* l = Label::create("one");
             scene->add_child(l);
             // Adding the label would ask for a frame by itself. Drawing it first leaves the new
             // text as the only reason; the progress and canvas cases do the same.
             frames.render();
             l->set_text("two");
         }},
        {"progress", [&] {
             ProgressTimer* p = ProgressTimer::create("Loading_Heart.png");
             scene->add_child(p);
             frames.render();
             p->set_percentage(40);
         }},
        {"canvas drawing", [&] {
             Canvas* c = Canvas::create(64, 64);
             scene->add_child(c);
             frames.render();
             c->begin();
             c->stamp(Sprite::create("Loading_Heart.png"), {10, 10}, BlendFunc::erase());
             c->end();
         }},
        {"removed child", [&] { sprite->remove_from_parent(); }},
        {"scene change", [&] { director().replace_scene(Scene::create()); }},
    };
    for (const auto& [what, change] : cases) {
        change();
        EXPECT_TRUE(frame_after_tick()) << what;
        EXPECT_FALSE(frame_after_tick()) << what << ": still asking once drawn";
    }
}

TEST_F(FrameSourceTest, RunningAnimationsAskForEveryFrameUntilTheyEnd) {
    sprite->run_action(move_to(0.5f, {300, 300}));
    // The ticks must all fall inside the half-second move: at 60 a second, 25 of them take about
    // 0.42 s.
    for (int i = 0; i < 25; ++i) EXPECT_TRUE(frame_after_tick()) << "tick " << i;
    h.advance(0.6);
    frames.render();
    EXPECT_FALSE(frame_after_tick());

    // A delay alone moves nothing.
    sprite->run_action(delay(1.0f));
    EXPECT_FALSE(frame_after_tick());
}

TEST_F(FrameSourceTest, ParticlesAskForFramesWhileAliveAndATransitionForItsWholeLength) {
    ParticleConfig c;
    c.max_particles = 10;
    // With births ending after 0.2 s and a life of 0.3 s, the last particle is gone at about 0.5
    // s, so the one-second advance below clears them all.
    c.life = 0.3f;
    c.duration = 0.2f;
    c.start_size = 8;
    ParticleSystem* p = ParticleSystem::create(c);
    p->set_texture(textures().get("Loading_Heart.png"));
    p->set_position(200, 200);
    scene->add_child(p);
    // Before the first particle is born the emitter shows nothing.
    for (;;) {
        const bool needed = frame_after_tick();
        // The tick that brings the first particle may rightly ask for a frame, so the loop leaves
        // before judging that answer.
        if (p->particle_count() > 0) break;
        EXPECT_FALSE(needed);
    }
    for (int i = 0; i < 20; ++i) EXPECT_TRUE(frame_after_tick()) << "tick " << i;
    h.advance(1.0);
    frames.render();
    EXPECT_FALSE(frame_after_tick()) << "an emitter whose particles are gone changes nothing";

    director().replace_scene(Scene::create(), TransitionKind::fade, 0.5f);
    // This takes in the scene swap itself. The loop then tests for a transition before each tick,
    // so the tick that ends it must ask for a frame too.
    h.tick();
    frames.render();
    while (director().transition()) EXPECT_TRUE(frame_after_tick()) << "at " << director().time();
    frames.render();
    EXPECT_FALSE(frame_after_tick());
}

}  // namespace
