/*
 * Runs the mixing level: tools 1 to 3 are dragged to the bowl and poured, then the spoon settles
 * in it and is stirred until the powder has become paste. One sprite, Held, plays whichever tool
 * is in use; its tag tells a carried tool from the spoon in the bowl, and Holding tells whether
 * touch moves act on it. The order of the tools is kept by the tray, where each finished pour
 * greys its tool and whitens the next. The last stir sets Leaving, which shuts out further touches
 * while the next scene is brought in.
 */
#include "scenes/haldi/Haldi_Making_View.h"

#include "common/Scene_Sprites.h"

#include <algorithm>

#include "common/Drop_Target.h"
#include "common/Hand_Indication.h"
#include "common/Held_Item.h"
#include "common/Setting_Panal.h"
#include "common/Surround.h"
#include "engine/action/action.h"
#include "engine/fx/particle_system.h"
#include "engine/render/sprite.h"
#include "engine/system/audio.h"
#include "engine/ui/menu.h"
#include "scenes/haldi/Haldi_Remove_View.h"

using namespace engine;

Hand_Indication* HaldiHand = nullptr;
Setting_Panal* setting_Haldi = nullptr;

namespace {

constexpr Vec2 kTableAt{373, 400};
constexpr Vec2 kTrayPanelAt{384, 0};
constexpr int kBowlZ = 1;
constexpr int kHeldZ = 5;
constexpr int kParticlesZ = 5;

// Tool i sits at (100 + 180 (i - 1), 120), in plain points.
constexpr Tray_Tool kTray[Haldi_Making_View::kTools] = {
    {"HMV_Tool_1.png", nullptr, {100, 120}},
    {"HMV_Tool_2.png", nullptr, {280, 120}},
    {"HMV_Tool_3.png", nullptr, {460, 120}},
    {"HMV_Tool_4.png", nullptr, {640, 120}},
};
constexpr Tray_Style kTrayStyle{Tool_Tray::kEngineGrey, 0.25f, true, false};
constexpr float kFirstPopIn = 1.0f;
constexpr float kPopInStep = 0.25f;

// The bowl parts, bottom-anchored, created one before each tool so they draw in between.
struct Bowl_Part {
    const char* image;
    Vec2 at;
};
constexpr Bowl_Part kBowl[4] = {
    {"HMV_Bowl_Back.png", {400.38f, 536.95f}},
    {"HMV_Powder.png", {398.34f, 555.18f}},
    {"HMV_Bowl_Up.png", {398.34f, 535.03f}},
    {"HMV_Haldi_mIX.png", {398.34f, 535.03f}},
};
// Scaling works from the anchor, so the powder heap grows up from its base and later sinks back
// towards it.
constexpr Vec2 kBottomAnchor{0.5f, 0.0f};

constexpr Vec2 kPowderParticlesAt{485.38f, 785.03f};
constexpr Vec2 kRoseWaterAt{429.06f, 800.0f};

constexpr float kFirstHint = 1.3f;
constexpr Vec2 kHintFromTool{25, 0};
constexpr Vec2 kHintAboveHeap{0, 50};
constexpr float kHintDelay = 0.3f;
constexpr float kHintScale = 0.5f;

// Pouring tools 1 to 3 over the bowl (1.9 s in all).
constexpr Vec2 kPourAt{523.26f, 777.79f};
constexpr float kPourMove = 0.2f;
constexpr float kTilt = -70.0f;
constexpr float kTiltTime = 0.2f;
constexpr float kPourTime = 1.0f;
// The same length as kPourTime, so the heap stops growing just as the tool starts to tilt back.
constexpr float kHeapGrowTime = 1.0f;
constexpr float kHeapAfterTool1 = 0.7f;
constexpr float kHeapAfterTool2 = 1.0f;
constexpr Vec2 kPourExit{1000, 0};
constexpr float kPourExitTime = 0.3f;

// The spoon settling in the bowl, behind its front rim.
constexpr Vec2 kSpoonDipAt{473.09f, 817.13f};
constexpr Vec2 kSpoonRestAt{472.06f, 711.58f};
constexpr float kSpoonMove = 0.2f;
constexpr int kSpoonInBowlZ = 1;
constexpr int kBowlFrontOverSpoonZ = 2;
constexpr Vec2 kStirHint[3] = {{482.3f, 712.54f}, {482.3f, 712.54f}, {337.92f, 683.75f}};
constexpr float kStirHintDelay = 0.2f;

// Each stirring move turns one step of powder into paste: 255 moves in all.
constexpr float kHeapShrinkPerMove = 0.001f;

// The spoon's way out, then the removal scene.
constexpr Vec2 kLeaveUp{0, 150};
constexpr Vec2 kLeaveRight{1000, 0};
constexpr float kLeaveStep = 0.1f;
constexpr float kLeaveWait = 1.0f;
constexpr float kSlideIn = 1.0f;

constexpr float kFlyBack = 0.2f;


}  // namespace

