/*
 * Runs the face spa as six sets of tools that are dragged from a tray onto the face. Build_Content
 * creates all the sprites and, a second later, brings in the first set through Tool_Entry_Exit;
 * the arrows change Set_Number and go the same way. A touch lifts a tool with Pick_Up, each move
 * is passed on by the tool's Kind, and Tool_End sends the tool home and schedules View_Done, which
 * ends the level once all sixteen Done flags are set. Running actions on Background and a few
 * other sprites lock out new touches, so Tool_End has to stop those on Background.
 */
#include "scenes/spa/Spa_View.h"

#include "common/Scene_Sprites.h"

#include "common/Hand_Indication.h"
#include "common/Surround.h"
#include "engine/action/action.h"
#include "engine/core/director.h"
#include "engine/fx/particle_system.h"
#include "engine/render/canvas.h"
#include "engine/render/sprite.h"
#include "engine/system/audio.h"

using namespace engine;

namespace {

// The sixteen tool uses; positions come from each spa's Spa_Config.
struct Spa_Tool {
    const char* tray;
    const char* use;
    // Null for a tool that has no plate.
    const char* plate;
};
// Entry k - 1 is tool k. The same shower images serve tools 2, 5 and 8 and the same towel images
// 3, 6 and 9, yet each use has its own number, so that progress is kept apart for each set.
constexpr std::array<Spa_Tool, kSpaTools> kTools{{
    {"SV_Tool_1.png", "SV_Tool_Use_1.png", "SV_Soap_Box.png"},
    {"SV_Tool_2.png", "SV_Tool_Use_2.png", nullptr},
    {"SV_Tool_3.png", "SV_Tool_Use_3.png", nullptr},
    {"SV_Tool_4.png", "SV_Tool_Use_4.png", "SV_Mask_4.png"},
    {"SV_Tool_2.png", "SV_Tool_Use_2.png", nullptr},
    {"SV_Tool_3.png", "SV_Tool_Use_3.png", nullptr},
    {"SV_Tool_5.png", "SV_Tool_Use_5.png", "SV_Mask_5.png"},
    {"SV_Tool_2.png", "SV_Tool_Use_2.png", nullptr},
    {"SV_Tool_3.png", "SV_Tool_Use_3.png", nullptr},
    {"SV_Tool_6.png", "SV_Tool_Use_6.png", nullptr},
    {"SV_Tool_7.png", "SV_Tool_Use_7.png", nullptr},
    {"SV_Tool_8.png", "SV_Tool_Use_8.png", "SV_Eyemask_Plate.png"},
    {"SV_Tool_9.png", "SV_Tool_Use_9.png", "SV_Cucumber_Plate.png"},
    {"SV_Tool_10.png", "SV_Tool_Use_10.png", nullptr},
    {"SV_Tool_11.png", "SV_Tool_Use_11.png", "SV_Lemon_Plate.png"},
    {"SV_Tool_12.png", "SV_Tool_Use_12.png", nullptr},
}};

// The washing tools wait for the soap or mask of their set.
constexpr std::array<int, 6> kGreyAtStart{2, 3, 5, 6, 8, 9};

// Which tools each set brings in, with their delays; 0 ends a row.
struct Spa_Set {
    std::array<int, 3> tools;
    // Whether Visit_Data runs when the set arrives.
    bool capture;
    // When false, the two opacities below are not read, and the arrows stay as the set before left
    // them.
    bool arrows_change;
    // Press_Arrow reacts at exactly 255, so 150 both greys an arrow and switches it off.
    std::uint8_t next_opacity, previous_opacity;
};
// The 150 on the previous arrow in set 1 and on the next arrow in set 6 keeps Set_Number from
// being stepped to 0 or 7. The zeros of sets 3 and 4 are never applied.
constexpr std::array<Spa_Set, kSpaSets> kSets{{
    {{1, 2, 3}, true, true, 255, 150},
    {{4, 5, 6}, true, true, 255, 255},
    {{7, 8, 9}, true, false, 0, 0},
    {{10, 11, 0}, true, false, 0, 0},
    {{12, 13, 14}, false, true, 255, 255},
    {{15, 16, 0}, false, true, 150, 255},
}};
constexpr float kPopInStep = 0.25f;
constexpr std::uint8_t kArrowOff = 150;

constexpr Vec2 kNextArrow{700, 194.97f};
constexpr Vec2 kPreviousArrow{63, 194.97f};
constexpr Vec2 kTrayPanel{384, 0};
constexpr float kFlyBack = 0.2f;
constexpr float kViewDoneDelay = 1.0f;



}  // namespace

