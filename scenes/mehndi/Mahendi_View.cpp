/*
 * Takes a hand or foot through nine tools used in a fixed order. A touch picks a tool from the
 * tray, its moves go to the method for that kind of tool, and Tool_End puts it back. Step_Advance
 * decides what follows a finished use: it greys the tool, whitens the next and, at the end of a
 * tray, has Tool_Entry_Exit bring in the next tray or the design strip. Background doubles as a
 * timer: while an action runs on it, no tool can be picked up.
 */
#include "scenes/mehndi/Mahendi_View.h"

#include "common/Scene_Sprites.h"

#include "game/globals.h"
#include "common/Hand_Indication.h"
#include "common/Setting_Panal.h"
#include "common/Surround.h"
#include "engine/action/action.h"
#include "engine/core/director.h"
#include "engine/fx/particle_system.h"
#include "engine/render/sprite.h"
#include "engine/system/audio.h"

using namespace engine;

namespace {

// The nine tool uses, the same in both scenes; the trays share the leg scene's images.
struct Mehndi_Tool {
    const char* tray;
    const char* use;
    Vec2 at;
    Mahendi_View::Kind kind;
};
using K = Mahendi_View::Kind;
// Tool k is entry k - 1, and the entries stand in the order of use. Positions are places within a
// tray, so tools 2, 5 and 8 nearly coincide and must not be shown together.
constexpr std::array<Mehndi_Tool, kMehndiTools> kTools{{
    {"LMV_Tool_1.png", "LMV_Tool_Use_1.png", {164.86f, 109.77f}, K::soap},
    {"LMV_Tool_2.png", "LMV_Tool_Use_2.png", {388.1f, 96.72f}, K::shower},
    {"LMV_Tool_3.png", "LMV_Tool_Use_3.png", {631.81f, 105.16f}, K::towel},
    {"LMV_Tool_4.png", "LMV_Tool_Use_4.png", {180.22f, 123.59f}, K::cream},
    {"LMV_Tool_2.png", "LMV_Tool_Use_2.png", {390.14f, 95.95f}, K::shower},
    {"LMV_Tool_3.png", "LMV_Tool_Use_3.png", {629.76f, 103.63f}, K::towel},
    {"LMV_Tool_5.png", "LMV_Tool_Use_5.png", {165.89f, 102.86f}, K::cone},
    {"LMV_Tool_2.png", "LMV_Tool_Use_2.png", {387.07f, 95.18f}, K::shower},
    {"LMV_Tool_6.png", "LMV_Tool_Use_6.png", {634.88f, 101.33f}, K::dryer},
}};

// Each tray: its three tools pop in left to right.
constexpr std::array<std::array<int, 3>, 5> kTrayTools{{{0, 0, 0}, {1, 2, 3}, {4, 5, 6}, {0, 0, 0}, {7, 8, 9}}};
constexpr std::array<float, 3> kPopInDelay{0.0f, 0.25f, 0.5f};

constexpr Vec2 kTrayPanel{384, 0};
constexpr float kFirstTray = 1.0f;
constexpr float kFlyBack = 0.2f;
constexpr float kStepDelay = 0.3f;
constexpr float kTrayAfterTowel = 1.0f;
constexpr float kViewDoneDelay = 1.0f;

// Where the star bursts of a finished tool use go off.
constexpr Vec2 kPraiseLeft{225.28f, 560.36f};
constexpr Vec2 kPraiseRight{581.63f, 557.29f};

// The hint slides from just above the next tool towards the limb.
constexpr float kHintRaise = 50;
constexpr float kHintLeftOfCentre = 100;
constexpr int kHintAngle = 180;
constexpr float kHintDelay = 0.5f;
constexpr float kHintScale = 0.6f;

// The cone is held well above the finger so that its tip, not the finger, paints.
constexpr Vec2 kConeAboveFinger{0, 110};

constexpr const char* kLogFormat = "Bubble[%d]->setPosition(Vec2(POSX*%0.2f,POSY*%0.2f));";



}  // namespace