Scene* Haldi_Making_View::createScene() { return Make_Scene<Haldi_Making_View>(); }

Scene_Globals Haldi_Making_View::Globals() { return {&HaldiHand, 5, &setting_Haldi, 10}; }

void Haldi_Making_View::Set_Defaults() { Log_Count = 1; }

void Haldi_Making_View::Build_Content() {
    Background = Sprite::create("HMV_Make_Bg.jpg");
    Add_Surround(this, "HMV_Make_Surround.jpg");
    Background->set_position(Window_Centre());
    add_child(Background);
    Table = Sprite::create("HMV_Table.png");
    Table->set_position(POSX * kTableAt.x, POSY * kTableAt.y);
    add_child(Table);
    Tray_Panel = Sprite::create("MD_Panel.png");
    Tray_Panel->set_position(POSX * kTrayPanelAt.x, POSY * kTrayPanelAt.y);
    add_child(Tray_Panel);

    std::array<Sprite*, 4> bowl{};
    // The callback fills the local bowl array by reference, so it may run only during Tray.Create.
    // Tools count from 1, hence i - 1.
    Tray.Create(this, kBowlZ, kTray, kTrayStyle, [this, &bowl](int i) {
        bowl[i - 1] = Sprite::create();
        bowl[i - 1]->set_anchor_point(kBottomAnchor);
        add_child(bowl[i - 1], kBowlZ);
    });
    float wait = kFirstPopIn;
    for (int k = 1; k <= kTools; ++k, wait += kPopInStep) {
        Tray.Grey(k);
        Tray.Pop_In(k, wait);
    }
    // Comes after the loop, which greys each tool; tool 1 is then the single white one and the
    // first hint points to it.
    Tray.White(1);

    Bowl_Back = bowl[0];
    Powder = bowl[1];
    Bowl_Front = bowl[2];
    Paste = bowl[3];
    for (int i = 0; i < 4; ++i) {
        bowl[i]->set_texture(kBowl[i].image);
        bowl[i]->set_position(POSX * kBowl[i].at.x, POSY * kBowl[i].at.y);
    }
    // The heap starts without size but at full opacity, because Stir counts that opacity down from
    // 255. The paste starts at 0 and is counted up.
    Powder->set_scale(0);
    Paste->set_opacity(0);

    Held = Held_Item::create();
    add_child(Held, kHeldZ);
    Powder_Particles = ParticleSystem::create("Powder_Particle.plist");
    Powder_Particles->set_position(POSX * kPowderParticlesAt.x, POSY * kPowderParticlesAt.y);
    add_child(Powder_Particles, kParticlesZ);
    Rose_Water = ParticleSystem::create("Rose_Water_Drop.plist");
    Rose_Water->set_position(POSX * kRoseWaterAt.x, POSY * kRoseWaterAt.y);
    add_child(Rose_Water, kParticlesZ);
    Powder_Particles->stop_system();
    Rose_Water->stop_system();

    // A player quicker than the first hint already has a tool in hand: the hint would only
    // run over the drag, and again, doubled, once the tool is used.
    schedule_once(
        [this] {
            if (!Holding && !Held->Busy()) Indication_Show();
        },
        kFirstHint, "Indication_Show");
}