void Spa_View::Set_Defaults() {
    Log_Count = 1;
    Set_Number = 1;
    // View_Done wants every flag from 1 to 16, so a step that this spa lacks is counted as done
    // from the start.
    if (Config.eye_mask_done) Done[12] = true;
}

// Layers matter here: the treatment is at 1, the face canvas at 2, hairs and tray at 3, slices at
// 4 and the held tool at 5, above them all. Dust and pimples are children of Character, so their
// positions are in its space, while the hairs and eye sprites use the scene's.
void Spa_View::Build_Content() {
    const Vec2 centre = Window_Centre();
    Background = Add_Sprite(this, Config.background, centre);
    Add_Surround(this, Config.surround);
    Character = Add_Sprite(this, Config.character, centre);
    for (int n = 0; n < 3; ++n) Dust[n] = Add_Sprite(Character, Format(Config.dust_format, n + 1), Config.dust[n]);
    for (int i = 0; i < 5; ++i) Pimples[i] = Add_Sprite(Character, "SV_Pimple.png", Config.pimples[i], 3);

    Treatment = Add_Sprite(this, Format(Config.mask_format, 1), Config.mask_at_creation, 1);
    Treatment->set_visible(false);
    Tray_Panel = Add_Sprite(this, "MD_Panel.png", kTrayPanel, 3);

    for (int j = 0; j < 10; ++j) {
        // Left brow: the right brow's hairs mirrored.
        Hairs[j] = Add_Sprite(this, Format("SV_Eyebrow_Hair_%d.png", j < 5 ? j + 1 : j - 4), Config.hairs[j], 3);
        // Images 1 to 5 serve both brows: j = 2 and j = 7 both load image 3, and just the first is
        // flipped.
        Hairs[j]->set_flip_x(j < 5);
    }

    Eye_Dirt = Add_Sprite(this, "SV_Eye_Dirt.png", Config.eye_dirt, 3);
    for (int s = 0; s < 2; ++s) {
        Eye_Pads[s] = Add_Sprite(this, "SV_Tool_Ch_Use.png", Config.pads[s], 3);
        Cucumbers[s] = Add_Sprite(this, "SV_Tool_Use_Cucumber.png", Config.slices[s], 4);
        Lemons[s] = Add_Sprite(this, "SV_Tool_Use_Lemon.png", Config.slices[s], 4);
        for (Sprite* slot : {Eye_Pads[s], Cucumbers[s], Lemons[s]}) slot->set_visible(false);
    }
    Eye_Pads[1]->set_flip_x(true);

    std::array<Tray_Tool, kSpaTools> tray{};
    for (int k = 0; k < kSpaTools; ++k) tray[k] = {kTools[k].tray, kTools[k].plate, Config.tray[k]};
    Tray.Create(this, 3, tray);
    // Reset_Date whitens the first tool of a set and greys the other two again whenever the set is
    // captured.
    for (int k : kGreyAtStart) Tray.Grey(k);

    Bubble_create();

    Held = Held_Item::create();
    Held->set_visible(false);
    add_child(Held, 5);
    Sprite* held = Held;
    // The four particle systems are children of the held item, so they move with it and need no
    // positioning during a drag.
    Foam = ParticleSystem::create("Bubble_Particle.plist");
    Foam->set_scale(1.5f);
    Foam->set_position({30, 30});
    held->add_child(Foam);
    Shower = ParticleSystem::create("Shower_Particle.plist");
    Shower->set_position({20, 200});
    held->add_child(Shower, -1);
    Steam = ParticleSystem::create("DryerParticle.plist");
    Steam->set_rotation(-45);
    Steam->set_position({40, 120});
    held->add_child(Steam);
    Spray = ParticleSystem::create("Spray_Particle.plist");
    Spray->set_position({45, 130});
    held->add_child(Spray);
    // Nothing should be emitted before a tool is in use; Pick_Up restarts the shower, steam and
    // spray.
    for (ParticleSystem* ps : {Foam, Shower, Steam, Spray}) ps->stop_system();

    Face = Face_Canvas::Create(this, 2, "LMV_Dummy.png", 1.6f);

    Next_Arrow = Add_Sprite(this, "SV_Next_Button.png", kNextArrow, 3);
    Previous_Arrow = Add_Sprite(this, "SV_Next_Button.png", kPreviousArrow, 3);
    Previous_Arrow->set_flip_x(true);
    // As set 1 will show them: before the first set arrives there is nothing before it.
    Previous_Arrow->set_opacity(kArrowOff);

    // Set_Number is read when the call fires, not now, so a change of set within this first second
    // is respected.
    run_action(seq(delay(1.0f), call([this] { Tool_Entry_Exit(Set_Number); })));
}

