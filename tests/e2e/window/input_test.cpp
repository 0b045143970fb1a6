/*
 * Checks how a desktop window's size and its SDL events become design points and game input. The
 * geometry tests call the two conversion functions directly. The others build SDL events by hand
 * and pass them to the translator, which sends touches and keys through the dispatcher at once, so
 * the log can be read with no tick in between. One touch exists at a time, shared by mouse and
 * fingers, and later events depend on whether it is still held.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/backend/headless/harness.h"
#include "engine/backend/sdl/geometry.h"
#include "engine/backend/sdl/input.h"
#include "engine/core/director.h"

using namespace engine;

TEST(WindowGeometry, FitsTheTallestPortraitWindowIntoTheScreen) {
    const Size design{768, 1024};
    // The height limits here: 1040 * 768 / 1024 gives a width of 780.
    EXPECT_EQ(fit_window({1920, 1040}, design), (PixelSize{780, 1040}));
    EXPECT_EQ(fit_window({1280, 1024}, design), (PixelSize{768, 1024}));
    // A narrow screen limits the width instead.
    EXPECT_EQ(fit_window({600, 1200}, design), (PixelSize{600, 800}));
    // Nothing known about the screen: the design size.
    EXPECT_EQ(fit_window({0, 0}, design), (PixelSize{768, 1024}));
}

TEST(WindowGeometry, StretchesWindowPixelsToDesignPointsOnEachAxis) {
    const Size design{768, 1024};
    const PixelSize half{384, 512};
    EXPECT_EQ(window_to_view(0, 0, half, design), Vec2(0, 0));
    // Each axis has its own factor: 192 / 384 * 768 = 384 and 128 / 512 * 1024 = 256.
    EXPECT_EQ(window_to_view(192, 128, half, design), Vec2(384, 256));
    // A window stretched out of aspect still maps its corners to the design's corners.
    const PixelSize wide{1000, 500};
    EXPECT_EQ(window_to_view(1000, 500, wide, design), Vec2(768, 1024));
    // The factors differ here: x 250 of 1000 gives 192, while y 250 of 500 gives 512.
    EXPECT_EQ(window_to_view(250, 250, wide, design), Vec2(192, 512));
    // A drag that leaves the window stops at its edge.
    EXPECT_EQ(window_to_view(-40, 900, half, design), Vec2(0, 1024));
}

namespace {

struct InputFixture : ::testing::Test {
    Harness h;
    std::vector<std::string> log;
    // Built after h, as the declaration order demands, so the harness exists before the dispatcher
    // is taken.
    InputTranslator input{director().dispatcher()};

    void SetUp() override {
        Scene* scene = Scene::create();
        director().run_with_scene(scene);
        Node* n = Node::create();
        scene->add_child(n);
        TouchListener l;
        auto where = [](const char* what, Touch& t) {
            const Vec2 p = t.location_in_view();
            return std::string(what) + " " + std::to_string(int(p.x)) + "," + std::to_string(int(p.y));
        };
        // Returns true to take the touch, so the later phases are logged too.
        l.on_began = [this, where](Touch& t, Event&) {
            log.push_back(where("began", t));
            return true;
        };
        l.on_moved = [this, where](Touch& t, Event&) { log.push_back(where("moved", t)); };
        l.on_ended = [this, where](Touch& t, Event&) { log.push_back(where("ended", t)); };
        l.on_cancelled = [this, where](Touch& t, Event&) { log.push_back(where("cancelled", t)); };
        director().dispatcher().add_touch_listener(l, n);
        KeyListener k;
        k.on_pressed = [this](KeyCode c, Event&) { log.push_back(c == KeyCode::back ? "back down" : "key down"); };
        k.on_released = [this](KeyCode c, Event&) { log.push_back(c == KeyCode::back ? "back up" : "key up"); };
        director().dispatcher().add_key_listener(k, n);
        h.tick();
        // A window at half the design size.
        input.set_window_size({384, 512});
    }

    // SDL_Event is a union, so it is zeroed first and only the part that belongs to the type is
    // filled. A zero which stands for an ordinary mouse.
    static SDL_Event button(Uint32 type, int x, int y, Uint8 which_button = SDL_BUTTON_LEFT, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.button = which_button;
        e.button.which = which;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    static SDL_Event motion(int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.which = which;
        e.motion.x = x;
        e.motion.y = y;
        return e;
    }
    // SDL gives finger positions as fractions of the window from 0 to 1, not as pixels like the
    // mouse.
    static SDL_Event finger(Uint32 type, SDL_FingerID id, float fx, float fy) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = fx;
        e.tfinger.y = fy;
        return e;
    }
    // The repeat flag marks the extra key downs sent while a key is held.
    static SDL_Event key(Uint32 type, SDL_Keycode sym, bool repeat = false) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = sym;
        e.key.repeat = repeat;
        return e;
    }
};

}  // namespace

TEST_F(InputFixture, TheLeftButtonIsOneTouchInDesignPoints) {
    input.handle(motion(10, 10));  // hovering is not a touch
    input.handle(button(SDL_MOUSEBUTTONDOWN, 100, 50));
    input.handle(motion(110, 60));
    input.handle(motion(110, 60));  // no change, no event
    // The release carries its own position, 120,70 doubled to 240,140, with no extra move before
    // it. The motion after it is hovering again.
    input.handle(button(SDL_MOUSEBUTTONUP, 120, 70));
    input.handle(motion(130, 80));
    EXPECT_EQ(log, (std::vector<std::string>{"began 200,100", "moved 220,120", "ended 240,140"}));
    EXPECT_FALSE(input.touching());
}

TEST_F(InputFixture, OtherButtonsAndSyntheticTouchMiceAreIgnored) {
    input.handle(button(SDL_MOUSEBUTTONDOWN, 100, 50, SDL_BUTTON_RIGHT));
    // SDL can send a finger's touch a second time as mouse events marked with this id; taking them
    // would turn one tap into two.
    input.handle(button(SDL_MOUSEBUTTONDOWN, 100, 50, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
    input.handle(motion(110, 60, SDL_TOUCH_MOUSEID));
    input.handle(button(SDL_MOUSEBUTTONUP, 100, 50, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
    EXPECT_TRUE(log.empty());
}

TEST_F(InputFixture, TheFirstFingerIsTheTouchAndOthersAreIgnored) {
    // Fractions are scaled straight to design points, 0.5 * 768 = 384 and 0.25 * 1024 = 256, so
    // the halved window plays no part.
    input.handle(finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f));
    input.handle(finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f));
    input.handle(finger(SDL_FINGERMOTION, 8, 0.2f, 0.2f));
    input.handle(finger(SDL_FINGERMOTION, 7, 0.75f, 0.5f));
    // Lifting finger 8 must not end the touch that finger 7 holds.
    input.handle(finger(SDL_FINGERUP, 8, 0.2f, 0.2f));
    input.handle(finger(SDL_FINGERUP, 7, 1.0f, 1.0f));
    EXPECT_EQ(log, (std::vector<std::string>{"began 384,256", "moved 576,512", "ended 768,1024"}));
    // The mouse waits while a finger is down, and the other way round.
    input.handle(finger(SDL_FINGERDOWN, 9, 0.5f, 0.5f));
    // Neither the mouse press nor its release reaches the game: the finger's press stays the last
    // line and the touch stays held.
    input.handle(button(SDL_MOUSEBUTTONDOWN, 10, 10));
    input.handle(button(SDL_MOUSEBUTTONUP, 10, 10));
    EXPECT_TRUE(input.touching());
    EXPECT_EQ(log.back(), "began 384,512");
}

TEST_F(InputFixture, EscapeAndAndroidBackAreTheBackKeyWithoutRepeats) {
    input.handle(key(SDL_KEYDOWN, SDLK_ESCAPE));
    // A held key is one press, so the repeat adds no second back down.
    input.handle(key(SDL_KEYDOWN, SDLK_ESCAPE, true));
    input.handle(key(SDL_KEYUP, SDLK_ESCAPE));
    input.handle(key(SDL_KEYDOWN, SDLK_AC_BACK));
    input.handle(key(SDL_KEYUP, SDLK_AC_BACK));
    // Other keys pass through as well and are logged under their own name.
    input.handle(key(SDL_KEYDOWN, SDLK_a));
    EXPECT_EQ(log, (std::vector<std::string>{"back down", "back up", "back down", "back up", "key down"}));
}

TEST_F(InputFixture, LosingTheWindowCancelsTheTouchInProgress) {
    input.handle(button(SDL_MOUSEBUTTONDOWN, 100, 50));
    input.handle(motion(150, 100));
    // The cancel is sent at the last known position, 150,100 in the window and so 300,200 in
    // design points, and it ends the touch. The second call and the late release then find none.
    input.cancel();
    input.cancel();  // nothing left to cancel
    input.handle(button(SDL_MOUSEBUTTONUP, 150, 100));  // the release after it is stray
    EXPECT_EQ(log, (std::vector<std::string>{"began 200,100", "moved 300,200", "cancelled 300,200"}));
}

TEST_F(InputFixture, OnlyInputEventsAreClaimed) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_FALSE(input.handle(quit));
    // The result says whether the event is of an input kind. A key release counts even for a key
    // with no special meaning, while quit is left for the caller to handle.
    EXPECT_TRUE(input.handle(key(SDL_KEYUP, SDLK_b)));
}
