/*
 * Runs a scene of five tools and completes the level when each has set its flag in Done.
 * OnTouchBegan() picks the tool: 1 lays a carpet, 2 to 4 start a drag, and 5 pushes the
 * dot-connect scene. During a drag, OnTouchMove() carries the held item and tries to drop it, and
 * OnTouchEnd() sends it back if it found no place. Dragging and Selected_Tool link these three
 * handlers. A tool's opacity is state too: below 255 it can no longer be picked.
 */
#include "scenes/courtship/Dating_View.h"

#include "common/Drop_Target.h"
#include "common/Hand_Indication.h"
#include "common/Held_Item.h"
#include "common/Setting_Panal.h"
#include "common/Surround.h"
#include "common/Tool_Pop_In.h"
#include "engine/action/action.h"
#include "engine/fx/particle_system.h"
#include "engine/fx/progress_timer.h"
#include "engine/render/sprite.h"
#include "engine/system/log.h"
#include "scenes/courtship/Dot_connect.h"

using namespace engine;

Hand_Indication* DV_Hand = nullptr;
Setting_Panal* setting_DV = nullptr;

namespace {

constexpr Vec2 kHeartMeterAt{329.95f, 878.93f};
constexpr Vec2 kMusicNotesAt{394.24f, 601.81f};
constexpr Vec2 kCarpetAt{385.42f, 330.0f};
constexpr Vec2 kCarpetBurstAt{438.27f, 346.96f};
constexpr Vec2 kFigureAt[2] = {{252.0f, 445.0f}, {607.29f, 482.0f}};
constexpr float kPlateDrop = 23.0f;

// Tool k sits at (85 + 150 (k - 1), 100), in plain points.
constexpr Vec2 Tool_Position(int k) { return {85.0f + 150.0f * float(k - 1), 100.0f}; }

// One drop place: where it stands, the image it shows once filled, and whether a plate is drawn
// beneath that image.
struct Place_Row {
    Vec2 at;
    const char* image;
    bool plate;
};
constexpr Place_Row kPlaces[Dating_View::kTargets] = {
    {{248.41f, 217.6f}, "Dating_Use_Item_2.png", true},   // A1
    {{572.58f, 211.44f}, "Dating_Use_Item_2.png", true},  // A2
    {{180.21f, 219.97f}, "Dating_Use_Item_3.png", false}, // B1
    {{632.04f, 215.7f}, "Dating_Use_Item_3.png", false},  // B2
    {{423.35f, 573.16f}, "Dating_Use_Item_4.png", false}, // item 4
};
// Serves as the index of the last place and also as the count of the pair places before it.
constexpr int kItem4Target = 4;

// The drag tools 2, 3 and 4: their places (a run of kTargets) and the step they finish.
struct Drag_Row {
    int first_target;
    int targets;
    Dating_View::Step done;
    bool starts_music;
};
// Tool k uses row k - 2: tool 2 fills places 0 and 1, tool 3 places 2 and 3, tool 4 place 4 alone.
// The ranges must match the order of kPlaces.
constexpr Drag_Row kDrag[3] = {
    {0, 2, Dating_View::Pair_A_Done, false},
    {2, 2, Dating_View::Pair_B_Done, false},
    {kItem4Target, 1, Dating_View::Item_4_Done, true},
};
constexpr bool Is_Drag_Tool(int k) { return k >= 2 && k <= 4; }
// Valid only when Is_Drag_Tool(k) holds, since tools 1 and 5 would index outside the three rows.
constexpr const Drag_Row& Drag_Of(int k) { return kDrag[k - 2]; }

constexpr float kFlyBack = 0.3f;
constexpr float kCarpetFill = 0.5f;
constexpr float kCarpetRest = 0.2f;
constexpr Tool_Pop_In kToolsPopIn{1.0f, 0.25f, 0.25f, "Button_Scale.mp3"};

std::string Tool_Image(int k) { return Format("Dating_Tool_%d.png", k); }

}  // namespace

Scene* Dating_View::createScene() { return Make_Scene<Dating_View>(); }

Scene_Globals Dating_View::Globals() { return {&DV_Hand, 5, &setting_DV, 10}; }

void Dating_View::Set_Defaults() { Carpet_Counter = 0; }