// The tray is cleared before the range check, so a number outside 1 to 6 just leaves it empty.
// Visit_Data and Reset_Date read Set_Number rather than this argument, so callers must keep the
// two equal.
void Spa_View::Tool_Entry_Exit(int set) {
    if (Hand) Hand->HideHand();
    Tray.Clear();
    if (set < 1 || set > kSpaSets) return;
    const Spa_Set& s = kSets[set - 1];
    if (s.arrows_change) {
        Next_Arrow->set_opacity(s.next_opacity);
        Previous_Arrow->set_opacity(s.previous_opacity);
    }
    if (s.capture) Visit_Data();
    // Has to follow Visit_Data, which has just made the treatment opaque and centred the face
    // canvas; set 4 wants the capture but not the mask.
    if (set == 4) {
        Treatment->set_opacity(0);
        Face.Park();
    }
    // Tools arrive one after another: set 1 brings in 1, 2 and 3 after 0, 0.25 and 0.5 seconds.
    float wait = 0;
    for (int k : s.tools) {
        if (k == 0) break;
        Tray.Pop_In(k, wait);
        wait += kPopInStep;
    }
}

// Starts the washing steps over but leaves Done alone, so going back to a finished set does not
// undo it. For set 2, first is 3 * 1 + 1 = 4: tool 4 turns white, 5 and 6 grey. From set 4 on,
// only the points and counters are reset.
void Spa_View::Reset_Date() {
    Points.Hide_All();
    for (int k = 1; k <= 9; ++k) Counter[k] = 0;
    if (Set_Number >= 1 && Set_Number <= 3) {
        const int first = 3 * (Set_Number - 1) + 1;
        Tray.White(first);
        Tray.Grey(first + 1);
        Tray.Grey(first + 2);
    }
}

void Spa_View::Visit_Data() {
    Face.Centre();
    Reset_Date();
    Treatment->set_opacity(255);
    Treatment->set_visible(true);
    // Sets 1 to 3 have a mask of their own; in later sets the texture and place stay unchanged.
    if (Set_Number >= 1 && Set_Number <= 3) {
        Treatment->set_texture(Format(Config.mask_format, Set_Number));
        Treatment->set_position(Config.mask[Set_Number - 1]);
    }
    Face.Capture(Character);
    Cream_Marks.Clear();
}

// Only the first cucumber and the first lemon are looked at, so an action meant to block touches
// must run on slot 0.
bool Spa_View::Busy() const {
    for (const Node* n : {static_cast<const Node*>(Background), static_cast<const Node*>(Eye_Dirt),
                          static_cast<const Node*>(Cucumbers[0]), static_cast<const Node*>(Lemons[0]),
                          static_cast<const Node*>(Next_Arrow), static_cast<const Node*>(Previous_Arrow)})
        if (n->running_action_count() > 0) return true;
    return false;
}

// Returns true even when nothing was hit, so that the moves and the end of this touch are still
// delivered.
bool Spa_View::OnTouchBegan(Touch* touch, Event*) {
    Store_Touch(touch);
    // A touch whose end never arrived (input switched off mid-drag) must not keep the tool.
    if (Holding) Tool_End();
    if (Busy()) return true;
    if (!Holding && !Held->Busy())
        if (int k = Tray.Tool_At(Touch_Point)) Pick_Up(k);
    // The previous arrow is tried only if the next one did not take the touch, so one touch steps
    // at most one set.
    if (!Press_Arrow(Next_Arrow, +1)) Press_Arrow(Previous_Arrow, -1);
    return true;
}

