/*
 * Leads a couple through the steps of a ceremony, each with its own tool in a single slot.
 * Next_Step raises Step and has Tool_Entry_Exit swap the tools; a touch on the tool then starts
 * either a drag or a sequence that runs by itself. Drags go from OnTouchMove through Try_Drop to a
 * placing method, while the other steps call Next_Step at the end of their sequence. Busy keeps a
 * new touch out while such a sequence or a tool is moving, so that a step is not advanced twice.
 */
#include "scenes/rituals/Mandap_Decoration.h"

#include "common/Scene_Sprites.h"

#include <string>
#include <vector>

#include "common/Drop_Target.h"
#include "common/Hand_Indication.h"
#include "common/Held_Item.h"
#include "engine/core/director.h"
#include "common/Setting_Panal.h"
#include "common/Surround.h"
#include "engine/action/action.h"
#include "engine/fx/animate_frames.h"
#include "engine/fx/grid_node.h"
#include "engine/fx/progress_timer.h"
#include "engine/fx/tile_fade.h"
#include "engine/render/sprite.h"
#include "engine/system/audio.h"
#include "scenes/rituals/Hastmelap_View.h"
#include "scenes/rituals/Sindhoor_Popup.h"

using namespace engine;

Hand_Indication* MD_Hand = nullptr;
Setting_Panal* stn_Panel = nullptr;

namespace {

// ---- layout (design units) -----------------------------------------------------------------
constexpr Vec2 kCarpetAt[2] = {{571.73f, 314.31f}, {205.27f, 311.94f}};
constexpr Vec2 kChairAt[2] = {{559.41f, 606.34f}, {205.75f, 604.92f}};
constexpr Vec2 kFigureAt[2] = {{560.83f, 660.86f}, {210.96f, 600.65f}};  // groom, bride
constexpr Vec2 kTilakAt[2] = {{564.22f, 860.5f}, {205.82f, 860.5f}};
constexpr Vec2 kMalaAt[2] = {{559.88f, 662.76f}, {202.43f, 668.44f}};
constexpr Vec2 kKundAt[3] = {{400.12f, 234.0f}, {401.54f, 325.0f}, {403.44f, 234.0f}};
constexpr float kKundScale = 0.75f;
constexpr Vec2 kTilakStop[2] = {{610.3f, 783.74f}, {250.88f, 787.57f}};
constexpr float kTilakHandAside = 500.0f;  // waits this far right of its first stop
constexpr Vec2 kBandhanAt{387.32f, 678.87f};
constexpr Vec2 kSindoorAt{196.74f, 874.19f};
constexpr Vec2 kMangalsutraAt{205.75f, 729.6f};
constexpr Vec2 kKalashAt{645.69f, 238.93f};
constexpr Vec2 kPlateAt{105.72f, 265.48f};
constexpr Vec2 kPanelAt{384.0f, 0.0f};
constexpr Vec2 kSlot{384.0f, 120.0f};
// Added to the slot after scaling and undone by moves of the same unscaled length, so a tool ends
// exactly in its slot on any window size.
constexpr float kToolDrop = 500.0f;  // tools wait this far below their slot
constexpr float kParked = Held_Item::kParkedXY;

// ---- timings (seconds) ---------------------------------------------------------------------
constexpr float kToolOutWait = 0.2f, kToolInWait = 1.0f, kToolMove = 0.7f;
constexpr float kFinishBurstDelay = 2.0f, kPanelWait = 0.5f, kPanelMove = 0.5f, kPanelDrop = 500.0f;
constexpr float kTilakWalk = 1.0f, kTilakRest = 0.5f, kTilakLeave = 0.2f, kTilakLeaveBy = -550.0f;
constexpr float kPushWait = 0.2f, kPushPage = 1.0f, kAfterPush = 1.2f, kSindoorHold = 1.5f;
constexpr float kPheraBurstDelay = 0.5f, kPheraWait = 0.5f, kPheraShown = 2.0f, kPheraDissolve = 1.0f,
                kPheraAfter = 1.0f;
constexpr int kPheraTiles = 50;  // columns and rows
constexpr float kFlyBack = 0.3f, kBandhanFill = 1.0f, kMangalsutraRise = 100.0f, kRiseTime = 0.2f;
constexpr float kFireFrame = 0.1f;
constexpr std::uint8_t kBlinkBright = Garland_Pair::kBlinkBright;

Vec2 Design(Vec2 p) { return {POSX * p.x, POSY * p.y}; }

ActionPtr Play(const char* file) {
    return call([file] { audio().play_effect(file); });
}


}  // namespace