// Needs a tool from 1 to 9, as the table is indexed without a check: tool 7 reads entry 6, a cone.
// Current_Tool starts at 0, which is no tool, until Pick_Up sets it.
Mahendi_View::Kind Mahendi_View::Kind_Of(int tool) { return kTools[tool - 1].kind; }
const char* Mahendi_View::Use_Image(int tool) { return kTools[tool - 1].use; }

void Mahendi_View::Set_Defaults() {
    Next_Stage = 1;
    Log_Count = 1;
}

void Mahendi_View::Build_Content() {
    Background = Add_Sprite(this, Config.background, Window_Centre());
    Add_Surround(this, Config.surround);
    Pillow = Add_Sprite(this, Config.pillow, Config.pillow_at);
    Limb = Add_Sprite(this, Config.limb, Config.limb_at);
    Tray_Panel = Add_Sprite(this, "MD_Panel.png", kTrayPanel, Config.panel_z);
    Dust = Add_Sprite(this, Config.dust, Config.dust_at);
    Cream_Layer = Add_Sprite(this, Config.cream, Config.cream_at);
    Cream_Layer->set_visible(false);

    std::array<Tray_Tool, kMehndiTools> tray{};
    for (int k = 0; k < kMehndiTools; ++k) tray[k] = {kTools[k].tray, nullptr, kTools[k].at};
    Tray.Create(this, Config.tool_z, tray);
    // Tool 1 stays usable from the start; Pass_On whitens the others one by one.
    for (int k = 2; k <= kMehndiTools; ++k) Tray.Grey(k);

    Build_Strip();
    Design = Add_Sprite(this, Format(Config.green_format, 1), Config.design_at);
    Design->set_visible(false);

    Bubble_create();

    if (Config.bangles) Bangles = Add_Sprite(this, Config.bangles, Config.bangles_at, 1);
    Held = Held_Item::create();
    Held->set_visible(false);
    add_child(Held, 5);
    Sprite* held = Held;
    // The emitters are children of the held tool, so they move with it and their positions are
    // offsets within it. Pick_Up restarts the shower and the dryer; Tool_End stops all three.
    Foam = ParticleSystem::create("Bubble_Particle.plist");
    Foam->set_scale(1.5f);
    Foam->set_position({30, 30});
    held->add_child(Foam);
    Shower = ParticleSystem::create("Shower_Particle.plist");
    Shower->set_position({20, 200});
    held->add_child(Shower, -1);
    Dryer = ParticleSystem::create("DryerParticle.plist");
    Dryer->set_position({185, 170});
    held->add_child(Dryer);
    for (ParticleSystem* ps : {Foam, Shower, Dryer}) ps->stop_system();

    // Created last, so that it covers the limb, the cream layer and the design.
    Henna = Face_Canvas::Create(this, 0, "LMV_Dummy.png", Config.stamp_scale);

    // Runs on the scene and not on Background, so this wait neither counts as busy nor is
    // cancelled by Tool_End.
    run_action(seq(delay(kFirstTray), call([this] {
                       Tool_Entry_Exit(Next_Stage);
                       Tool_Indication(1);
                   })));
}

// Swaps what stands along the bottom. Stages other than 1, 2 and 4 return before the pop-in loop,
// since the rows for 0 and 3 in kTrayTools hold 0, which is no tool number. Stage 4, for example,
// brings in tools 7, 8 and 9 after 0, 0.25 and 0.5 seconds.
void Mahendi_View::Tool_Entry_Exit(int stage) {
    Tray.Clear();
    switch (stage) {
        case 2:
            Cream_Layer->set_visible(true);
            Park_Strip();
            Tray_Panel->set_visible(true);
            break;
        case 3: Raise_Strip(); return;
        case 4:
            // The design is made visible and covered by a new capture of the limb in the same
            // call, so it shows only where the canvas is later erased.
            Design->set_visible(true);
            Snapshot();
            Park_Strip();
            Tray_Panel->set_visible(true);
            break;
        case 1: break;
        default: return;
    }
    for (int slot = 0; slot < 3; ++slot) Tray.Pop_In(kTrayTools[stage][slot], kPopInDelay[slot]);
    // Covers the cream layer in the same way; stage 1 has nothing to uncover and takes no capture.
    if (stage == 2) Snapshot();
}

