#include "common/Setting_Panal.h"

#include "common/Design.h"
#include "engine/action/action.h"
#include "engine/core/director.h"
#include "engine/system/audio.h"
#include "engine/system/store.h"
#include "engine/ui/menu.h"
#include "engine/ui/menu_item.h"
#include "game/globals.h"
#include "game/navigation.h"

using namespace engine;

namespace {

// Length of every scene change made here, the fades of replay included.
constexpr float kPage = 0.7f;

// Levels whose next button shows a full-screen advertisement on the way (the level left).
constexpr bool kAdOnLeaving[16] = {false, true,  false, true,  true,  false, true,  false,
                                   false, true,  true,  false, true,  true,  false, false};

// How replay rebuilds each level's first scene.
constexpr TransitionKind kReplayTransition[16] = {
    TransitionKind::none,
    TransitionKind::page_forward,   // 1 Dating_View
    TransitionKind::page_forward,   // 2 Card_Decoration
    TransitionKind::page_forward,   // 3 Haldi_Making_View
    TransitionKind::page_backward,  // 4 Bridal_Spa_View
    TransitionKind::page_backward,  // 5 Groom_Spa_View
    TransitionKind::page_backward,  // 6 Hand_Mahendi_View
    TransitionKind::page_backward,  // 7 Leg_Mahendi_View
    TransitionKind::fade,           // 8 Makeup_View
    TransitionKind::fade,           // 9 Bride_Dressup_View
    TransitionKind::fade,           // 10 Dressup
    TransitionKind::page_forward,   // 11 Gajra_View
    TransitionKind::page_forward,   // 12 Ganpati_Sthapan
    TransitionKind::page_forward,   // 13 Stage_Decoration
    TransitionKind::page_forward,   // 14 Mandap_Decoration
    TransitionKind::page_forward,   // 15 Photoshoot
};

// `at` is in design units; init multiplies it by POSX and POSY to get the place in the window.
struct Button_Spec {
    const char* image;
    Vec2 at;
};
constexpr Button_Spec kHome{"Btn_Home.png", {60, 1000}};
constexpr Button_Spec kLevel{"Btn_Menu.png", {150, 1000}};
constexpr Button_Spec kReplay{"Btn_Replay.png", {240, 1000}};
constexpr Button_Spec kNext{"Btn_Next.png", {700, 1000}};

}  // namespace

// The range test comes before the table is read, so levels 0 and 16 give false. Level 1 gives
// true, level 2 false.
bool Setting_Panal::Ad_On_Leaving(int level) { return level >= 1 && level <= 15 && kAdOnLeaving[level]; }

Setting_Panal* Setting_Panal::create() { return Node::make<Setting_Panal>(); }

bool Setting_Panal::init() {
    if (!Layer::init()) return false;
    // `item` and `menu` are references to the member pointers, so each call fills in two of the
    // panel's fields.
    auto button = [this](const Button_Spec& b, void (Setting_Panal::*action)(), MenuItem*& item, Menu*& menu) {
        item = MenuItemImage::create(b.image, b.image, [this, action](MenuItem*) { (this->*action)(); });
        item->set_scale(POSX, POSY);
        menu = Menu::create({item});
        menu->set_position(POSX * b.at.x, POSY * b.at.y);
        add_child(menu, 0);
    };
    button(kHome, &Setting_Panal::HomeAction, Home_Item, Home_Menu);
    button(kLevel, &Setting_Panal::levelAction, Level_Item, Level_Menu);
    button(kReplay, &Setting_Panal::ReplayAction, Replay_Item, Replay_Menu);
    button(kNext, &Setting_Panal::NextAction, Next_Item, Next_Menu);
    // One pulse takes a second: half down to 90 percent, half back. It runs from the start, even
    // while the menu is hidden.
    Next_Item->run_action(
        repeat_forever(seq(scale_to(0.5f, 0.9f * POSX, 0.9f * POSY), scale_to(0.5f, POSX, POSY))));
    Next_Menu->set_visible(false);

    // The panel's own key handler does nothing: the scene handles the back key.
    KeyListener k;
    // Starts off; Touch_Enable after 1 s or KeyBackON after 2 s switches it on through the pointer
    // kept in keys_.
    k.enabled = false;
    k.on_released = [](KeyCode, Event&) {};
    keys_ = director().dispatcher().add_key_listener(k, this);
    schedule_once([this] { KeyBackON(); }, 2.0f, "KeyBackON");

    // These handlers only record Touch_Point. Without swallowing, the scene below still gets the
    // same touches.
    TouchListener t;
    t.swallow = false;
    t.on_began = [this](Touch& touch, Event& e) { return onTouchesBegan(&touch, &e); };
    t.on_moved = [this](Touch& touch, Event& e) { onTouchesMoved(&touch, &e); };
    t.on_ended = [this](Touch& touch, Event& e) { onTouchesEnded(&touch, &e); };
    director().dispatcher().add_touch_listener(t, this);

    // Input stays off while the scene is entered: the transition's end or this timer brings it back.
    director().dispatcher().set_enabled(false);
    // The timer's name is what Press uses to cancel it.
    schedule_once([this] { Touch_Enable(); }, 1.0f, "Touch_Enable");
    return true;
}

