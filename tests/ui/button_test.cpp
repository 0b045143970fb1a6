/*
 * Presses, slides and lifts headless touches around one button and compares the event names its
 * listener records with the expected order. The button sits on the base fixture's layer, and two
 * lists tell the story: events holds what the button heard, behind holds what it let through. Both
 * lists and the button's properties carry over between the cases of a test, so the loops clear or
 * set them before each check.
 */
#include "engine/ui/button.h"

#include <gtest/gtest.h>

#include "ui_fixture.h"

using namespace engine;
using ui_test::UiFixture;

namespace {

// With no default in the switch, a compiler can warn when an event type is added; the return after
// it serves values outside the enum.
const char* name_of(TouchEventType t) {
    switch (t) {
        case TouchEventType::began: return "began";
        case TouchEventType::moved: return "moved";
        case TouchEventType::ended: return "ended";
        case TouchEventType::cancelled: return "cancelled";
    }
    return "?";
}

// A 100 x 40 button centred at (300, 400), recording its events.
struct ButtonFixture : UiFixture {
    Button* button = nullptr;
    std::vector<std::string> events;
    static constexpr Vec2 kAt{300, 400};

    void SetUp() override {
        // This override replaces the base SetUp, so it has to be called by hand, before the layer
        // is used.
        UiFixture::SetUp();
        button = Button::create("ui_btn.png", "ui_btn_pressed.png", "ui_btn_disabled.png");
        // A fixed size keeps the hit points below independent of the images: the button covers x
        // 250 to 350 and y 380 to 420.
        button->set_content_size({100, 40});
        button->set_position(kAt);
        button->add_touch_event_listener([this](Button* sender, TouchEventType t) {
            EXPECT_EQ(sender, button);
            events.push_back(name_of(t));
        });
        layer->add_child(button, 1);
    }
    using Events = std::vector<std::string>;
};

}  // namespace