void Mahendi_View::Snapshot() { Henna.Capture(Limb); }

// Acts on kind 1 and nothing else. It points at the lowest-numbered tool that the tray reports as
// white, so callers need not say which tool is due. With no white tool the hand is left as it was.
void Mahendi_View::Tool_Indication(int kind) {
    if (kind != 1 || !Hand) return;
    for (int k = 1; k <= kMehndiTools; ++k) {
        if (!Tray.Is_White(k)) continue;
        const Size w = director().win_size();
        Hand->HideHand();
        Hand->OneWayMove(Tray.Home(k) + Vec2{0, kHintRaise}, {w.width / 2 - kHintLeftOfCentre, w.height / 2},
                         kHintAngle, kHintDelay, kHintScale, -1);
        return;
    }
}

// Returns true on each path, also when no tool is taken; the later move and end then find Holding
// false and leave the tools alone.
bool Mahendi_View::OnTouchBegan(Touch* touch, Event*) {
    Store_Touch(touch);
    // A touch whose end never arrived (input switched off mid-drag) must not keep the tool.
    if (Holding) Tool_End();
    // The popup does not swallow touches; the scene under it keeps still.
    if (Open_Reward) return true;
    if (Background->running_action_count() > 0) return true;
    if (Held->Busy()) return true;
    if (const int k = Tray.Tool_At(Touch_Point)) Pick_Up(k);
    return true;
}

// Current_Tool and Holding, set here, are what the later touch events go by. Tools with a steady
// noise start it looping and keep its handle in Loop_Sound for Tool_End to stop; soap, cream and
// cone start none.
void Mahendi_View::Pick_Up(int k) {
    audio().play_effect("Tap_Sound.mp3");
    if (Hand) Hand->HideHand();
    Current_Tool = k;
    Tray.Lift(k);
    Held->Pick_Up(Use_Image(k), Touch_Point);
    Holding = true;
    switch (Kind_Of(k)) {
        case Kind::shower:
            Loop_Sound = audio().play_effect("Shower.mp3", true);
            Shower->reset_system();
            break;
        case Kind::towel: Loop_Sound = audio().play_effect("Towel_rub.mp3", true); break;
        case Kind::dryer:
            Dryer->reset_system();
            Loop_Sound = audio().play_effect("dryer.mp3", true);
            break;
        default: break;
    }
}

void Mahendi_View::OnTouchMove(Touch* touch, Event*) {
    Store_Touch(touch);
    if (!Holding) return;
    const Kind kind = Kind_Of(Current_Tool);
    if (kind == Kind::cream) {
        // The cream goes where the stroke puts it, not to the finger.
        Smooth_Move(touch->location(), touch->previous_location());
        Cream_Move();
        return;
    }
    Held->Follow(kind == Kind::cone ? Touch_Point + kConeAboveFinger : Touch_Point);
    switch (kind) {
        case Kind::soap: Soap_Method_Move(); break;
        case Kind::shower: Shower_Method_Move(); break;
        case Kind::towel: Towel_Method_Move(); break;
        case Kind::cone:
            Smooth_Move(touch->location(), touch->previous_location());
            Cone_Move();
            break;
        case Kind::dryer: Dryer_Move(); break;
        case Kind::cream: break;
    }
}

void Mahendi_View::OnTouchEnd(Touch* touch, Event*) {
    Store_Touch(touch);
    // A finished use may already have ended the tool during the drag; Holding is then false and
    // nothing is left to put back.
    if (Holding) Tool_End();
    Log_Position(kLogFormat);
}

void Mahendi_View::Tap_Sound() {
    Activity_Scene::Tap_Sound();
    if (Hand) Hand->HideHand();
}

