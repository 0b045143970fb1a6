/*
 * Plays a short animation and then replaces itself, with the global First_Time choosing the route.
 * While it is 0, the bar fills, the heart travels along it and the main menu opens. After that,
 * five dots blink and the router opens the scene for Level_No, with an advertisement on the way if
 * one was asked for. init builds the sprites for both routes and hides those that only one needs.
 * Both ways out are timers; touches are merely recorded and logged.
 */
#include "app/Loading_Screen.h"

#include "app/Level_Router.h"
#include "game/globals.h"
#include "app/loading_visuals.h"
#include "bridge/BridgeClass.h"
#include "common/Surround.h"
#include "engine/action/action.h"
#include "engine/core/director.h"
#include "engine/system/audio.h"
#include "engine/system/log.h"

namespace {

// Fixed design positions, used as they stand (not scaled by POSX/POSY).
constexpr engine::Vec2 kCentre{384, 512};
constexpr engine::Vec2 kLogoAt{384, 650};
constexpr engine::Vec2 kNameAt{384, 410};
constexpr engine::Vec2 kBarAt{384, 265};
constexpr engine::Vec2 kHeartAt{224, 262};
constexpr float kDotX0 = 345, kDotDX = 30, kDotY = 200;

constexpr float kSquash = 0.8f;
constexpr float kStartupFill = 2.0f;
constexpr engine::Vec2 kHeartTravel{340, 0};
// Slightly longer than kStartupFill, so the bar and the heart reach their end before the menu
// takes over.
constexpr float kStartupReplace = 2.1f;
constexpr float kDotStep = 0.13f, kDotLit = 0.7f;
constexpr int kDotRuns = 2;
constexpr float kAdAfter = 0.5f;
constexpr float kLevelAfter = 1.0f;

}  // namespace

engine::Scene* Loading_Screen::createScene(int level, bool showAd) {
    engine::Scene* scene = engine::Scene::create();
    // If no layer could be made, the caller still gets a scene, only an empty one.
    if (auto* layer = engine::Node::make<Loading_Screen>(level, showAd)) scene->add_child(layer);
    return scene;
}

bool Loading_Screen::init() {
    if (!Layer::init()) return false;
    // The scale applies to the whole layer, so every child is drawn at 80 percent of its height
    // and the design positions are squashed with it.
    set_scale_y(kSquash);

    Background = loading_visuals::sprite(this, "Loading_Bg.jpg", kCentre);
    Add_Surround(this, "Loading_Surround.jpg");
    Logo = loading_visuals::sprite(this, "Loading_Logo.png", kLogoAt);
    Name = loading_visuals::sprite(this, "Loading_Name.png", kNameAt);
    Progress = loading_visuals::bar(this, "Loading_Progress.png", kBarAt);
    Heart = loading_visuals::sprite(this, "Loading_Heart.png", kHeartAt, 1);
    Heart->set_visible(false);
    OutLine = loading_visuals::sprite(this, "Loading_OutLine.png", kBarAt);
    OutLine->set_visible(false);
    for (int i = 0; i < kDots; ++i) {
        // The dots stand at x 345, 375, 405, 435 and 465. Each filled dot shares the point of its
        // blank twin, so showing and hiding it looks like a light going on and off.
        const engine::Vec2 at{kDotX0 + kDotDX * float(i), kDotY};
        Blank_Dot[i] = loading_visuals::sprite(this, "Loading_Blank_Dot.png", at);
        Blank_Dot[i]->set_visible(false);
        Fill_Dot[i] = loading_visuals::sprite(this, "Loading_Fill_Dot.png", at);
        Fill_Dot[i]->set_visible(false);
    }
    Ad_Badge = loading_visuals::sprite(this, "Loading_Ad.png", kBarAt);
    Ad_Badge->set_visible(false);

    // Must follow the sprites above, because the effect uses them without null checks.
    Loading_Effect(Show_Ad_Flag);

    engine::TouchListener touch;
    touch.on_began = [this](engine::Touch& t, engine::Event& e) { return OnTouchBegan(t, e); };
    touch.on_moved = [this](engine::Touch& t, engine::Event& e) { OnTouchMove(t, e); };
    touch.on_ended = [this](engine::Touch& t, engine::Event& e) { OnTouchEnd(t, e); };
    // Touches are passed on to other listeners as well.
    touch.swallow = false;
    engine::director().dispatcher().add_touch_listener(std::move(touch), this);
    engine::KeyListener keys;
    keys.on_released = [this](engine::KeyCode k, engine::Event& e) { onKeyRealeased(k, e); };
    engine::director().dispatcher().add_key_listener(std::move(keys), this);
    return true;
}

