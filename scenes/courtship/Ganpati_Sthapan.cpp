/*
 * Runs a scripted drag-and-tap sequence whose progress lives in two places: Step counts the tools
 * from 1 to 11, and after that the tags of placed items 8, 7 and 3 tell which offering is due.
 * OnTouchBegan picks up what the current state allows, OnTouchMove carries it and tests for a drop
 * on every move, and OnTouchEnd deals with a drag that met no place. One Held sprite serves for
 * tools and offerings alike. Timed actions link the stages: the tenth drop starts the tilak hand,
 * which ends by calling up the laddu hint, and the thali tap schedules View_Done.
 */
#include "scenes/courtship/Ganpati_Sthapan.h"

#include "common/Drop_Target.h"
#include "common/Hand_Indication.h"
#include "common/Held_Item.h"
#include "common/Surround.h"
#include "engine/action/action.h"
#include "engine/fx/particle_system.h"
#include "engine/render/sprite.h"
#include "engine/system/audio.h"

using namespace engine;

Hand_Indication* Ganpati_HAND = nullptr;
Setting_Panal* setting_Ganpati = nullptr;

namespace {

constexpr Vec2 kCarpetAt{381.95f, 330.65f};
constexpr Vec2 kToolSlot{100, 80};
constexpr float kToolTravel = 500;  // each tool waits this far left of its slot
// The waiting x is 100 - 500 = -400; the same travel brings a tool in and later takes it out
// again.
constexpr Vec2 kToolWaiting{kToolSlot.x - kToolTravel, kToolSlot.y};

// Item k's place is kPlaces[k - 1].
constexpr Vec2 kPlaces[Ganpati_Sthapan::kTools] = {
    {377.86f, 543.66f}, {377.86f, 143.54f}, {143.36f, 318.18f}, {378.88f, 186.72f}, {717.82f, 389.18f},
    {514.05f, 227.98f}, {593.92f, 119.56f}, {676.86f, 224.14f}, {203.78f, 125.31f}, {230.4f, 232.78f},
};

struct Offering_Row {
    const char* image;  // the target's image, also carried by the held sprite
    Vec2 at;
};
// Indexed by Target, so the rows must keep the order laddu, banana, kalash.
constexpr Offering_Row kOfferings[3] = {
    {"GS_Use_Ladu.png", {433.15f, 276.92f}},
    {"GS_Use_Banana.png", {344.06f, 283.63f}},
    {"GS_Use_Kalsh.png", {259.07f, 302.82f}},
};

constexpr Vec2 kTilakAt{371.71f, 673.2f};
constexpr float kTilakScale = 1.05f;
constexpr float kTilakHandTravel = 500;
constexpr Vec2 kTilakHandAt{402.43f + kTilakHandTravel, 595.48f};

// Points 1 to 8 around the idol, then home (item 4's place).
constexpr Vec2 kAarti[Ganpati_Sthapan::kAartiPoints + 1] = {
    {364.54f, 321.06f}, {210.94f, 393.98f}, {173.06f, 497.61f}, {251.9f, 597.4f},   {381.95f, 605.07f},
    {508.93f, 572.45f}, {562.18f, 471.7f},  {531.46f, 342.17f}, {378.88f, 186.72f},
};
constexpr Vec2 kFlowersAt{384, 1250};  // above the top edge
constexpr int kFlowerShowers = 3;

constexpr float kDropSquare = 30;  // only this square at a place's centre takes a tool
constexpr std::uint8_t kBlinkDim = 50, kBlinkBright = 150;
constexpr float kPlacePulse = 1.1f;
constexpr float kBurstDelay = 0.1f;

constexpr float kToolOutDelay = 0.2f;
// The old tool is out at 0.2 + 0.7 = 0.9 s, so the next one starts towards an empty slot at 1.0 s,
// arrives at 1.7 s and gets its hint at 1.9 s.
constexpr float kToolInDelay = 1.0f;
constexpr float kToolSlide = 0.7f;
constexpr Vec2 kToolHintAt{118, 50};
constexpr float kToolHintDelay = 1.9f;
constexpr float kToolHintAgain = 0.2f;
constexpr float kHintScale = 0.7f;
constexpr float kHeldHome = 0.2f;
constexpr float kHintDelay = 0.2f;
constexpr float kAartiHintDrop = 25;

constexpr float kTilakHandWait = 1.0f;
constexpr float kTilakHandSlide = 0.4f;
constexpr float kTilakHold = 1.0f;
constexpr float kTilakBurstDelay = 0.2f;

constexpr float kAartiStep = 0.3f;
constexpr float kFinaleAfter = 6.0f;
constexpr float kCompleteBurstDelay = 4.0f;
constexpr const char* kViewDoneKey = "View_Done";

Vec2 Design(Vec2 p) { return {POSX * p.x, POSY * p.y}; }
void Play(const char* file) { audio().play_effect(file); }
// Wraps the sound in an action so that it plays when a sequence reaches it. Only the pointer is
// captured, so the name must outlive the action, as a string literal does.
ActionPtr Sound(const char* file) {
    return call([file] { Play(file); });
}

}  // namespace