void Setting_Panal::Level_Complatestn() {
    Next_Item->set_visible(true);
    Next_Menu->set_visible(true);
}

void Setting_Panal::Press(MenuItem* item, void (Setting_Panal::*then)()) {
    // Input stays off from here to the end of the next scene's transition: the entry timers
    // must not bring it back during the button's feedback.
    unschedule("Touch_Enable");
    unschedule("KeyBackON");
    keys_->enabled = false;
    director().dispatcher().set_enabled(false);
    audio().play_effect("Tap_Sound.mp3");
    // The scene is being left from the press on: only the button's own feedback still acts.
    director().begin_leaving(item);
    item->run_action(seq(scale_to(0.1f, 0.9f * POSX, 0.9f * POSY), scale_to(0.1f, POSX, POSY),
                         call([this, then] { (this->*then)(); })));
}

void Setting_Panal::HomeAction() { Press(Home_Item, &Setting_Panal::Go_Home); }
void Setting_Panal::levelAction() { Press(Level_Item, &Setting_Panal::replace_level); }
void Setting_Panal::ReplayAction() { Press(Replay_Item, &Setting_Panal::replace_PlayeAre); }

// The order matters: from level 3, leaving_level_ becomes 3, Selected_Level becomes 4, and the
// flag read is Level_Open[4].
void Setting_Panal::NextAction() {
    leaving_level_ = Selected_Level;
    Selected_Level += 1;
    next_open_ = store().get_bool(Format("Level_Open[%d]", Selected_Level));
    Press(Next_Item, &Setting_Panal::Go_Next);
}

void Setting_Panal::Go_Home() {
    director().replace_scene(game::navigation().main_menu(), TransitionKind::page_forward, kPage);
}

void Setting_Panal::Go_Next() {
    if (next_open_)
        director().replace_scene(game::navigation().loading(Selected_Level, Ad_On_Leaving(leaving_level_)),
                                 TransitionKind::page_forward, kPage);
    else
        replace_level();
}

void Setting_Panal::replace_level() {
    audio().stop_all_effects();
    director().replace_scene(game::navigation().level(0), TransitionKind::page_forward, kPage);
}

void Setting_Panal::replace_PlayeAre() {
    audio().stop_all_effects();
    const int level = Selected_Level;
    if (level < 1 || level > 15) {
        // The button switched input off and began the leave; with nowhere to go both end.
        director().cancel_leaving();
        Touch_Enable();
        return;
    }
    director().replace_scene(game::navigation().level(level), kReplayTransition[level], kPage);
}

// Undoes both switches set by Press, the key listener and the dispatcher. KeyBackON restores only
// the listener.
void Setting_Panal::Touch_Enable() {
    keys_->enabled = true;
    director().dispatcher().set_enabled(true);
}

void Setting_Panal::KeyBackON() { keys_->enabled = true; }

// Touch_Point is kept in the panel's own coordinates, not the window's.
bool Setting_Panal::onTouchesBegan(Touch* touch, Event*) {
    Touch_Point = convert_to_node_space(touch->location());
    return true;
}

void Setting_Panal::onTouchesMoved(Touch* touch, Event*) { Touch_Point = convert_to_node_space(touch->location()); }
void Setting_Panal::onTouchesEnded(Touch* touch, Event*) { Touch_Point = convert_to_node_space(touch->location()); }