// Children are added without a z, so the order of the add_child calls decides what covers what.
// Moving a block changes the picture.
void Dating_View::Build_Content() {
    const Size win = director().win_size();
    Background = Sprite::create("Dating_Bg.jpg");
    Add_Surround(this, "Dating_Surround.jpg");
    Background->set_position(win.width / 2, win.height / 2);
    add_child(Background);

    Heart_Meter = ProgressTimer::create("Dating_Heart.png");
    Heart_Meter->set_type(ProgressType::radial);
    Heart_Meter->set_position(POSX * kHeartMeterAt.x, POSY * kHeartMeterAt.y);
    Heart_Meter->set_percentage(0);
    add_child(Heart_Meter);

    // The places are empty sprites first, so they stay hidden until given a texture.
    for (int i = 0; i < kTargets; ++i) {
        Target[i] = Sprite::create();
        Target[i]->set_visible(false);
        Target[i]->set_texture(kPlaces[i].image);
        Target[i]->set_position(POSX * kPlaces[i].at.x, POSY * kPlaces[i].at.y);
        if (kPlaces[i].plate) {
            Sprite* plate = Sprite::create("Dating_Plate.png");
            // The size is read after the texture is set because it comes from it. Child positions
            // count from the parent's corner: under an item of 100 x 80 the plate is centred at
            // (50, 17), and z -1 puts it behind the item.
            const Size s = Target[i]->content_size();
            plate->set_position(s.width / 2, s.height / 2 - kPlateDrop);
            Target[i]->add_child(plate, -1);
        }
    }
    // Added ahead of the carpet and the figures so that they draw over it. The four pair places
    // follow after the tools and lie in front.
    add_child(Target[kItem4Target]);

    Music_Notes = ParticleSystem::create("Music_Notes_Particle.plist");
    Music_Notes->set_scale(1);
    Music_Notes->set_position(POSX * kMusicNotesAt.x, POSY * kMusicNotesAt.y);
    // The notes stay silent until Try_Drop() restarts the system when item 4 lands.
    Music_Notes->stop_system();
    add_child(Music_Notes);

    Carpet = ProgressTimer::create("Dating_carpet_0.png");
    Carpet->set_type(ProgressType::bar);
    Carpet->set_midpoint({0, 1});
    Carpet->set_bar_change_rate({1, 0});
    Carpet->set_position(POSX * kCarpetAt.x, POSY * kCarpetAt.y);
    Carpet->set_percentage(0);
    add_child(Carpet);

    for (int i = 0; i < 2; ++i) {
        Figure[i] = Sprite::create(Format("Dating_Ch_%d.png", i + 1));
        Figure[i]->set_position(POSX * kFigureAt[i].x, POSY * kFigureAt[i].y);
        add_child(Figure[i]);
    }

    Tool_Layer = Layer::create();
    add_child(Tool_Layer);
    for (int k = 1; k <= kTools; ++k) {
        Tool[k - 1] = Sprite::create(Tool_Image(k));
        Tool[k - 1]->set_position(Tool_Position(k));
        Tool_Layer->add_child(Tool[k - 1]);
    }
    for (int i = 0; i < kItem4Target; ++i) add_child(Target[i]);

    Held = Held_Item::create();
    add_child(Held);

    std::array<Node*, kTools> tools{};
    for (int i = 0; i < kTools; ++i) tools[i] = Tool[i];
    kToolsPopIn.Run(tools);

    // Tool 1 stands at (85, 100), so the opening hint points at (85, 170), just above its centre.
    const Vec2 first = Tool_Position(1);
    Hand->TapEffect({first.x, first.y + 70}, 1.0f, 0.6f, -1, 180);
}

// Every accepted tool tap comes through here, which is how the opening hint goes away whichever
// tool is used first.
void Dating_View::Tap_Sound() {
    Activity_Scene::Tap_Sound();
    Hand->HideHand();
}

bool Dating_View::OnTouchBegan(Touch* touch, Event*) {
    const Vec2 p = Store_Touch(touch);
    // One item at a time: a new touch must not change Selected_Tool while the drag still depends
    // on it.
    if (Held->Busy() || Dragging) return true;
    int k = 0;
    // The opacity test skips tools dimmed to kUsedUp. The carpet tool is never dimmed, so it can
    // be tapped again after its step is done.
    for (int i = 1; i <= kTools && !k; ++i)
        if (Tool[i - 1]->bounding_box().contains(p) && Tool[i - 1]->opacity() == 255) k = i;
    if (!k) return true;
    Selected_Tool = k;
    if (Is_Drag_Tool(k))
        Pick_Up(k);
    else if (k == 5)
        Tap_Heart();
    else if (Carpet->running_action_count() == 0)
        Tap_Carpet();
    return true;
}

void Dating_View::Pick_Up(int k) {
    Tap_Sound();
    Dragging = true;
    Held->Pick_Up(Format("Dating_Use_Item_%d.png", k), Touch_Point);
    // Only the texture is blanked while the item is out. The opacity stays 255, which Try_Drop()
    // requires.
    Tool[k - 1]->set_texture("Dating_Blank_Btn.png");
    const Drag_Row& d = Drag_Of(k);
    for (int i = d.first_target; i < d.first_target + d.targets; ++i)
        if (!Drop_Target::Is_Placed(Target[i])) Drop_Target::Blink(Target[i]);
}