Scene* Mandap_Decoration::createScene() { return Make_Scene<Mandap_Decoration>(); }

Scene_Globals Mandap_Decoration::Globals() { return {&MD_Hand, 5, &stn_Panel, 5}; }

void Mandap_Decoration::Set_Defaults() {
    Step = Tilak;
    Log_Count = 1;
}

void Mandap_Decoration::Build_Content() {
    const Size win = director().win_size();
    const Vec2 centre{win.width / 2, win.height / 2};
    Background = Add_Sprite(this, "MD_Bg.jpg", centre);
    Add_Surround(this, "MD_Surround.jpg");
    // In these pairs index 0 is the right-hand place, the groom's, and index 1 the left-hand one,
    // the bride's.
    for (int i = 0; i < 2; ++i) Carpet[i] = Add_Sprite(this, "MD_Carpet.png", Design(kCarpetAt[i]));
    for (int i = 0; i < 2; ++i) Chair[i] = Add_Sprite(this, "MD_Chair.png", Design(kChairAt[i]));
    for (int i = 0; i < 2; ++i) Figure[i] = Add_Sprite(this, Format("MD_Charater_%d.png", i + 1), Design(kFigureAt[i]));
    for (int i = 0; i < 2; ++i) {
        Tilak_Mark[i] = Add_Sprite(this, "MD_Tilak.png", Design(kTilakAt[i]));
        Tilak_Mark[i]->set_visible(false);
    }
    for (int i = 0; i < 2; ++i) {
        Mala[i] = Add_Sprite(this, Format("MD_Mala_%d.png", i + 1), Design(kMalaAt[i]));
        Mala[i]->set_visible(false);
    }
    // Takes both garland sprites, so they must have been created by now.
    Garlands = Garland_Pair(Mala[0], Mala[1]);
    for (int i = 0; i < 3; ++i) {
        Kund[i] = Add_Sprite(this, Format("MD_Kund_%d.png", i + 1), Design(kKundAt[i]), 1);
        Kund[i]->set_scale(kKundScale);
    }

    for (int i = 0; i < 2; ++i) Tilak_Stop[i] = Design(kTilakStop[i]);
    Tilak_Hand = Add_Sprite(this, "MD_Hand_Use.png", Tilak_Stop[0] + Vec2(kTilakHandAside, 0));

    Bandhan_Knot = ProgressTimer::create("MD_Bandhan_Use.png");
    Bandhan_Knot->set_type(ProgressType::bar);
    // A horizontal bar that fills from its left end. It starts full so that the blinking target
    // during a drag is the whole knot; Place_Bandhan empties it and lets it fill again.
    Bandhan_Knot->set_midpoint({0, 1});
    Bandhan_Knot->set_bar_change_rate({1, 0});
    Bandhan_Knot->set_percentage(100);
    Bandhan_Knot->set_position(Design(kBandhanAt));
    Bandhan_Knot->set_visible(false);
    add_child(Bandhan_Knot);

    Sindoor_Mark = Add_Sprite(this, "MD_Sindhur_Use.png", Design(kSindoorAt));
    Sindoor_Mark->set_visible(false);
    Mangalsutra_Item = Add_Sprite(this, "MD_Mangalsutra_Use.png", Design(kMangalsutraAt));
    Mangalsutra_Item->set_visible(false);
    Kalash = Add_Sprite(this, "MD_Kalash.png", Design(kKalashAt));
    Plate = Add_Sprite(this, "MD_Plate.png", Design(kPlateAt));
    Tool_Panel = Add_Sprite(this, "MD_Panel.png", Design(kPanelAt));
    for (int k = 1; k <= kTools; ++k)
        Tool[k - 1] = Add_Sprite(this, Format("MD_Tool_%d.png", k), Design(kSlot) - Vec2(0, kToolDrop), 1);

    // The picture sits at the window's centre within the grid, so placing the grid at the origin
    // shows it and parking the grid takes it away.
    Phera_Grid = GridNode::create();
    Phera_Grid->set_position(kParked, kParked);
    add_child(Phera_Grid, 1);
    Phera_Picture = Add_Sprite(Phera_Grid, "MD_Phera_Use.png", centre);

    Held = Held_Item::create();
    add_child(Held, 2);

    // Relies on Step having been set by Set_Defaults. For the first tool there is none before it
    // to send away.
    Tool_Entry_Exit(Step);
    std::vector<std::string> fire;
    for (int f = 1; f <= kFireFrames; ++f) fire.push_back(Format("MD_Fire_%d.png", f));
    // This action never ends, so the fire must not be among the nodes that Busy looks at, or no
    // touch would get through.
    Kund[1]->run_action(repeat_forever(animate_frames(std::move(fire), kFireFrame)));
}