TEST_F(ButtonFixture, EventSequences) {
    struct Case {
        const char* name;
        std::vector<Vec2> path;
        std::vector<std::string> events;
    };
    // The first point is the press, each further one a move, and the last is also where the finger
    // lifts. Where it lifts decides between ended and cancelled, so sliding off and back still
    // counts. A touch that began outside never becomes the button's, even if it slides onto it.
    const Case cases[] = {
        {"tap", {kAt}, {"began", "ended"}},
        {"moved within", {kAt, kAt + Vec2(10, 5), kAt + Vec2(20, 5)}, {"began", "moved", "moved", "ended"}},
        {"lifted outside", {kAt, kAt + Vec2(200, 0)}, {"began", "moved", "cancelled"}},
        {"off and back on", {kAt, kAt + Vec2(200, 0), kAt}, {"began", "moved", "moved", "ended"}},
        {"began outside", {kAt + Vec2(0, 100), kAt}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        down(c.path.front());
        for (std::size_t i = 1; i < c.path.size(); ++i) {
            h.tick();
            move(c.path[i]);
        }
        up(c.path.back());
        h.tick();
        EXPECT_EQ(events, c.events);
        EXPECT_FALSE(button->is_pressed());
    }
}

TEST_F(ButtonFixture, ACancelledTouchEndsAsCancelled) {
    down(kAt);
    // The finger is still on the button, where a lift would give ended, so the cancelled event can
    // come only from the cancelled touch.
    director().dispatcher().touch_cancelled(0, view(kAt));
    EXPECT_EQ(events, (Events{"began", "cancelled"}));
    EXPECT_FALSE(button->is_pressed());
}

TEST_F(ButtonFixture, PressedLookAndZoomFollowTheFinger) {
    struct Case {
        float zoom;
        float pressed_scale;
    };
    // The zoom is added to 1 while pressed: -0.2 draws the button at 0.8, and 0 leaves its size
    // alone.
    for (Case c : {Case{0.1f, 1.1f}, Case{-0.2f, 0.8f}, Case{0, 1}}) {
        SCOPED_TRACE(c.zoom);
        button->set_zoom_scale(c.zoom);
        EXPECT_FLOAT_EQ(button->display_scale(), 1);
        down(kAt);
        EXPECT_TRUE(button->is_pressed());
        EXPECT_FLOAT_EQ(button->display_scale(), c.pressed_scale);
        EXPECT_EQ(button->current_texture()->name(), "ui_btn_pressed.png");
        // Sliding off drops the pressed look but not the touch, so sliding back below brings the
        // look and the zoom back.
        move(kAt + Vec2(0, 100));
        EXPECT_FALSE(button->is_pressed());
        EXPECT_FLOAT_EQ(button->display_scale(), 1);
        EXPECT_EQ(button->current_texture()->name(), "ui_btn.png");
        move(kAt);
        EXPECT_FLOAT_EQ(button->display_scale(), c.pressed_scale);
        up(kAt);
        EXPECT_FLOAT_EQ(button->display_scale(), 1);
        // The zoom is drawn only: the node's own scale stays the game's.
        EXPECT_FLOAT_EQ(button->scale(), 1);
    }
}

TEST_F(ButtonFixture, SwallowsTouchesThatBeginOnIt) {
    tap(kAt);
    EXPECT_TRUE(behind.empty());
    tap(kAt + Vec2(0, 100));
    EXPECT_EQ(behind, (Events{"began", "ended"}));
    button->set_swallow_touches(false);
    behind.clear();
    tap(kAt);
    EXPECT_EQ(behind, (Events{"began", "ended"}));
    // Three taps give two pairs: the miss never reached the button, and with swallowing off it
    // still hears its own tap.
    EXPECT_EQ(events, (Events{"began", "ended", "began", "ended"}));
}

TEST_F(ButtonFixture, UnusableButtonsHearNothing) {
    struct Case {
        const char* name;
        // A lambda without captures converts to this plain function pointer, so the fixture is
        // passed in as an argument.
        void (*make_unusable)(ButtonFixture&);
    };
    const Case cases[] = {
        {"disabled", [](ButtonFixture& f) { f.button->set_enabled(false); }},
        {"hidden", [](ButtonFixture& f) { f.button->set_visible(false); }},
        {"parent hidden", [](ButtonFixture& f) { f.layer->set_visible(false); }},
        {"scaled to nothing", [](ButtonFixture& f) { f.button->set_scale(0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.make_unusable(*this);
        events.clear();
        behind.clear();
        tap(kAt);
        EXPECT_TRUE(events.empty());
        EXPECT_EQ(behind, (Events{"began", "ended"}));
        // Everything is put back whichever case ran, so no case builds on the one before; the
        // second tap shows that the button recovers.
        button->set_enabled(true);
        button->set_visible(true);
        button->set_scale(1);
        layer->set_visible(true);
        tap(kAt);
        EXPECT_EQ(events, (Events{"began", "ended"}));
    }
}

TEST_F(ButtonFixture, ADisabledButtonShowsItsDisabledImage) {
    button->set_enabled(false);
    EXPECT_EQ(button->current_texture()->name(), "ui_btn_disabled.png");
    // Given one image only, a button falls back to it when disabled, and its pressed image name
    // stays empty.
    Button* plain = Button::create("ui_plain.png");
    plain->set_enabled(false);
    EXPECT_EQ(plain->current_texture()->name(), "ui_plain.png");
    EXPECT_EQ(plain->pressed_image(), "");
}

TEST_F(ButtonFixture, HitTestFollowsScaleRotationAndTheScreenSquash) {
    struct Case {
        const char* name;
        float scale, rotation, layer_scale_y;
        Vec2 point;
        bool hits;
    };
    // The plain half size is 50 x 20, and a 90 degree turn swaps the two. At 45 degrees the
    // upright box around the button reaches about 49.5 each way, so (45, 45) lies in that box but
    // off the button itself. Squashed, the button covers y 406.4 to 438.4, which leaves out both
    // 439.4 and the old 382.
    const Case cases[] = {
        {"plain, inside the corner", 1, 0, 1, kAt + Vec2(49, 19), true},
        {"plain, beyond the end", 1, 0, 1, kAt + Vec2(60, 0), false},
        {"scaled up", 2, 0, 1, kAt + Vec2(90, 30), true},
        {"rotated 90: top now hit", 1, 90, 1, kAt + Vec2(0, 45), true},
        {"rotated 90: side now missed", 1, 90, 1, kAt + Vec2(45, 0), false},
        {"rotated 45: box corner missed", 1, 45, 1, kAt + Vec2(45, 45), false},
        // Layer y 400 lands on 512 + (400 - 512) * 0.8 = 422.4; the height shrinks to 32.
        {"squashed: new centre", 1, 0, 0.8f, {300, 422.4f}, true},
        {"squashed: just above the new top", 1, 0, 0.8f, {300, 422.4f + 17}, false},
        {"squashed: old bottom edge", 1, 0, 0.8f, {300, 382}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        button->set_scale(c.scale);
        button->set_rotation(c.rotation);
        layer->set_scale(1, c.layer_scale_y);
        // The geometry is checked directly and then through a real tap, so the two paths have to
        // agree.
        EXPECT_EQ(button->hit_test(c.point), c.hits);
        events.clear();
        tap(c.point);
        EXPECT_EQ(events.empty(), !c.hits);
    }
}

TEST_F(ButtonFixture, AHandlerMayRemoveTheButton) {
    // This listener takes the place of the fixture's; if both ran, each event would be recorded
    // twice.
    button->add_touch_event_listener([this](Button* b, TouchEventType t) {
        events.push_back(name_of(t));
        // The button leaves the tree while its own ended call is still running, so it has to
        // outlive that call.
        if (t == TouchEventType::ended) b->remove_from_parent();
    });
    tap(kAt);
    EXPECT_EQ(events, (Events{"began", "ended"}));
    events.clear();
    tap(kAt);
    EXPECT_TRUE(events.empty());
}