void Dating_View::Tap_Heart() {
    Tap_Sound();
    Done[Heart_Done] = true;
    // The tool is dimmed only a second later, so input has to go off now or another tap could push
    // the dots twice.
    Disable_touch();
    // The push pauses this scene, so the meter fills only once the dot connect has popped.
    Heart_Meter->run_action(seq(delay(1.0f), call([this] {
                                    // Tool 5 is dimmed just before the push, so it can no longer
                                    // be picked when the player returns. One second after the
                                    // return the meter starts its one-second fill, and the
                                    // completion check follows.
                                    Tool[4]->set_opacity(kUsedUp);
                                    director().push_scene(Dot_connect::createScene());
                                }),
                                delay(1.0f), progress_to(1.0f, 100.0f), call([this] {
                                    Hand->Appriciation();
                                    Done[Heart_Done] = true;
                                    View_Done();
                                    // Input is not switched on here: the dots' panel has already
                                    // brought it back, so if it is off a panel button or the back
                                    // key is leaving, and a second tap must not start another leave.
                                })));
    Hand->Particle(Heart_Meter->position(), 3.0f, false);
}

// The counter is raised last, so the first tap shows carpet 0 and the eleventh carpet 10. The
// twelfth finds the counter at 11 and starts again from 0.
void Dating_View::Tap_Carpet() {
    if (Carpet_Counter == kCarpetDesigns) Carpet_Counter = 0;
    Tap_Sound();
    Done[Carpet_Done] = true;
    Carpet->set_percentage(0);
    Carpet->set_sprite(Sprite::create(Format("Dating_carpet_%d.png", Carpet_Counter)));
    // The closing delay keeps the action alive, so OnTouchBegan() refuses carpet taps for 0.7
    // seconds in all: 0.5 of fill and 0.2 of rest.
    Carpet->run_action(seq(progress_to(kCarpetFill, 100.0f), delay(kCarpetRest)));
    Hand->Particle({POSX * kCarpetBurstAt.x, POSY * kCarpetBurstAt.y}, 0, false);
    Hand->Appriciation();
    View_Done();
    ++Carpet_Counter;
}

void Dating_View::OnTouchMove(Touch* touch, Event*) {
    Store_Touch(touch);
    if (!Dragging) return;
    Held->Follow(Touch_Point);
    // Clearing the flag on a successful drop keeps OnTouchEnd() from flying back an item that is
    // already placed.
    if (Try_Drop(Selected_Tool)) Dragging = false;
}

bool Dating_View::Try_Drop(int k) {
    if (!Is_Drag_Tool(k) || Tool[k - 1]->opacity() != 255) return false;
    const Drag_Row& d = Drag_Of(k);
    Sprite* hit = nullptr;
    // Stops at the first free place that is hit, so one carried item fills one place even when it
    // overlaps both.
    for (int i = d.first_target; i < d.first_target + d.targets && !hit; ++i)
        if (!Drop_Target::Is_Placed(Target[i]) && Drop_Target::Is_Hit(Held, Target[i])) hit = Target[i];
    if (!hit) return false;

    Held->Park();
    bool all_placed = true;
    for (int i = d.first_target; i < d.first_target + d.targets; ++i) {
        Drop_Target::Stop_Blink(Target[i]);
        // The hit place is not marked as placed until after this loop, so it is counted by
        // comparison. For tool 2, dropping on A1 first gives false because A2 is free; dropping on
        // A2 later gives true.
        all_placed = all_placed && (Drop_Target::Is_Placed(Target[i]) || Target[i] == hit);
    }
    Drop_Target::Place(hit);
    // The tool gets its picture back after each drop, so after the first item of a pair it is
    // ready to be picked up for the second.
    Tool[k - 1]->set_texture(Tool_Image(k));
    Hand->Particle(hit->position(), 0, false);
    if (d.starts_music) Music_Notes->reset_system();
    Hand->Appriciation();
    if (all_placed) {
        Tool[k - 1]->set_opacity(kUsedUp);
        Done[d.done] = true;
        View_Done();
    }
    return true;
}

void Dating_View::OnTouchEnd(Touch* touch, Event*) {
    Store_Touch(touch);
    if (Dragging) {
        Fly_Back(Selected_Tool);
        Dragging = false;
    }
    log("POSX*%0.2f,POSY*%0.2f", Touch_Point.x, Touch_Point.y);
}

void Dating_View::Fly_Back(int k) {
    if (!Is_Drag_Tool(k)) return;
    Sprite* tool = Tool[k - 1];
    // The tool's picture returns only when the flight ends, so the item is not seen in two places.
    // The callback outlives this call and therefore copies tool and k.
    Held->Fly_Back(tool->position(), kFlyBack, [tool, k] { tool->set_texture(Tool_Image(k)); });
    const Drag_Row& d = Drag_Of(k);
    for (int i = d.first_target; i < d.first_target + d.targets; ++i) Drop_Target::Stop_Blink(Target[i]);
}

void Dating_View::View_Done() {
    for (bool d : Done)
        if (!d) return;
    Level_Completed();
}