// Brings in tool n and sends away tool n - 1. For n = 3, Tool[1] drops and Tool[2] rises; one past
// the last tool, only the outgoing half runs.
void Mandap_Decoration::Tool_Entry_Exit(int n) {
    if (Step > kFinished) return;
    if (n > 1 && n - 1 <= kTools)
        Tool[n - 2]->run_action(
            seq(delay(kToolOutWait), Play("Tool_Exit.mp3"), ease_back_out(move_by(kToolMove, {0, -kToolDrop}))));
    if (Step <= kTools && n >= 1 && n <= kTools)
        Tool[n - 1]->run_action(
            seq(delay(kToolInWait), Play("Tool_Exit.mp3"), ease_back_out(move_by(kToolMove, {0, kToolDrop}))));
    if (Step == kFinished) Complete();
}

// The guard keeps the level's reward and the panel's drop from running twice.
void Mandap_Decoration::Complete() {
    if (Completed) return;
    Completed = true;
    Panel->Level_Complatestn();
    Hand->Particle(Background->position(), kFinishBurstDelay, true);
    Tool_Panel->run_action(seq(delay(kPanelWait), ease_back_out(move_by(kPanelMove, {0, -kPanelDrop}))));
}

void Mandap_Decoration::Next_Step() {
    Step += 1;
    Tool_Entry_Exit(Step);
}

bool Mandap_Decoration::Busy() const {
    // The walk of the tilak hand, a tool on its way, and the sequences that carry a step across
    // a pushed scene or the phera: each step takes exactly one use of its tool.
    if (Tilak_Hand->running_action_count() > 0) return true;
    // The waits count as well: Next_Step gives the new tool its action at once, so it takes no
    // touch until it stands in the slot, 1.0 + 0.7 = 1.7 seconds later.
    if (Step >= 1 && Step <= kTools && Tool[Step - 1]->running_action_count() > 0) return true;
    // The hastmelap sequence runs on Held instead, and OnTouchBegan asks Held->Busy() beside this
    // method.
    return Sindoor_Mark->running_action_count() > 0 || Phera_Grid->running_action_count() > 0;
}

bool Mandap_Decoration::OnTouchBegan(Touch* touch, Event*) {
    const Vec2 p = Store_Touch(touch);
    if (Busy() || Step < 1 || Step > kTools || Held->Busy() || Dragging) return true;
    if (!Tool[Step - 1]->bounding_box().contains(p)) return true;
    Tap_Sound();
    // Set for whatever step is due; the steps without a drag clear it first thing in their own
    // method, so later moves and the touch's end pass them by.
    Dragging = true;
    Held->set_visible(true);
    Held->set_position(p);
    switch (Step) {
        case Tilak: Walk_Tilak_Hand(); break;
        case Garland:
            // The same garland picture is carried in both drags of this step; Garlands settles
            // which of the two gets hung.
            Held->Pick_Up("MD_Mala_1.png", p);
            Garlands.Blink_Missing();
            break;
        case Bandhan:
            Held->Pick_Up("MD_Bandhan_Use.png", p);
            Drop_Target::Blink(Bandhan_Knot, Drop_Target::kDim, kBlinkBright);
            break;
        case Hastmelap: Open_Hastmelap(); break;
        case Mangalsutra:
            Held->Pick_Up("MD_Mangalsutra_Use.png", p);
            Drop_Target::Blink(Mangalsutra_Item, Drop_Target::kDim, kBlinkBright);
            break;
        case Sindoor: Open_Sindoor(); break;
        case Phera: Show_Phera(); break;
    }
    return true;
}