// Points the hand from the first white tool to just above the heap. With no white tool left, k
// ends at kTools + 1 and no hint is shown. Tool 2 at x 280 gives a start at x 305.
void Haldi_Making_View::Indication_Show() {
    int k = 1;
    while (k <= kTools && !Tray.Is_White(k)) ++k;
    if (k > kTools || !Hand) return;
    const Vec2 tool = Tray.Home(k);
    const Vec2 heap = Powder->position();
    Hand->OneWayMove(tool + kHintFromTool, heap + kHintAboveHeap, 0, kHintDelay, kHintScale, -1);
}

bool Haldi_Making_View::OnTouchBegan(Touch* touch, Event*) {
    if (Leaving) return false;
    const Vec2 p = Store_Touch(touch);
    // A drag whose end never arrived must not keep the tool from going home.
    if (Holding && Held->tag() == kCarrying) Tool_End();
    // Once the spoon has been grabbed in the bowl, Holding stays true after the finger lifts;
    // later touches leave here and their moves go on stirring.
    if (Holding || Held->Busy()) return true;
    if (const int k = Tray.Tool_At(p)) {
        Pick_Up(k);
        return true;
    }
    // The first grab has to hit the spoon itself, and only after Settle_Spoon has set the tag.
    if (Held->tag() == kSpoonInBowl && Held->bounding_box().contains(p)) {
        Tap_Sound();
        if (Hand) Hand->HideHand();
        Loop_Sound = audio().play_effect("MIx_stir.mp3", true);
        Holding = true;
    }
    return true;
}

// Current_Tool is kept for the rest of the drag: Use_On_Bowl chooses the action by it, and
// Tool_End finds the way home with it.
void Haldi_Making_View::Pick_Up(int k) {
    Tap_Sound();
    if (Hand) Hand->HideHand();
    Current_Tool = k;
    Tray.Lift(k);
    Held->Pick_Up(Format("HMV_Use_%d.png", k), Touch_Point);
    Holding = true;
}

void Haldi_Making_View::OnTouchMove(Touch* touch, Event*) {
    if (Leaving) return;
    Store_Touch(touch);
    if (!Holding) return;
    if (Held->tag() == kSpoonInBowl) {
        Stir();
        return;
    }
    Held->Follow(Touch_Point);
    // Tested on each move, so the tool is used as soon as it touches the bowl, without waiting for
    // release. Clearing Holding then keeps later moves and the touch end from disturbing the
    // running action.
    if (Drop_Target::Is_Hit(Held, Bowl_Back)) {
        Use_On_Bowl();
        Holding = false;
    }
}

void Haldi_Making_View::Use_On_Bowl() {
    if (Current_Tool == kSpoon)
        Settle_Spoon();
    else
        Pour(Current_Tool);
}

// Plays one pour as a single sequence on Held. The lambdas copy k because they run after this
// method has returned. Tools 1 and 2 raise the heap to 0.7 and then 1.0; tool 3 falls to the
// default case with the rose water and its looping sound.
void Haldi_Making_View::Pour(int k) {
    auto start = [this, k] {
        switch (k) {
            case 1:
            case 2:
                Powder->run_action(scale_to(kHeapGrowTime, k == 1 ? kHeapAfterTool1 : kHeapAfterTool2));
                Powder_Particles->reset_system();
                break;
            default:
                Rose_Water->reset_system();
                Loop_Sound = audio().play_effect("Water_drop.mp3", true);
                break;
        }
    };
    // Grey and White come before Indication_Show, which looks for the first white tool; otherwise
    // the hint would point to the tool just used. After tool 3, k + 1 is the spoon.
    auto done = [this, k] {
        Tray.Grey(k);
        Tray.Tool(k)->set_visible(true);
        Tray.White(k + 1);
        Indication_Show();
    };
    // The second rotation cancels the first, -70 and then 70 degrees, so Held is upright again for
    // the next tool.
    Held->run_action(seq(move_to(kPourMove, kPourAt), rotate_by(kTiltTime, kTilt), call(start), delay(kPourTime),
                         call([this] { Stop_Loop_Sound(); }), rotate_by(kTiltTime, -kTilt),
                         move_by(kPourExitTime, kPourExit), call(done)));
}

