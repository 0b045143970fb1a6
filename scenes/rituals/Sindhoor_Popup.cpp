/*
 * Runs the close-up through gates made of Tool's tag, the running actions of Tool and
 * Sindoor_Hand, and the Dragging flag. A tap on the tool goes to Use_Tool, which changes the tag
 * and calls in the hand; a touch on the hand then sets Dragging, and move events raise the hand
 * and the line together. Line_Full ends the drag and pops the scene after the hand's exit.
 * Progress lives in the line's percentage, so lifting the finger loses nothing.
 */
#include "scenes/rituals/Sindhoor_Popup.h"

#include "common/Hand_Indication.h"
#include "common/Pushed_Scene.h"
#include "common/Setting_Panal.h"
#include "common/Surround.h"
#include "engine/action/action.h"
#include "engine/fx/progress_timer.h"
#include "engine/render/sprite.h"
#include "engine/system/audio.h"

using namespace engine;

Hand_Indication* Sindur_Hand = nullptr;
Setting_Panal* setting_Sindur = nullptr;

namespace {

constexpr Vec2 kLineAt{370.0f, 625.0f};
constexpr float kToolStartY = -380.0f;
// Rising 500 from -380 leaves the tool at y 120, in plain units that POSY does not scale.
constexpr float kToolRise = 500.0f;
constexpr float kToolWait = 1.0f;
constexpr float kToolMove = 0.7f;
constexpr float kHintY = 160.0f;
constexpr float kHintDelay = 1.2f;
constexpr float kHintScale = 0.6f;
constexpr int kHintAngle = 180;
constexpr float kPress = 0.1f;
constexpr float kUsedWait = 1.0f;
constexpr float kGreying = 0.1f;
constexpr std::uint8_t kUsedGrey = 50;
constexpr Vec2 kHandStart{1539.0f, 176.0f};  // 1000 units right of where it enters
constexpr float kHandEntry = 1000.0f;
constexpr float kHandMove = 0.5f;
constexpr Vec2 kHandAt{539.0f, 621.0f};
constexpr Vec2 kDragHintTo{539.0f, 700.0f};
constexpr float kDragHintDelay = 1.0f;
constexpr float kLeaveWait = 0.2f;
constexpr float kLeaveMove = 0.5f;
constexpr float kPopWait = 2.0f;

Vec2 Design(Vec2 p) { return {POSX * p.x, POSY * p.y}; }

}  // namespace

Scene* Sindhoor_Popup::createScene() { return Make_Scene<Sindhoor_Popup>(); }

Scene_Globals Sindhoor_Popup::Globals() { return {&Sindur_Hand, 5, &setting_Sindur, 10}; }

void Sindhoor_Popup::Build_Content() {
    const Size win = director().win_size();
    const Vec2 centre{win.width / 2, win.height / 2};
    Background = Sprite::create("SP_Back_Bg.png");
    Add_Surround(this, "SP_Back_Surround.jpg");
    Background->set_position(centre);
    add_child(Background);
    Dimmer = Sprite::create("SP_Bg.png");
    Dimmer->set_position(centre);
    add_child(Dimmer);
    Popup = Sprite::create("SP_Popup.png");
    Popup->set_position(centre);
    add_child(Popup);

    // Fills from its bottom edge upwards.
    Sindoor_Line = ProgressTimer::create("SP_Sindhur.png");
    Sindoor_Line->set_type(ProgressType::bar);
    Sindoor_Line->set_midpoint({1, 0});
    Sindoor_Line->set_bar_change_rate({0, 1});
    Sindoor_Line->set_position(Design(kLineAt));
    Sindoor_Line->set_percentage(0);
    add_child(Sindoor_Line);

    Tool = Sprite::create("SP_Tool.png");
    Tool->set_position(centre.x, kToolStartY);
    add_child(Tool);
    Sindoor_Hand = Sprite::create("SP_Hand.png");
    Sindoor_Hand->set_position(Design(kHandStart));
    add_child(Sindoor_Hand);

    Tool->run_action(seq(delay(kToolWait), call([] { audio().play_effect("Tool_Exit.mp3"); }),
                         ease_back_out(move_by(kToolMove, {0, kToolRise}))));
    Hand->TapEffect({centre.x, kHintY}, kHintDelay, kHintScale, -1, kHintAngle);
}

bool Sindhoor_Popup::OnTouchBegan(Touch* touch, Event*) {
    const Vec2 p = Store_Touch(touch);
    // Touches are dropped while either sprite has an action running, so entry, press and exit play
    // out undisturbed.
    if (Sindoor_Hand->running_action_count() > 0 || Tool->running_action_count() > 0) return true;
    // Build_Content sets no tag on the tool, so kUnusedTag has to equal the tag a new sprite
    // starts with.
    if (Tool->bounding_box().contains(p) && Tool->tag() == kUnusedTag) Use_Tool();
    if (Sindoor_Hand->bounding_box().contains(p) && Tool->tag() == kUsedTag) {
        Hand->HideHand();
        Dragging = true;
    }
    return true;
}

void Sindhoor_Popup::Use_Tool() {
    Tap_Sound();
    Hand->HideHand();
    // Greyed out as used once the press is over; the hand cannot be taken until then.
    Tool->run_action(seq(scale_to(kPress, 0.9f), scale_to(kPress, 1.0f), delay(kUsedWait),
                         tint_to(kGreying, kUsedGrey, kUsedGrey, kUsedGrey)));
    Tool->set_tag(kUsedTag);
    // The first move is in plain units, but the second goes to a scaled position, so the hand ends
    // in the right place whatever POSX is. Its moves take 1.0 s and the tool's actions 1.3 s, so
    // it is the tool that holds back the drag.
    Sindoor_Hand->run_action(seq(ease_in(move_by(kHandMove, {-kHandEntry, 0}), 1.0f),
                                 ease_in(move_to(kHandMove, Design(kHandAt)), 1.0f)));
    Hand->OneWayMove(Design(kHandAt), Design(kDragHintTo), 0, kDragHintDelay, 1.0f, -1);
}

void Sindhoor_Popup::OnTouchMove(Touch* touch, Event*) {
    Store_Touch(touch);
    if (!Dragging || Sindoor_Hand->running_action_count() > 0) return;
    // Each move event counts the same, however far the finger went.
    Sindoor_Hand->set_position(Sindoor_Hand->position() + Vec2(0, POSY * kLiftStep));
    // From empty, 20 move events of 5 percent fill the line; by then the hand has risen 20 times 5
    // design units, from 621 to 721.
    Sindoor_Line->set_percentage(Sindoor_Line->percentage() + kFillStep);
    if (Sindoor_Line->percentage() >= 100) Line_Full();
}

void Sindhoor_Popup::Line_Full() {
    Hand->Appriciation();
    Hand->Particle(Sindoor_Line->position(), 0, false);
    // Later move events of the same touch now add nothing. The hand's exit, 2.7 s long with its
    // waits, keeps new touches out until the pop.
    Dragging = false;
    Sindoor_Hand->run_action(seq(delay(kLeaveWait), call([] { audio().play_effect("Tool_Exit.mp3"); }),
                                 move_by(kLeaveMove, {kHandEntry, 0}), delay(kPopWait),
                                 call([this] { Pushed_Scene::Pop_Once(Popped); })));
}

void Sindhoor_Popup::OnTouchEnd(Touch* touch, Event*) {
    Store_Touch(touch);
    Dragging = false;
    Log_Point();
}