// Walks the hand to the right-hand figure, then to the left-hand one, and shows a mark at each
// stop. The whole walk takes 1.0 + 0.5 + 1.0 + 0.5 + 0.2 = 3.2 seconds. The index is captured by
// value because the callbacks run long after this method has returned.
void Mandap_Decoration::Walk_Tilak_Hand() {
    Dragging = false;
    Held->set_texture(TexturePtr());
    auto mark = [this](int i) {
        return call([this, i] {
            Hand->Particle(Tilak_Mark[i]->position(), 0, false);
            Hand->Appriciation();
            Tilak_Mark[i]->set_visible(true);
        });
    };
    Tilak_Hand->run_action(seq(Play("Tool_Exit.mp3"), move_to(kTilakWalk, Tilak_Stop[0]), mark(0), delay(kTilakRest),
                               Play("Tool_Exit.mp3"), move_to(kTilakWalk, Tilak_Stop[1]), mark(1), delay(kTilakRest),
                               move_by(kTilakLeave, {kTilakLeaveBy, 0}), call([this] { Next_Step(); })));
}

// Runs on Held, so the show() near the end makes Held visible again. Touch is enabled just before
// Next_Step, in the same callback, so input comes back together with the new step.
void Mandap_Decoration::Open_Hastmelap() {
    Dragging = false;
    Held->set_texture(TexturePtr());
    Disable_touch();
    // The push pauses this scene: the rest of the wait runs out once the hastmelap has popped.
    Held->run_action(seq(delay(kPushWait), call([this] {
                             director().push_scene(Hastmelap_View::createScene(), TransitionKind::page_forward, kPushPage);
                         }),
                         delay(kAfterPush), show(), call([this] {
                             Enable_touch();
                             Next_Step();
                         })));
}

// Works like Open_Hastmelap, but the sequence runs on Sindoor_Mark, so its show() is what reveals
// the mark once the popup is done. Held gets a plain wait of 1.5 seconds, slightly longer than the
// 0.2 + 1.2 seconds of waiting in the sequence.
void Mandap_Decoration::Open_Sindoor() {
    Dragging = false;
    Held->set_texture(TexturePtr());
    Held->run_action(delay(kSindoorHold));
    Disable_touch();
    Sindoor_Mark->run_action(seq(delay(kPushWait), call([this] {
                                     director().push_scene(Sindhoor_Popup::createScene(),
                                                           TransitionKind::page_forward, kPushPage);
                                 }),
                                 delay(kAfterPush), show(), call([this] {
                                     Hand->Particle(Sindoor_Mark->position(), 0, false);
                                     Hand->Appriciation();
                                     Enable_touch();
                                     Next_Step();
                                 })));
}

// Shows the picture for 2 seconds, dissolves it in 50 by 50 tiles and moves on, 0.5 + 2.0 + 1.0 +
// 1.0 = 4.5 seconds in all. The grid is parked before grid_off, so that the picture is already out
// of the way when the tile effect is removed.
void Mandap_Decoration::Show_Phera() {
    Dragging = false;
    Held->set_texture(TexturePtr());
    Hand->Particle(Phera_Picture->position(), kPheraBurstDelay, false);
    Hand->Appriciation();
    Disable_touch();
    Phera_Grid->run_action(seq(delay(kPheraWait), place({0, 0}), delay(kPheraShown),
                               tiles_fade_out_up(kPheraDissolve, kPheraTiles, kPheraTiles), place({kParked, kParked}),
                               grid_off(), delay(kPheraAfter), call([this] {
                                   Enable_touch();
                                   Next_Step();
                               })));
}

