/*
 * Shows one level card, chosen by the global Selected_Level, and turns taps into a step to another
 * level, an unlock offer or the start of the level. Taps are ignored while the card has a running
 * action or the reward popup is open, so card changes do not overlap. Whether a level is open is
 * kept in the store; Apply_Lock_Display copies that into the card's tint, and the tap handler
 * reads the tint back. Leaving the screen first stops the timers and the per-frame unlock check.
 */
#include "app/Level_Screen.h"

#include <algorithm>

#include "app/Level_Router.h"
#include "app/Loading_Screen.h"
#include "common/Surround.h"
#include "game/globals.h"
#include "game/progress_keys.h"
#include "engine/action/action.h"
#include "engine/fx/particle_system.h"
#include "engine/render/sprite.h"
#include "engine/system/audio.h"
#include "engine/system/store.h"

using namespace engine;

Reward_Popup* Rwd_Popup = nullptr;

namespace {

constexpr int kPopupZ = 5;
constexpr int kCardZ = 1, kBadgeZ = 1, kButtonZ = 3, kStarsZ = 5;

// Design units (times POSX, POSY).
constexpr Vec2 kCardRest{384, 512};
// 1000 units left of kCardRest (384 - 1000 = -616), the same distance Step uses to send a card
// away.
constexpr Vec2 kCardStart{-616, 512};
constexpr Vec2 kNextAt{700, 512};
constexpr Vec2 kPreviousAt{68, 512};
constexpr Vec2 kHomeAt{68, 1000};
constexpr float kCardHitSide = 200;

constexpr float kEntryWait = 1.0f;
constexpr float kSlideSeconds = 0.5f;
constexpr float kSettleSeconds = 0.2f;
constexpr float kPressSeconds = 0.2f;
constexpr float kStartLevelAfter = 1.0f;
constexpr float kPageTurn = 0.7f;
constexpr float kBackFade = 1.0f;
constexpr int kFirstLevel = 1, kLastLevel = 15;

Vec2 design(Vec2 p) { return {POSX * p.x, POSY * p.y}; }

ActionPtr press_feedback() { return seq(scale_to(kPressSeconds, 0.9f), scale_to(kPressSeconds, 1.0f)); }

std::string card_image(int level) { return Format("Level_Number_%d.png", level); }

}  // namespace

Scene* Level_Screen::createScene() { return Make_Scene<Level_Screen>(); }

Scene_Globals Level_Screen::Globals() {
    Scene_Globals g;
    g.popup = &Rwd_Popup;
    g.popup_z = kPopupZ;
    return g;
}

bool Level_Screen::Is_Level_Open(int level) { return store().get_bool(progress::level_open_key(level)); }

// Build_Content picks the card image from Selected_Level, so it relies on this range. A value of
// 16 becomes 15, and 0, the number of the level selection itself, becomes 1.
void Level_Screen::Set_Defaults() {
    audio().stop_all_effects();
    // A next button past the last level must not leave the selection on a level that has no card.
    Selected_Level = std::clamp<int>(Selected_Level, kFirstLevel, kLastLevel);
}

void Level_Screen::Build_Content() {
    const Size win = director().win_size();
    Background = Sprite::create("LS_bg.jpg");
    Background->set_position(win.width / 2, win.height / 2);
    add_child(Background, 0);
    Add_Surround(this, "LS_Surround.jpg");

    Card = Sprite::create(card_image(Selected_Level));
    Card->set_position(design(kCardStart));
    add_child(Card, kCardZ);
    Video_Badge = Sprite::create("Video_Btn.png");
    const Size card = Card->content_size();
    // The badge is a child of the card, so its position is in the card's own space: half the
    // card's size is its centre. It then moves and scales with the card.
    Video_Badge->set_position(card.width / 2, card.height / 2);
    Card->add_child(Video_Badge, kBadgeZ);
    Apply_Lock_Display();

    Next_Arrow = Sprite::create("LS_Arrow.png");
    Next_Arrow->set_position(design(kNextAt));
    add_child(Next_Arrow, kButtonZ);
    Previous_Arrow = Sprite::create("LS_Arrow.png");
    Previous_Arrow->set_flip_x(true);
    Previous_Arrow->set_position(design(kPreviousAt));
    add_child(Previous_Arrow, kButtonZ);
    Home_Button = Sprite::create("Btn_Home.png");
    Home_Button->set_position(design(kHomeAt));
    add_child(Home_Button, kButtonZ);

    // Touch stays off for the whole entry, 1.0 + 0.5 + 0.2 = 1.7 s. The last step of the card's
    // sequence turns it on again, so stopping that sequence early would leave the screen without
    // touch.
    Disable_touch();
    Card->run_action(seq(delay(kEntryWait), call([] { audio().play_effect("Tool_Exit.mp3"); }),
                         ease_back_out(move_to(kSlideSeconds, design(kCardRest))), delay(kSettleSeconds),
                         call([] { Enable_touch(); })));
}

// Run this whenever Selected_Level changes: OnTouchBegan decides between starting and unlocking by
// the card's colour, not by the store.
void Level_Screen::Apply_Lock_Display() {
    const bool open = Is_Level_Open(Selected_Level);
    Card->set_color(open ? Color3B::white() : kLockedColour);
    Video_Badge->set_visible(!open);
}