Scene* Ganpati_Sthapan::createScene() { return Make_Scene<Ganpati_Sthapan>(); }

Scene_Globals Ganpati_Sthapan::Globals() { return {&Ganpati_HAND, 6, &setting_Ganpati, 10}; }

// Step has to be 1 before Build_Content brings in the first tool, because Tool_Entry_Exit reads
// it. The aarti points are scaled once here, home included, hence the inclusive bound.
void Ganpati_Sthapan::Set_Defaults() {
    Step = 1;
    Log_Count = 1;
    Aarti_Index = 1;
    for (int i = 0; i <= kAartiPoints; ++i) Aarti_Point[i] = Design(kAarti[i]);
}

// Items count from 1, so Selected_Tool, which is 0 until a tool is taken, must be range-checked
// before it is passed in.
int Ganpati_Sthapan::Tag(int item) const { return Item(item)->tag(); }

// The sequence's opening wait counts too, so new touches are refused from the tenth drop until the
// hand has left, 1.0 + 0.4 + 1.0 + 0.4 = 2.8 s later.
bool Ganpati_Sthapan::Tilak_Running() const { return Tilak_Hand->running_action_count() > 0; }

void Ganpati_Sthapan::Build_Content() {
    const Size win = director().win_size();
    Background = Sprite::create("GS_Bg.jpg");
    Add_Surround(this, "GS_Surround.jpg");
    Background->set_position(win.width / 2, win.height / 2);
    add_child(Background, 0);

    Carpet = Sprite::create("GS_Carpet.png");
    Carpet->set_position(Design(kCarpetAt));
    add_child(Carpet, 0);

    for (int k = 1; k <= kTools; ++k) {
        Tool[k - 1] = Sprite::create(Format("GS_Tool_%d.png", k));
        Tool[k - 1]->set_position(Design(kToolWaiting));
        add_child(Tool[k - 1], 1);
        Placed[k - 1] = Sprite::create(Format("GS_Tool_Use_%d.png", k));
        Placed[k - 1]->set_position(Design(kPlaces[k - 1]));
        // Hidden, yet already at its final spot: Try_Drop works out the drop square from this
        // sprite's box.
        Placed[k - 1]->set_visible(false);
        add_child(Placed[k - 1], 0);
    }
    for (int t = Laddu; t <= Kalash; ++t) {
        Offering[t] = Sprite::create(kOfferings[t].image);
        Offering[t]->set_position(Design(kOfferings[t].at));
        Offering[t]->set_visible(false);
        add_child(Offering[t], 0);
    }

    Tilak = Sprite::create("GS_Tilak.png");
    Tilak->set_scale(kTilakScale);
    Tilak->set_position(Design(kTilakAt));
    Tilak->set_visible(false);
    add_child(Tilak, 0);

    Tilak_Hand = Sprite::create("GS_Hand.png");
    Tilak_Hand->set_position(Design(kTilakHandAt));
    add_child(Tilak_Hand, 0);

    Tool_Entry_Exit(1);

    Held = Held_Item::create();
    add_child(Held, 3);
}