void Loading_Screen::Loading_Effect(bool showAd) {
    using namespace engine;
    if (First_Time == 0) {
        Heart->set_visible(true);
        OutLine->set_visible(true);
        loading_visuals::fill_bar(Progress, kStartupFill, 100.0f);
        Heart->run_action(move_by(kStartupFill, kHeartTravel));
        // Set at once, so the next loading screen takes the dots route. On this start-up route
        // neither Level_No nor showAd is used.
        First_Time = 1;
        schedule_once([this] { Replace_Level(); }, kStartupReplace, "Replace_Level");
        return;
    }
    for (int i = 0; i < kDots; ++i) {
        Blank_Dot[i]->set_visible(true);
        // The growing delay makes the dots light up in turn: the first at 0.13 s, the last at 0.13
        // * 5 = 0.65 s. One run of the first dot lasts 0.13 + 0.7 = 0.83 s, so two runs outlast
        // the 1.0 s before the level opens.
        Fill_Dot[i]->run_action(
            repeat(seq(delay(kDotStep * float(i + 1)), show(), delay(kDotLit), hide()), kDotRuns));
    }
    if (showAd) {
        Ad_Badge->set_visible(true);
        schedule_once([this] { Show_Ad(); }, kAdAfter, "Show_Ad");
    }
    // This timer does not wait for the advertisement: the ad is called for at 0.5 s and the level
    // change starts at 1.0 s either way.
    schedule_once([this] { hIDE_scREEN(); }, kLevelAfter, "hIDE_scREEN");
}

// Shows first and then requests another, so that the next call has an ad asked for in advance, as
// the launch does for the first one.
void Loading_Screen::Show_Ad() {
    BridgeClass::showFullScreenAd();
    BridgeClass::requestFullScreenAd();
}

void Loading_Screen::Replace_Level() { engine::director().replace_scene(router::main_menu_route().make()); }

// Level_No has to be within 0..15: open_level does nothing for other numbers, and no further timer
// leads away from this screen.
void Loading_Screen::hIDE_scREEN() { router::open_level(Level_No); }

bool Loading_Screen::OnTouchBegan(engine::Touch& touch, engine::Event&) {
    // The conversion takes the layer's vertical scale into account, so Touch_Point is in the same
    // units as the sprite positions.
    Touch_Point = convert_to_node_space(touch.location());
    engine::log("touch Began");
    return true;
}

void Loading_Screen::OnTouchMove(engine::Touch& touch, engine::Event&) {
    Touch_Point = convert_to_node_space(touch.location());
}

void Loading_Screen::OnTouchEnd(engine::Touch& touch, engine::Event&) {
    Touch_Point = convert_to_node_space(touch.location());
    engine::log("touch ended");
    engine::log("X=%0.2f,Y=%0.2f", Touch_Point.x, Touch_Point.y);
}

void Loading_Screen::onKeyRealeased(engine::KeyCode key, engine::Event&) {
    // The back key silences the effects but does not leave; the pending scene change still
    // happens.
    if (key == engine::KeyCode::back) engine::audio().stop_all_effects();
}