// Puts the current tool back, whether or not its use was finished. It also stops whatever runs on
// Background, so where Step_Advance ends a tool it calls this first and queues its own pause
// afterwards; in the other order the pause would be cancelled and the next tool would not turn
// white.
void Mahendi_View::Tool_End() {
    for (ParticleSystem* ps : {Foam, Shower, Dryer}) ps->stop_system();
    Background->stop_all_actions();
    if (Loop_Sound) audio().stop_effect(Loop_Sound);
    Loop_Sound = 0;
    Held->Fly_Back(Tray.Home(Current_Tool), kFlyBack);
    Tray.Return(Current_Tool, kFlyBack);
    Tool_Indication(1);
    Holding = false;
}

void Mahendi_View::Pass_On(int k) {
    Tray.Grey(k);
    if (k < kMehndiTools) Tray.White(k + 1);
}

void Mahendi_View::Praise() {
    if (!Hand) return;
    Hand->Appriciation();
    Hand->Particle(kPraiseLeft, 0, false);
    Hand->Particle(kPraiseRight, 0, false);
}

// Changes visibility only; the points keep their tags, which hold the henna marks.
void Mahendi_View::Hide_Drops() {
    for (std::size_t i = 0; i < Points.Size(); ++i) Points.Drop(i)->set_visible(false);
}

// What follows a finished tool use: some of it at once, the rest on the busy timer after a
// short pause, so that no tool can be picked up in between.
void Mahendi_View::Step_Advance(int k) {
    // Queues the follow-up on Background, which makes OnTouchBegan refuse new tools for those 0.3
    // seconds.
    auto then = [this](std::function<void()> fn) { Background->run_action(seq(delay(kStepDelay), call(std::move(fn)))); };
    switch (k) {
        case 1:
            Tool_End();
            then([this] {
                Pass_On(1);
                Praise();
                Tool_Indication(1);
            });
            break;
        case 2:
        case 5:
        case 8:
            Tool_End();
            // The rinse shows at once, while the next tool waits out the pause. Tool 8 swaps the
            // green picture for the red one of the same design.
            if (k == 2) Dust->set_opacity(0);
            if (k == 5) Cream_Layer->set_opacity(0);
            if (k == 8) Design->set_texture(Format(Config.red_format, Selected_Design));
            Praise();
            then([this, k] {
                Pass_On(k);
                Tool_Indication(1);
            });
            break;
        case 3:
        case 6: {
            Tool_End();
            // Tool_End may have put the hint up again, but the next tool is on a tray that comes
            // in only 0.3 + 1.0 = 1.3 seconds from now.
            if (Hand) Hand->HideHand();
            Hide_Drops();
            Praise();
            Next_Stage = k == 3 ? 2 : 3;
            const int stage = Next_Stage;
            Background->run_action(seq(delay(kStepDelay), call([this, k] { Pass_On(k); }), delay(kTrayAfterTowel),
                                       call([this, k, stage] {
                                           Tool_Entry_Exit(stage);
                                           // The design strip comes up without a hint.
                                           if (k == 3) Tool_Indication(1);
                                       })));
            break;
        }
        case 4:
            then([this] {
                Pass_On(4);
                Tool_Indication(1);
                Praise();
            });
            break;
        case 7:
            then([this] {
                Pass_On(7);
                Praise();
                Tool_Indication(1);
            });
            break;
        case 9:
            Tool_End();
            // View_Done runs from the scheduler and not from Background, so Tool_End cannot cancel
            // it. Completion_Pending makes one finished dryer count once.
            Completion_Pending = true;
            unschedule("View_Done");
            schedule_once([this] { View_Done(); }, kViewDoneDelay, "View_Done");
            Hide_Drops();
            if (Hand) Hand->HideHand();
            Praise();
            Next_Stage = 3;
            Background->run_action(seq(delay(kStepDelay), call([this] {
                                           Tray.Grey(9);
                                           Tool_Entry_Exit(3);
                                       })));
            break;
        default: break;
    }
}

void Mahendi_View::View_Done() {
    if (!Completion_Pending) return;
    Completion_Pending = false;
    // Every henna pass ends in its own completion: the burst, and the next button again.
    Completed = true;
    if (Hand) Hand->Particle(Window_Centre(), 0, true);
    if (Panel) Panel->Level_Complatestn();
}