void Ganpati_Sthapan::Tap_Sound() {
    Activity_Scene::Tap_Sound();
    // The pick-ups and the thali tap come through here, so the current hint goes as soon as the
    // player acts on it.
    Hand->HideHand();
}

// Called with the step just reached. After tool 3 is placed n is 4: Tool[2] slides out and Tool[3]
// slides in. With n = 1 there is no earlier tool to remove.
void Ganpati_Sthapan::Tool_Entry_Exit(int n) {
    if (n > 1)
        Tool[n - 2]->run_action(seq(delay(kToolOutDelay), Sound("Tool_Exit.mp3"),
                                    ease_back_out(move_by(kToolSlide, {-kToolTravel, 0}))));
    // At step 11 the last tool has been sent out above and Tool[10] does not exist.
    if (Step > kTools) return;
    Tool[n - 1]->run_action(
        seq(delay(kToolInDelay), Sound("Tool_Exit.mp3"), ease_back_out(move_by(kToolSlide, {kToolTravel, 0}))));
    Hand->TapEffect(Design(kToolHintAt), kToolHintDelay, kHintScale, -1, 0);
}

bool Ganpati_Sthapan::OnTouchBegan(Touch* touch, Event*) {
    const Vec2 p = Store_Touch(touch);
    // Not even claimed, so the lift is not heard either.
    if (Tilak_Running()) return false;
    // The touch is claimed but starts nothing, so a second finger cannot replace what is being
    // carried.
    if (Held->Busy() || Dragging) return true;
    // Only the current step's tool is offered; the one before may still be sliding out.
    if (Step <= kTools && Tool[Step - 1]->bounding_box().contains(p)) {
        // The Step test in the condition has to come first: at step 11, Tool[Step - 1] would lie
        // past the end of the array.
        Pick_Up_Tool(Step);
    } else if (Item(kLadduItem)->bounding_box().contains(p) && Step == kAllPlaced &&
               Tag(kLadduItem) == Drop_Target::kPlacedTag) {
        // Item 8 is already tagged as placed during steps 9 and 10, so the tag alone would offer
        // the laddu too early. From here on the tag tests exclude one another, so overlapping
        // boxes cannot start the wrong offering.
        Pick_Up_Offering(Laddu);
    } else if (Item(kBananaItem)->bounding_box().contains(p) && Tag(kLadduItem) == kOffered) {
        Pick_Up_Offering(Banana);
    } else if (Item(kKalashItem)->bounding_box().contains(p) && Tag(kBananaItem) == kOffered) {
        // A missed drop brings it back through Kalash_Hint; after a successful one it stays hidden
        // and the offering shows instead.
        Item(kKalashItem)->set_visible(false);  // it is in the hand now
        Pick_Up_Offering(Kalash);
    } else if (Item(kThaliItem)->bounding_box().contains(p) && Tag(kKalashItem) == kOffered) {
        Start_Aarti();
    }
    return true;
}

void Ganpati_Sthapan::Pick_Up_Tool(int k) {
    Tap_Sound();
    Selected_Tool = k;
    Dragging = true;
    Held->Pick_Up(Format("GS_Tool_Use_%d.png", k), Touch_Point);
    // The slot shows this image while the tool is carried; Return_Tool restores the numbered one.
    Tool[k - 1]->set_texture("GS_Tool_0.png");
    Drop_Target::Blink(Item(k), kBlinkDim, kBlinkBright);
}

void Ganpati_Sthapan::Pick_Up_Offering(Target t) {
    Tap_Sound();
    Dragging = true;
    Held->Pick_Up(kOfferings[t].image, Touch_Point);
    Drop_Target::Blink(Offering[t], kBlinkDim, kBlinkBright);
}