void Mandap_Decoration::OnTouchMove(Touch* touch, Event*) {
    const Vec2 p = Store_Touch(touch);
    if (!Dragging) return;
    Held->Follow(p);
    // The drop counts as soon as the item meets its target, without waiting for the finger to
    // lift. Dragging must then be cleared: Step may already have moved on, and OnTouchEnd would
    // send Held to the next tool's place.
    if (Try_Drop()) Dragging = false;
}

// Returns true when this drag is over, not when the step is. A target that already carries the
// placed tag is refused, so it cannot advance the step again.
bool Mandap_Decoration::Try_Drop() {
    switch (Step) {
        case Garland:
            if (!Garlands.Try_Hang(Held, Hand)) return false;
            // The first garland ends its drag but not the step; the tool stays in the slot for a
            // second one.
            if (Garlands.All_Hung()) Next_Step();
            return true;
        case Bandhan:
            if (Drop_Target::Is_Placed(Bandhan_Knot) || !Drop_Target::Is_Hit(Held, Bandhan_Knot)) return false;
            Place_Bandhan();
            return true;
        case Mangalsutra:
            if (Drop_Target::Is_Placed(Mangalsutra_Item) || !Drop_Target::Is_Hit(Held, Mangalsutra_Item)) return false;
            Place_Mangalsutra();
            return true;
        default: return false;
    }
}

// The blink has to be stopped before the fill starts, since stop_all_actions would end the fill
// too, and the white colour undoes any dimming the blink left behind. The tag makes Try_Drop
// refuse the knot from now on.
void Mandap_Decoration::Place_Bandhan() {
    Bandhan_Knot->stop_all_actions();
    Bandhan_Knot->set_color({255, 255, 255});
    Bandhan_Knot->set_visible(true);
    // Drawn in from the left.
    Bandhan_Knot->set_percentage(0);
    Bandhan_Knot->run_action(progress_to(kBandhanFill, 100));
    audio().play_effect("Tool_Exit.mp3");
    Held->Park();
    Bandhan_Knot->set_tag(Drop_Target::kPlacedTag);
    Hand->Particle(Bandhan_Knot->position(), 0, false);
    Hand->Appriciation();
    Next_Step();
}

void Mandap_Decoration::Place_Mangalsutra() {
    Mangalsutra_Item->stop_all_actions();
    Mangalsutra_Item->set_color({255, 255, 255});
    Mangalsutra_Item->set_visible(true);
    audio().play_effect("Tool_Exit.mp3");
    Held->Park();
    // Taken from the layout and not from the sprite, which is about to be set 100 lower and rise
    // back to this point. The burst below uses it too, as the sprite's own position is still the
    // lower one.
    const Vec2 home = Design(kMangalsutraAt);
    Mangalsutra_Item->set_position(home.x, home.y - kMangalsutraRise);
    Mangalsutra_Item->run_action(ease_in(move_by(kRiseTime, {0, kMangalsutraRise}), 1.0f));
    Hand->Particle(home, 0, false);
    Hand->Appriciation();
    Mangalsutra_Item->set_tag(Drop_Target::kPlacedTag);
    Next_Step();
}

void Mandap_Decoration::OnTouchEnd(Touch* touch, Event*) {
    Store_Touch(touch);
    // Still dragging means that nothing was hit: the target stops blinking and the item flies back
    // to its tool. Step is unchanged, so the player can try again.
    if (Dragging) {
        if (Step == Mangalsutra) Drop_Target::Stop_Blink(Mangalsutra_Item);
        if (Step == Bandhan) Drop_Target::Stop_Blink(Bandhan_Knot);
        if (Step == Garland) Garlands.Stop_Blink();
        if (Step >= 1 && Step <= kTools) Held->Fly_Back(Tool[Step - 1]->position(), kFlyBack);
        Dragging = false;
    }
    Log_Position("Tool[%d]->setPosition(Vec2(POSX*%0.2f,POSY*%0.2f));");
}