void Spa_View::Pick_Up(int k) {
    audio().play_effect("Tap_Sound.mp3");
    if (Hand) Hand->HideHand();
    Current_Tool = k;
    Tray.Lift(k);
    Held->Pick_Up(kTools[k - 1].use, Touch_Point);
    Holding = true;
    switch (Kind_Of(k)) {
        case Kind::cream:
            // The tag makes this happen once: after the capture it is 0, and later pick-ups keep
            // the counters and marks that Visit_Data would wipe.
            if (Background->tag() == kDefaultTag) {
                Visit_Data();
                Background->set_tag(0);
            }
            break;
        case Kind::shower:
            // The handle is kept because the sound loops until Tool_End stops it.
            Loop_Sound = audio().play_effect("Shower.mp3", true);
            Shower->reset_system();
            break;
        case Kind::towel: Loop_Sound = audio().play_effect("Towel_rub.mp3", true); break;
        case Kind::steamer:
            Steam->reset_system();
            Loop_Sound = audio().play_effect("dryer.mp3", true);
            break;
        case Kind::spray:
            Spray->reset_system();
            Loop_Sound = audio().play_effect("spray.mp3", true);
            break;
        default: break;
    }
}

bool Spa_View::Press_Arrow(Sprite* arrow, int step) {
    if (!arrow->bounding_box().contains(Touch_Point) || arrow->running_action_count() > 0 || arrow->opacity() != 255)
        return false;
    audio().play_effect("Tap_Sound.mp3");
    if (Hand) Hand->HideHand();
    // Must change before Tool_Entry_Exit, whose Visit_Data picks the mask by Set_Number.
    Set_Number += step;
    // These 0.4 seconds also make Busy() true, so further touches do nothing until the arrow has
    // settled.
    arrow->run_action(seq(scale_to(0.2f, 0.9f), scale_to(0.2f, 1.0f)));
    Tool_Entry_Exit(Set_Number);
    return true;
}

void Spa_View::OnTouchMove(Touch* touch, Event*) {
    Store_Touch(touch);
    if (!Holding) return;
    Held->Follow(Touch_Point);
    // There is no default case, so a new Kind needs its own line here to have any effect.
    switch (Kind_Of(Current_Tool)) {
        case Kind::cream:
            Smooth_Move(touch->location(), touch->previous_location());
            Cream_Move();
            break;
        case Kind::shower: Shower_Method_Move(); break;
        case Kind::towel: Towel_Method_Move(); break;
        case Kind::pimple: Pimple_Remover(); break;
        case Kind::plucker: Eyebrow_Method(); break;
        case Kind::eye_pads: EyeMask_Method(); break;
        case Kind::cucumber: Cucumber_Method(); break;
        case Kind::steamer: Steamer_Method(); break;
        case Kind::lemon: Lemon_Method(); break;
        case Kind::spray: Spray_Method(); break;
    }
}

void Spa_View::OnTouchEnd(Touch* touch, Event*) {
    Store_Touch(touch);
    if (Holding) Tool_End();
    Log_Position(Config.log_format);
}

void Spa_View::Tap_Sound() {
    Activity_Scene::Tap_Sound();
    if (Hand) Hand->HideHand();
}

// Undoes whatever Pick_Up started, without asking which tool it was. Current_Tool is still needed
// to find the way home, and both flights take the same 0.2 seconds, so the held image and the tray
// image change over together.
void Spa_View::Tool_End() {
    for (ParticleSystem* ps : {Spray, Steam, Shower, Foam}) ps->stop_system();
    // Otherwise an action left on Background would keep Busy() true after the tool is gone.
    Background->stop_all_actions();
    if (Loop_Sound) audio().stop_effect(Loop_Sound);
    Loop_Sound = 0;
    Held->Fly_Back(Tray.Home(Current_Tool), kFlyBack);
    Tray.Return(Current_Tool, kFlyBack);
    schedule_once([this] { View_Done(); }, kViewDoneDelay, "View_Done");
    Holding = false;
}

void Spa_View::View_Done() {
    // Starts at 1 because tools are numbered from 1 and Done[0] is unused.
    for (int k = 1; k <= kSpaTools; ++k)
        if (!Done[k]) return;
    Level_Completed();
}

// Tools 1 to 9 repeat cream, shower, towel for three sets. Any number without a case, not just 16,
// counts as spray, so call it with a real tool.
Spa_View::Kind Spa_View::Kind_Of(int tool) {
    switch (tool) {
        case 1: case 4: case 7: return Kind::cream;
        case 2: case 5: case 8: return Kind::shower;
        case 3: case 6: case 9: return Kind::towel;
        case 10: return Kind::pimple;
        case 11: return Kind::plucker;
        case 12: return Kind::eye_pads;
        case 13: return Kind::cucumber;
        case 14: return Kind::steamer;
        case 15: return Kind::lemon;
        default: return Kind::spray;
    }
}