void Ganpati_Sthapan::Start_Aarti() {
    Tap_Sound();
    // Moves the chain past kOffered, so a second tap on the thali cannot start another round.
    Item(kKalashItem)->set_tag(kDone);
    Sprite* thali = Item(kThaliItem);
    // Above the placed items at 0 and the tools at 1 while it circles.
    thali->set_local_z(2);
    // Starts one move and advances the index, which wraps from 8 back to 1. The move runs beside
    // the outer sequence, whose equally long delay keeps the next one from starting early. Sixteen
    // calls visit points 1 to 8 twice.
    auto to_next_point = call([this, thali] {
        thali->run_action(move_to(kAartiStep, Aarti_Point[Aarti_Index - 1]));
        Aarti_Index = Aarti_Index % kAartiPoints + 1;
    });
    thali->run_action(seq(repeat(seq(to_next_point, delay(kAartiStep)), kAartiMoves),
                          move_to(kAartiStep, Aarti_Point[kAartiPoints])));
    // The finale keeps its time whatever the player does meanwhile.
    schedule_once([this] { View_Done(); }, kFinaleAfter, kViewDoneKey);
}

void Ganpati_Sthapan::OnTouchMove(Touch* touch, Event*) {
    Store_Touch(touch);
    if (!Dragging) return;
    Held->Follow(Touch_Point);
    // A drop counts as soon as the carried sprite meets its place, without waiting for the lift.
    // Clearing Dragging makes the later lift skip the return to the slot.
    if (Try_Drop()) Dragging = false;
}

bool Ganpati_Sthapan::Try_Drop() {
    const Rect held = Held->bounding_box();
    const int k = Selected_Tool;
    // Selected_Tool keeps its value of 10 during the offerings, so the step and tag tests are what
    // stop the last tool from being placed again.
    if (k >= 1 && k <= kTools && Step != kAllPlaced && Tag(k) == kDefaultTag) {
        const Rect place = Item(k)->bounding_box();
        const Rect square{place.mid_x() - kDropSquare / 2, place.mid_y() - kDropSquare / 2, kDropSquare, kDropSquare};
        // Any overlap of the carried sprite's box with the square is enough. At a scale of 1, item
        // 2's square runs from 362.86 to 392.86 in x and from 128.54 to 158.54 in y.
        if (held.intersects(square)) {
            Place(Item(k));
            // Must come before the two calls below: Tool_Entry_Exit takes the new step, and the
            // tilak hand starts when it reaches 11.
            ++Step;
            Tool_Entry_Exit(Step);
            if (Step == kAllPlaced) Run_Tilak_Hand();
            return true;
        }
    }
    // Nothing records which offering is carried; the tags decide which target may accept it.
    if (Drop_Target::Is_Hit(Held, Offering[Laddu]) && Tag(kLadduItem) == Drop_Target::kPlacedTag && Step == kAllPlaced) {
        Place(Offering[Laddu]);
        Item(kLadduItem)->set_tag(kOffered);
        Indication_Use(Banana_Hint);
        return true;
    }
    if (Drop_Target::Is_Hit(Held, Offering[Banana]) && Tag(kLadduItem) == kOffered) {
        Place(Offering[Banana]);
        Item(kBananaItem)->set_tag(kOffered);
        // Retiring the laddu to kDone closes the banana stage, leaving the banana's kOffered as
        // the one mark that allows the kalash.
        Item(kLadduItem)->set_tag(kDone);
        Indication_Use(Kalash_Hint);
        return true;
    }
    if (Drop_Target::Is_Hit(Held, Offering[Kalash]) && Tag(kBananaItem) == kOffered) {
        Place(Offering[Kalash]);
        Item(kKalashItem)->set_tag(kOffered);
        Item(kBananaItem)->set_tag(kDone);
        Indication_Use(Aarti_Hint);
        return true;
    }
    return false;
}

void Ganpati_Sthapan::Place(Sprite* place) {
    Play("Tool_Exit.mp3");
    Held->Park();
    Drop_Target::Stop_Blink_Shown(place);
    Drop_Target::Place(place, kPlacePulse);
    Hand->Particle(place->position(), kBurstDelay, false);
    Hand->Appriciation();
}

