/*
 * Builds one captioned card whose text and exits depend on its role. init picks the caption and
 * registers the touch and key listeners; after that the handlers choose the next scene from role_.
 * Forward moves go through Loading_Screen, while back goes straight to a router scene or ends the
 * game. leaving_ is shared by both handlers, so once a replacement has been asked for, neither
 * starts another.
 */
#include "app/Interim_Scene.h"

#include "app/Level_Router.h"
#include "app/Loading_Screen.h"
#include "app/globals.h"
#include "engine/core/director.h"
#include "engine/render/label.h"
#include "engine/render/sprite.h"
#include "engine/system/audio.h"
#include "engine/system/log.h"

namespace {
constexpr float kSquash = 0.8f;
constexpr int kCaptionScale = 3;
constexpr float kCardScale = 0.9f;
}

Interim_Scene::Interim_Scene(Role role, std::string title) : role_(role), title_(std::move(title)) {}

engine::Scene* Interim_Scene::createScene(Role role, const std::string& scene_class, const std::string& title) {
    engine::Scene* scene = engine::Scene::create();
    scene->set_name("Interim:" + scene_class);
    // The scene is returned even if no layer could be made, so callers get a scene without content
    // rather than null.
    if (auto* layer = engine::Node::make<Interim_Scene>(role, title)) scene->add_child(layer);
    return scene;
}

bool Interim_Scene::init() {
    if (!Layer::init()) return false;
    switch (role_) {
        case Role::main_menu:
            // As the real title screen does each time it is built.
            Selected_Level = 1;
            caption_ = title_ + " - not available yet\nTap to choose a level";
            break;
        case Role::level_selection:
            // The number in the caption is fixed here, while a tap reads Selected_Level again when
            // it ends.
            caption_ = title_ + " - not available yet\nTap to play level " + std::to_string(Selected_Level);
            break;
        case Role::activity: caption_ = title_ + " - not available yet\nBack returns to the levels"; break;
    }
    const engine::Size win = engine::director().win_size();
    auto* bg = engine::Sprite::create("Loading_Bg.jpg");
    bg->set_position(win.width / 2, win.height / 2);
    // Inset from the window's edges, so the stand-in reads as a card rather than a screen.
    bg->set_scale(kCardScale);
    add_child(bg);
    auto* label = engine::Label::create(caption_, kCaptionScale, engine::Color3B(60, 20, 50));
    label->set_position(win.width / 2, win.height / 2);
    add_child(label, 1);
    // The layer is squashed to 80% of its height, which is why touches are converted to node space
    // before they are stored.
    set_scale_y(kSquash);

    engine::TouchListener touch;
    touch.on_began = [this](engine::Touch& t, engine::Event& e) { return OnTouchBegan(t, e); };
    touch.on_ended = [this](engine::Touch& t, engine::Event& e) { OnTouchEnd(t, e); };
    engine::director().dispatcher().add_touch_listener(std::move(touch), this);
    engine::KeyListener keys;
    keys.on_released = [this](engine::KeyCode k, engine::Event& e) { onKeyRealeased(k, e); };
    engine::director().dispatcher().add_key_listener(std::move(keys), this);
    return true;
}

bool Interim_Scene::OnTouchBegan(engine::Touch& touch, engine::Event&) {
    touch_point_ = convert_to_node_space(touch.location());
    return true;
}

void Interim_Scene::OnTouchEnd(engine::Touch& touch, engine::Event&) {
    touch_point_ = convert_to_node_space(touch.location());
    engine::log("X=%0.2f,Y=%0.2f", touch_point_.x, touch_point_.y);
    if (leaving_) return;
    // Level 0 is the router's entry for the level selection, so the main menu role passes 0. With
    // Selected_Level at 3 the selection role passes 3. The activity role gives -1 and the tap does
    // nothing.
    const int level = role_ == Role::main_menu ? 0 : role_ == Role::level_selection ? Selected_Level : -1;
    if (level < 0) return;
    // Set before the replacement, because the page turn takes 0.7 s and another tap or back key
    // may arrive meanwhile.
    leaving_ = true;
    engine::director().replace_scene(Loading_Screen::createScene(level, false), engine::TransitionKind::page_forward,
                                     router::kPageTurnSeconds);
}

void Interim_Scene::onKeyRealeased(engine::KeyCode key, engine::Event&) {
    if (key != engine::KeyCode::back || leaving_) return;
    engine::audio().stop_all_effects();
    switch (role_) {
        // Back on the main menu ends the director instead of replacing a scene, so leaving_ is not
        // needed here.
        case Role::main_menu: engine::director().end(0); break;
        case Role::level_selection:
            leaving_ = true;
            engine::director().replace_scene(router::main_menu_route().make(), engine::TransitionKind::fade, 1.0f);
            break;
        case Role::activity:
            leaving_ = true;
            router::open_level_selection_by_back();
            break;
    }
}
