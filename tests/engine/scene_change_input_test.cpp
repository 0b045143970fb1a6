// Input through scene changes: off from the start of a transition to its end, whatever the
// scene being left still has scheduled, for every kind of change.
#include <gtest/gtest.h>

#include "engine/action/action.h"
#include "engine/backend/headless/harness.h"
#include "engine/core/director.h"
#include "engine/system/trace.h"

using namespace engine;

namespace {

// A screen that hears the back key and taps, and can schedule "input on" like the game's
// screens do (a panel's re-enable timer, the end of an entry animation).
struct Screen : Layer {
    int backs = 0, taps = 0;
    bool init() override {
        Layer::init();
        KeyListener k;
        k.on_released = [this](KeyCode, Event&) { ++backs; };
        director().dispatcher().add_key_listener(k, this);
        TouchListener t;
        t.on_began = [this](Touch&, Event&) {
            ++taps;
            return true;
        };
        director().dispatcher().add_touch_listener(t, this);
        return true;
    }
    void enable_after(float seconds) {
        schedule_once([] { director().dispatcher().set_enabled(true); }, seconds, "enable");
    }
    void enable_at_end_of_action(float seconds) {
        run_action(seq(delay(seconds), call([] { director().dispatcher().set_enabled(true); })));
    }
};

Scene* screen(Screen*& layer) {
    Scene* s = Scene::create();
    layer = Node::make<Screen>();
    s->add_child(layer);
    return s;
}

enum class Change { replace, push, pop };

struct Case {
    const char* name;
    Change change;
    TransitionKind kind;
    float duration;
};

constexpr Case kCases[] = {
    {"fade", Change::replace, TransitionKind::fade, 1.0f},
    {"page_forward", Change::replace, TransitionKind::page_forward, 0.7f},
    {"page_backward", Change::replace, TransitionKind::page_backward, 0.7f},
    {"slide", Change::replace, TransitionKind::slide_in_right, 0.5f},
    {"push", Change::push, TransitionKind::fade, 1.0f},
    {"pop", Change::pop, TransitionKind::fade, 1.0f},
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class SceneChangeInput : public ::testing::TestWithParam<Case> {
protected:
    // Sets up the leaving and the incoming screen; for a pop the incoming one is the
    // covered scene under the leaving one.
    void start(const Case& c) {
        if (c.change == Change::pop) {
            director().run_with_scene(screen(incoming));
            director().push_scene(screen(leaving));
        } else {
            director().run_with_scene(screen(leaving));
        }
        h.tick();
        keep_leaving = RefPtr<Node>(leaving);
        ASSERT_TRUE(director().dispatcher().enabled());
        // The leaving screen asks for input on both from a timer and from an action's end,
        // in the middle of the change it is about to start.
        leaving->enable_after(c.duration * 0.3f);
        leaving->enable_at_end_of_action(c.duration * 0.6f);
        // Like a back key handler: input off, then the change.
        director().dispatcher().set_enabled(false);
        switch (c.change) {
            case Change::replace: director().replace_scene(screen(incoming), c.kind, c.duration); break;
            case Change::push: director().push_scene(screen(incoming), c.kind, c.duration); break;
            case Change::pop: director().pop_scene(c.kind, c.duration); break;
        }
        h.tick();
        ASSERT_NE(director().transition(), nullptr);
        EXPECT_EQ(h.scene(), incoming->parent());
    }

    Harness h;
    Screen* leaving = nullptr;
    Screen* incoming = nullptr;
    RefPtr<Node> keep_leaving;  // so its counts can be read once it is gone
};

TEST_P(SceneChangeInput, NothingTheLeavingScreenSchedulesSwitchesInputOnMidChange) {
    const Case c = GetParam();
    start(c);
    // Press back and tap every frame of the change: not one may land.
    int frames = 0;
    while (director().transition()) {
        EXPECT_FALSE(director().dispatcher().enabled()) << "frame " << frames;
        h.back();
        h.down(300, 300);
        h.up(300, 300);
        h.tick();
        ++frames;
    }
    EXPECT_GE(frames, int(c.duration * 60) - 2);
    EXPECT_EQ(incoming->backs, 0);
    EXPECT_EQ(incoming->taps, 0);
    EXPECT_EQ(leaving->backs, 0);
    EXPECT_TRUE(director().dispatcher().enabled()) << "the change's end brings input back";
    h.back();
    EXPECT_EQ(incoming->backs, 1);

    // One "off" at the start, one "on" at the end: the leaving screen's requests left no trace.
    auto inputs = trace().of_type("input");
    ASSERT_EQ(inputs.size(), 2u);
    EXPECT_EQ(inputs[0].get("enabled"), "false");
    EXPECT_EQ(inputs[1].get("enabled"), "true");
}

TEST_P(SceneChangeInput, TheIncomingScreensInputOnWaitsForTheEnd) {
    const Case c = GetParam();
    start(c);
    incoming->enable_after(c.duration * 0.5f);
    h.advance(c.duration * 0.75);
    ASSERT_NE(director().transition(), nullptr);
    EXPECT_FALSE(director().dispatcher().enabled());
    h.back();
    EXPECT_EQ(incoming->backs, 0);
    h.advance(c.duration * 0.3);
    EXPECT_EQ(director().transition(), nullptr);
    EXPECT_TRUE(director().dispatcher().enabled());
}

TEST_P(SceneChangeInput, AnIncomingScreenThatSwitchesInputOffMidChangeKeepsItOff) {
    const Case c = GetParam();
    start(c);
    // Say an entry animation starts halfway through the change and ends well after it.
    incoming->schedule_once([] { director().dispatcher().set_enabled(false); }, c.duration * 0.5f, "off");
    incoming->enable_after(c.duration + 0.5f);
    h.advance(c.duration + 0.1);
    EXPECT_EQ(director().transition(), nullptr);
    EXPECT_FALSE(director().dispatcher().enabled());
    h.advance(0.5);
    EXPECT_TRUE(director().dispatcher().enabled());
}

TEST_P(SceneChangeInput, TheLeavingScreenCannotStartAnotherChange) {
    const Case c = GetParam();
    start(c);
    Screen* stray = nullptr;
    Scene* other = screen(stray);
    other->retain();
    leaving->schedule_once([other] { director().replace_scene(other, TransitionKind::fade, 0.2f); },
                           c.duration * 0.4f, "again");
    h.advance(c.duration + 0.5);
    EXPECT_EQ(h.scene(), incoming->parent());
    EXPECT_TRUE(director().dispatcher().enabled());
    other->release();
}

INSTANTIATE_TEST_SUITE_P(EveryKind, SceneChangeInput, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Without animation the change is instant; the screen that asked for it may still run work
// in the same frame, and none of it may switch on input the new screen has switched off.
TEST(SceneChangeInputInstant, ThePushingScreensLaterWorkInTheSameFrameIsMuted) {
    Harness h;
    Screen *below, *above = nullptr;
    director().run_with_scene(screen(below));
    h.tick();
    below->run_action(call([&] {
        Scene* s = screen(above);
        director().dispatcher().set_enabled(false);  // the new screen's entry switch
        director().push_scene(s);
    }));
    below->enable_after(0);
    h.tick();
    ASSERT_EQ(h.scene(), above->parent());
    EXPECT_FALSE(director().dispatcher().enabled());
    h.back();
    EXPECT_EQ(above->backs + below->backs, 0);
}

// A second change while one runs: input stays off throughout, with no flicker on between.
TEST(SceneChangeInputInstant, BackToBackTransitionsKeepInputOffBetweenThem) {
    Harness h;
    Screen *a, *b, *c;
    director().run_with_scene(screen(a));
    h.tick();
    director().replace_scene(screen(b), TransitionKind::fade, 1.0f);
    h.advance(0.5);
    b->run_action(call([&] { director().replace_scene(screen(c), TransitionKind::page_forward, 0.7f); }));
    h.tick(2);
    EXPECT_EQ(h.scene(), c->parent());
    EXPECT_FALSE(director().dispatcher().enabled());
    h.advance(0.7);
    EXPECT_TRUE(director().dispatcher().enabled());
    auto inputs = trace().of_type("input");
    ASSERT_EQ(inputs.size(), 2u);
}

}  // namespace
