/*
 * Builds the common frame of a level scene and handles its input, looping sound and departure.
 * init creates only those shared components for which the subclass's Globals names a slot,
 * publishes each one there, lets Build_Content add the rest, and binds input last. The base touch
 * handlers just keep the latest point in layer coordinates, for subclasses and the logging helpers
 * to read. on_exit silences the held loop, and the destructor withdraws the published pointers.
 */
#include "common/Activity_Scene.h"

#include "common/Hand_Indication.h"
#include "common/Reward_Popup.h"
#include "common/Scene_Input.h"
#include "common/Setting_Panal.h"
#include "engine/system/audio.h"
#include "engine/system/log.h"
#include "game/navigation.h"

using namespace engine;

bool Activity_Scene::init() {
    if (!Layer::init()) return false;
    Update_Design_Factors();
    Set_Defaults();
    // Kept in a member because the destructor needs the slots again, and a virtual call made there
    // would no longer reach the subclass's Globals.
    globals_ = Globals();
    if (globals_.popup) {
        Popup = Reward_Popup::create();
        *globals_.popup = Popup;
        add_child(Popup, globals_.popup_z);
    }
    if (globals_.hand) {
        Hand = Hand_Indication::create();
        *globals_.hand = Hand;
        add_child(Hand, globals_.hand_z);
    }
    if (globals_.panel) {
        Panel = Setting_Panal::create();
        *globals_.panel = Panel;
        add_child(Panel, globals_.panel_z);
    }
    // Runs after the shared components exist, so a subclass may use Hand, Panel and Popup here;
    // each is null if it was given no slot.
    Build_Content();
    set_scale_y(kSquash);

    Bind_Scene_Input(this);
    return true;
}

Activity_Scene::~Activity_Scene() {
    // A global must never lead into a scene that is gone.
    if (globals_.hand && *globals_.hand == Hand) *globals_.hand = nullptr;
    // Cleared only while the slot still holds this scene's own component; a pointer published
    // since by another scene is left alone.
    if (globals_.panel && *globals_.panel == Panel) *globals_.panel = nullptr;
    if (globals_.popup && *globals_.popup == Popup) *globals_.popup = nullptr;
}

Vec2 Activity_Scene::Store_Touch(Touch* touch) {
    Touch_Point = convert_to_node_space(touch->location());
    return Touch_Point;
}

bool Activity_Scene::OnTouchBegan(Touch* touch, Event*) {
    Store_Touch(touch);
    return true;
}

void Activity_Scene::OnTouchMove(Touch* touch, Event*) { Store_Touch(touch); }

void Activity_Scene::OnTouchEnd(Touch* touch, Event*) {
    Store_Touch(touch);
    Log_Point();
}

void Activity_Scene::onKeyRealeased(KeyCode keyCode, Event*) {
    if (keyCode != KeyCode::back) return;
    audio().stop_all_effects();
    if (Back_Disables_Input()) Disable_touch();
    game::navigation().level_selection_by_back();
}

void Activity_Scene::Stop_Loop_Sound() {
    if (Loop_Sound) audio().stop_effect(Loop_Sound);
    Loop_Sound = 0;
}

void Activity_Scene::on_exit() {
    Stop_Loop_Sound();
    engine::Layer::on_exit();
}

void Activity_Scene::Disable_touch() { director().dispatcher().set_enabled(false); }
void Activity_Scene::Enable_touch() { director().dispatcher().set_enabled(true); }
void Activity_Scene::Tap_Sound() { audio().play_effect("Tap_Sound.mp3"); }

void Activity_Scene::Level_Completed(float burst_delay) {
    if (Completed) return;
    Completed = true;
    const Size win = director().win_size();
    if (Hand) Hand->Particle({win.width / 2, win.height / 2}, burst_delay, true);
    if (Panel) Panel->Level_Complatestn();
}

// The format must take one integer and then two floating-point values, in that order.
void Activity_Scene::Log_Position(const char* format) {
    log(format, Log_Count, Touch_Point.x, Touch_Point.y);
    ++Log_Count;
}

void Activity_Scene::Log_Point() { log("X=%0.2f,Y=%0.2f", Touch_Point.x, Touch_Point.y); }