// The depths change at the dip point, between the two moves: the spoon drops to 1 and the front
// rim rises to 2, so the spoon sinks behind the rim.
void Haldi_Making_View::Settle_Spoon() {
    Held->run_action(seq(move_to(kSpoonMove, kSpoonDipAt), call([this] {
                             Held->set_local_z(kSpoonInBowlZ);
                             Bowl_Front->set_local_z(kBowlFrontOverSpoonZ);
                         }),
                         move_to(kSpoonMove, kSpoonRestAt), call([this] {
                             // Set once the spoon is at rest, because the touch handlers take this
                             // tag as leave to stir.
                             Held->set_tag(kSpoonInBowl);
                             Tray.Grey(kSpoon);
                             Tray.Tool(kSpoon)->set_visible(true);
                             if (Hand)
                                 Hand->TowMove(kStirHint[0], kStirHint[1], kStirHint[2], 0, kStirHintDelay, kHintScale,
                                               -1);
                         })));
}

// One call is one step, however far the finger moved. The spoon slides sideways only, and its y is
// kept. After 100 steps the powder's opacity is 155, the paste's 100 and the heap's height 0.9.
void Haldi_Making_View::Stir() {
    // Pinned at either edge, a move still stirs.
    Held->set_position(std::clamp(Touch_Point.x, kStirMinX, kStirMaxX), Held->position().y);
    // Without this stop, the subtraction below would wrap the 8-bit opacity from 0 to 255 and
    // start the count again.
    if (Powder->opacity() == 0) return;
    Powder->set_opacity(std::uint8_t(Powder->opacity() - 1));
    Powder->set_scale_y(Powder->scale_y() - kHeapShrinkPerMove);
    if (Paste->opacity() < 255) Paste->set_opacity(std::uint8_t(Paste->opacity() + 1));
    ++Stir_Moves;
    // True on the 255th step alone, so Leave starts once.
    if (Powder->opacity() == 0) Leave();
}

void Haldi_Making_View::Leave() {
    // OnTouchEnd returns early once Leaving is set, so the stirring sound has to be stopped here
    // or it would loop on.
    Stop_Loop_Sound();
    // Touches end here, the panel's buttons with them; the back key still leads out.
    Leaving = true;
    if (Panel)
        for (Menu* m : {Panel->Home_Menu, Panel->Level_Menu, Panel->Replay_Menu, Panel->Next_Menu}) m->set_enabled(false);
    // The spoon is gone after 0.2 s, and the next scene starts sliding in after 1.2 s.
    Held->run_action(seq(move_by(kLeaveStep, kLeaveUp), move_by(kLeaveStep, kLeaveRight), delay(kLeaveWait), call([] {
                             director().replace_scene(Haldi_Remove_View::createScene(),
                                                      TransitionKind::slide_in_right, kSlideIn);
                         })));
}


void Haldi_Making_View::OnTouchEnd(Touch* touch, Event*) {
    if (Leaving) return;
    Store_Touch(touch);
    if (Holding) {
        // A tool let go before reaching the bowl flies home; the spoon in the bowl stays where it
        // is.
        if (Held->tag() == kCarrying) Tool_End();
        // Stirring stops its sound but keeps going: the next touch anywhere stirs on.
        Stop_Loop_Sound();
    }
    Log_Position("Bowl[%d]->setPosition(Vec2(POSX*%0.2f,POSY*%0.2f));");
}

// Reached from a release and from a new touch that finds an unfinished drag. The unused tool is
// still white, so the hint points to it again. The flight and the tray's return share one
// duration, so they end together.
void Haldi_Making_View::Tool_End() {
    Indication_Show();
    Held->Fly_Back(Tray.Home(Current_Tool), kFlyBack);
    Tray.Return(Current_Tool, kFlyBack);
    Holding = false;
}
