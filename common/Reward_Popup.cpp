/*
 * Shows a yes/no dialog over a dimmed screen and carries a locked item from tap to stored unlock.
 * Reward_Unlock::Offer plays the press feedback, opens the popup and starts the screen's updates.
 * Yes asks the host for a video, and Poll, meant to run from those updates, waits for the shared
 * flags before it closes the popup and stores the key. The shared Open_Reward flag gates the
 * buttons, while open_ records that this popup raised it.
 */
#include "common/Reward_Popup.h"

#include "common/Scene_Input.h"
#include "engine/action/action.h"
#include "engine/core/director.h"
#include "engine/render/sprite.h"
#include "engine/system/audio.h"
#include "engine/system/log.h"
#include "engine/system/store.h"
#include "game/globals.h"
#include "game/navigation.h"

using namespace engine;

namespace {
const Vec2 kHidden{Reward_Popup::kHiddenXY, Reward_Popup::kHiddenXY};
constexpr Vec2 kNoAt{512, 370};
constexpr Vec2 kYesAt{258, 366};
}  // namespace

Reward_Popup* Reward_Popup::create() { return Node::make<Reward_Popup>(); }

bool Reward_Popup::init() {
    if (!Layer::init()) return false;
    const Size win = director().win_size();
    Dimmer = Sprite::create("Reward_Bg.png");
    Dimmer->set_scale(2);
    add_child(Dimmer);
    Container = Layer::create();
    add_child(Container);
    Dialog = Sprite::create("Reward_Popup.png");
    Dialog->set_position(win.width / 2, win.height / 2);
    Container->add_child(Dialog);
    No_Button = Sprite::create("Reward_No.png");
    No_Button->set_position(kNoAt);
    Container->add_child(No_Button);
    Yes_Button = Sprite::create("Reward_Yes.png");
    Yes_Button->set_position(kYesAt);
    Container->add_child(Yes_Button);
    // Closed means parked far outside the window, not invisible; Open_Popup brings both parts
    // back.
    Dimmer->set_position(kHidden);
    Container->set_position(kHidden);

    Bind_Scene_Input(this);
    return true;
}

Reward_Popup::~Reward_Popup() {
    // The flag is shared by every screen: a popup left open by a screen that is gone would
    // otherwise make the next screen ignore every touch.
    if (open_) Open_Reward = false;
}

void Reward_Popup::Open_Popup() {
    Open_Reward = true;
    open_ = true;
    audio().play_effect("popup_on.mp3");
    const Size win = director().win_size();
    Dimmer->stop_all_actions();
    Dimmer->set_opacity(0);
    Dimmer->set_position(win.width / 2, win.height / 2);
    Dimmer->run_action(fade_in(0.2f));
    // A close still in progress would otherwise park the dialog and clear Open_Reward just after
    // it opened.
    Container->stop_all_actions();
    Container->set_position(0, 0);
    Container->run_action(seq(scale_to(0.1f, 1.05f), scale_to(0.1f, 1.0f)));
}

void Reward_Popup::Close(float s, bool with_sound) {
    Open_Reward = false;
    open_ = false;
    if (with_sound) audio().play_effect("Popup_close.mp3");
    Dimmer->stop_all_actions();
    Dimmer->run_action(seq(fade_out(s), place(kHidden)));
    Container->stop_all_actions();
    // With s at 0.2 the dialog waits 0.2 s while the dimmer fades, slides 500 to the right in the
    // next 0.2 s, and is parked at 0.4 s. Open_Reward is already false through all of this.
    Container->run_action(seq(delay(s), move_by(s, {500, 0}), place(kHidden), call([] { Open_Reward = false; })));
}

void Reward_Popup::Close_Popup() { Close(0.2f, true); }

void Reward_Popup::Close_Popup_wo_sfx() {
    // Every step takes no time, so finish them now rather than on the next frame.
    Open_Reward = false;
    open_ = false;
    Dimmer->set_opacity(0);
    Dimmer->stop_all_actions();
    Dimmer->set_position(kHidden);
    Container->stop_all_actions();
    Container->set_position(kHidden);
    Open_Reward = false;
}