// The size comes from the design units and not from the artwork, so a wide picture does not widen
// the target. With POSX and POSY at 1 and the box centred on (384, 512), taps count from x 284 to
// 484 and from y 412 to 612.
Rect Level_Screen::Card_Hit_Area() const {
    const Rect box = Card->bounding_box();
    const float w = POSX * kCardHitSide, h = POSY * kCardHitSide;
    return {box.mid_x() - w / 2, box.mid_y() - h / 2, w, h};
}

bool Level_Screen::OnTouchBegan(Touch* touch, Event*) {
    Store_Touch(touch);
    // Sliding, pressed, or covered by the popup: the whole screen waits.
    if (Card->running_action_count() != 0 || Open_Reward) return true;
    if (Card_Hit_Area().contains(Touch_Point)) {
        Tap_Sound();
        // An untinted card starts its level. A locked one needs Popup for the offer; while Popup
        // is null the tap only makes its sound.
        if (!Is_Locked_Colour(Card->color()))
            Open_Level();
        else if (Popup)
            unlock_.Offer(this, Popup, Card, Video_Badge, progress::level_open_key(Selected_Level));
    } else if (Home_Button->bounding_box().contains(Touch_Point)) {
        Go_Home();
    } else if (Next_Arrow->bounding_box().contains(Touch_Point)) {
        // The limit stops the selection at the last card: at 14 a step to 15 is allowed, at 15 the
        // tap does nothing. The previous arrow stops at 1 in the same way.
        if (Next_Arrow->running_action_count() == 0 && Selected_Level <= kLastLevel - 1) Step(Next_Arrow, +1);
    } else if (Previous_Arrow->bounding_box().contains(Touch_Point)) {
        if (Previous_Arrow->running_action_count() == 0 && Selected_Level >= kFirstLevel + 1) Step(Previous_Arrow, -1);
    }
    return true;
}

void Level_Screen::Open_Level() {
    Card->run_action(press_feedback());
    Disable_touch();
    // This has to come before the schedule_once below, because it clears every timer of the layer
    // and would cancel the one that opens the level.
    Stop_Update_And_Timers();
    const Size win = director().win_size();
    ParticleSystem* stars = ParticleSystem::create("Star_Tool_Particle_1.plist");
    stars->set_scale(1);
    stars->set_position(win.width / 2, win.height / 2);
    add_child(stars, kStarsZ);
    audio().play_effect("Sparkle_SFx.mp3");
    schedule_once([this] { Replace_Scene(); }, kStartLevelAfter, "Replace_Scene");
}

void Level_Screen::Go_Home() {
    Tap_Sound();
    Disable_touch();
    Stop_Update_And_Timers();
    // The scene change is the last step of the button's action, so the press feedback of 0.2 + 0.2
    // s is seen first. It does not depend on the timers stopped just above.
    Home_Button->run_action(seq(press_feedback(), call([] {
                                    director().replace_scene(router::main_menu_route().make(),
                                                             TransitionKind::page_forward, kPageTurn);
                                })));
}

// The selection changes at once, but the picture follows only when the old card has slid out. A
// step of +1 sends the card to x 384 + 1000 = 1384, a step of -1 to -616.
void Level_Screen::Step(Sprite* arrow, int by) {
    Tap_Sound();
    Selected_Level += by;
    arrow->run_action(press_feedback());
    Level_Entry_Effect(by * 1000);
}

// Selected_Level must already hold the new level when this is called, since the steps below read
// it halfway through.
void Level_Screen::Level_Entry_Effect(int dx) {
    // A video still owed to the level being left must not unlock the card that replaces it.
    unlock_.Cancel();
    const Vec2 out = design({kCardRest.x + float(dx), kCardRest.y});
    // Out, swap, back and settle take 0.5 + 0.5 + 0.2 = 1.2 s. The running action is itself the
    // lock: OnTouchBegan ignores taps until it ends, so a second step cannot start in between.
    Card->run_action(seq(call([this] {
                             if (Popup) Popup->Close_Popup_wo_sfx();
                             audio().play_effect("Tool_Exit.mp3");
                         }),
                         ease_back_out(move_to(kSlideSeconds, out)), call([this] {
                             // Tint and picture are changed together at the card's far point, so
                             // the new level never slides in with the old level's lock state.
                             Apply_Lock_Display();
                             Card->set_texture(card_image(Selected_Level));
                             audio().play_effect("Tool_Exit.mp3");
                         }),
                         ease_back_out(move_to(kSlideSeconds, design(kCardRest))), delay(kSettleSeconds)));
}

void Level_Screen::Replace_Scene() {
    director().replace_scene(Loading_Screen::createScene(Selected_Level, false), TransitionKind::page_forward,
                             kPageTurn);
}

void Level_Screen::update(float) { unlock_.Poll(); }

void Level_Screen::Stop_Update_And_Timers() {
    unschedule_update();
    unschedule_all();
}

void Level_Screen::onKeyRealeased(KeyCode keyCode, Event*) {
    if (keyCode != KeyCode::back) return;
    audio().stop_all_effects();
    // Cancels a Replace_Scene still waiting after Open_Level; otherwise it could fire during the
    // fade and replace the scene a second time.
    Stop_Update_And_Timers();
    Disable_touch();
    director().replace_scene(router::main_menu_route().make(), TransitionKind::fade, kBackFade);
}