// The tilak appears at 1.0 + 0.4 = 1.4 s, when the hand arrives. The laddu hint comes last, as the
// hand leaves, so the player is not prompted while touches are refused.
void Ganpati_Sthapan::Run_Tilak_Hand() {
    Tilak_Hand->run_action(seq(delay(kTilakHandWait), move_by(kTilakHandSlide, {-kTilakHandTravel, 0}), call([this] {
                                   Tilak->set_visible(true);
                                   Hand->Particle(Tilak->position(), kTilakBurstDelay, false);
                                   Hand->Appriciation();
                               }),
                               delay(kTilakHold), move_by(kTilakHandSlide, {-kTilakHandTravel, 0}),
                               call([this] { Indication_Use(Laddu_Hint); })));
}

void Ganpati_Sthapan::Indication_Use(int kind) {
    Hand->HideHand();
    // The drag hints start where the offering is taken; the held sprite goes home there too.
    auto drag_hint = [this](int item, Target t) {
        const Vec2 from = Item(item)->position();
        Hand->OneWayMove(from, Offering[t]->position(), 0, kHintDelay, kHintScale, -1);
        return seq(move_to(kHeldHome, from), hide());
    };
    switch (kind) {
        case Laddu_Hint: Held->run_action(drag_hint(kLadduItem, Laddu)); break;
        case Banana_Hint: Held->run_action(drag_hint(kBananaItem, Banana)); break;
        case Kalash_Hint:
            // The kalash shows at its place again once the held one is back there.
            Held->run_action(seq(drag_hint(kKalashItem, Kalash), call([this] { Item(kKalashItem)->set_visible(true); })));
            break;
        case Aarti_Hint: {
            const Vec2 at = Item(kThaliItem)->position();
            Hand->TapEffect({at.x, at.y - POSY * kAartiHintDrop}, kHintDelay, kHintScale, -1, 0);
            break;
        }
        default: break;
    }
}

void Ganpati_Sthapan::OnTouchEnd(Touch* touch, Event*) {
    Store_Touch(touch);
    if (Dragging) {
        // All three are reset because the drag does not remember which offering it carried.
        Dragging = false;
        // The places stay as the blink left them: shown, in full colour.
        for (Sprite* t : Offering) Drop_Target::Stop_Blink_Shown(t);
        if (Selected_Tool >= 1 && Selected_Tool <= kTools) Drop_Target::Stop_Blink_Shown(Item(Selected_Tool));
        // Repeats the hint of the stage still open, which also sends the held sprite back to its
        // source item. If no offering is due, the thing carried was a tool.
        if (Tag(kLadduItem) == Drop_Target::kPlacedTag && Step == kAllPlaced)
            Indication_Use(Laddu_Hint);
        else if (Tag(kLadduItem) == kOffered)
            Indication_Use(Banana_Hint);
        else if (Tag(kBananaItem) == kOffered)
            Indication_Use(Kalash_Hint);
        else if (Tag(kKalashItem) == kOffered)
            Indication_Use(Aarti_Hint);
        else
            Return_Tool(Selected_Tool);
    }
    Log_Position("Use_sprite[%d]->setPosition(Vec2(POSX*%0.2f,POSY*%0.2f));");
}

void Ganpati_Sthapan::Return_Tool(int k) {
    if (k < 1 || k > kTools) return;
    Held->Fly_Back(Design(kToolSlot), kHeldHome);
    Sprite* tool = Tool[k - 1];
    // The wait equals the held sprite's flight time, so the tool's own image returns just as the
    // held one reaches the slot.
    tool->run_action(seq(delay(kHeldHome), call([this, tool, k] {
                             tool->set_texture(Format("GS_Tool_%d.png", k));
                             Hand->TapEffect(Design(kToolHintAt), kToolHintAgain, kHintScale, -1, 0);
                         }),
                         show()));
}

// Reached from the timer that Start_Aarti sets, not from a touch. The loop number also picks the
// particle file, so more showers need more numbered files.
void Ganpati_Sthapan::View_Done() {
    for (int i = 1; i <= kFlowerShowers; ++i) {
        ParticleSystem* flowers = ParticleSystem::create(Format("Flower_Particle_%d.plist", i));
        flowers->set_scale(1);
        flowers->set_position(Design(kFlowersAt));
        flowers->reset_system();
        add_child(flowers, 3);
    }
    Level_Completed(kCompleteBurstDelay);
}