bool Reward_Popup::Hit(Sprite* button) const {
    // Button boxes are in Container's space, so the point goes through world space to stay right
    // while Container is moved or scaled.
    const Vec2 in_container = Container->convert_to_node_space(convert_to_world_space(Touch_Point));
    return button->bounding_box().contains(in_container);
}

bool Reward_Popup::OnTouchBegan(Touch* touch, Event*) {
    Touch_Point = convert_to_node_space(touch->location());
    if (!Open_Reward) return true;
    // Taps during the opening bounce or the closing slide are ignored, as is a second tap on a
    // button within its own 1.2 s sequence.
    const bool container_idle = Container->running_action_count() == 0;
    if (Hit(No_Button) && No_Button->running_action_count() == 0 && container_idle) {
        audio().play_effect("Tap_Sound.mp3");
        No_Button->run_action(
            seq(scale_to(0.1f, 0.9f), scale_to(0.1f, 1.0f), delay(1.0f), call([this] { Close_Popup(); })));
    } else if (Hit(Yes_Button) && Yes_Button->running_action_count() == 0 && container_idle) {
        audio().play_effect("Tap_Sound.mp3");
        // Yes doesn't close the popup; a successful Poll does.
        Yes_Button->run_action(seq(scale_to(0.1f, 0.9f), scale_to(0.1f, 1.0f), delay(1.0f), call([] {
                                       game::host_calls().show_rewarded_video();
                                       game::host_calls().request_rewarded_video();
                                   })));
    }
    return true;
}

void Reward_Popup::OnTouchMove(Touch* touch, Event*) { Touch_Point = convert_to_node_space(touch->location()); }

void Reward_Popup::OnTouchEnd(Touch* touch, Event*) {
    Touch_Point = convert_to_node_space(touch->location());
    log("X=%0.2f,Y=%0.2f", Touch_Point.x, Touch_Point.y);
}

void Reward_Popup::onKeyRealeased(KeyCode keyCode, Event*) {
    if (keyCode == KeyCode::back) audio().stop_all_effects();
}

// ---- the unlock contract -------------------------------------------------------------------

void Reward_Unlock::Offer(Node* screen, Reward_Popup* popup, Node* thing, Node* badge, std::string key,
                          std::function<void()> on_unlocked) {
    screen_ = screen;
    popup_ = popup;
    thing_ = thing;
    badge_ = badge;
    key_ = std::move(key);
    on_unlocked_ = std::move(on_unlocked);
    // Clears a completion left from an earlier video, so it can't unlock this item.
    Complete_Ad = false;
    opening_ = true;
    thing->run_action(seq(scale_to(0.2f, 0.9f), scale_to(0.2f, 1.0f), call([this] {
                              if (!thing_) return;  // cancelled during the press feedback
                              opening_ = false;
                              popup_->Open_Popup();
                              screen_->schedule_update();
                          })));
}

void Reward_Unlock::Cancel() {
    if (screen_) screen_->unschedule_update();
    // A null thing_ marks that nothing is on offer: Poll returns early and a pending press
    // callback opens no popup.
    thing_ = nullptr;
    opening_ = false;
}

bool Reward_Unlock::Poll() {
    if (!thing_ || !Complete_Ad || !Show_Reward_Ad) return false;
    // Both flags are used up here, so one watched video unlocks one item.
    Complete_Ad = false;
    Show_Reward_Ad = false;
    if (badge_) badge_->set_visible(false);
    thing_->set_color(Color3B::white());
    popup_->Close_Popup();
    // Stored and flushed before the callback, so on_unlocked_ already finds the key set.
    store().set_bool(key_, true);
    store().flush();
    screen_->unschedule_update();
    if (on_unlocked_) on_unlocked_();
    return true;
}
