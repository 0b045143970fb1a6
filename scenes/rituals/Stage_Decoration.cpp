/*
 * Takes the player through styling the stage, seating two figures and hanging two garlands, with
 * six tools that take turns on one panel. Taps on the first three cycle the images of their
 * layers; the other three are dragged through the single Held sprite, with Selected_Tool and
 * Dragging carrying the choice between touch events. A drag that succeeds ends inside OnTouchMove,
 * through Try_Seat or Try_Hang; one still open at OnTouchEnd goes back through Release. What can
 * be touched follows mainly from the tools' boxes and running actions, so the timings of the tool
 * changes matter.
 */
#include "scenes/rituals/Stage_Decoration.h"

#include "common/Drop_Target.h"
#include "common/Hand_Indication.h"
#include "common/Held_Item.h"
#include "common/Setting_Panal.h"
#include "common/Surround.h"
#include "engine/action/action.h"
#include "engine/fx/progress_timer.h"
#include "engine/render/sprite.h"
#include "engine/system/audio.h"

using namespace engine;

Hand_Indication* SD_Hand = nullptr;
Setting_Panal* setting_SD = nullptr;

namespace {

// The three styling categories: where their layer sits, how many designs follow the bare
// image 0, how the layer pulses on a change and where the change's star bursts go.
struct Style_Row {
    const char* prefix;
    Vec2 at;
    int designs;
    float pulse;  // 0: no pulse, the carpet is wiped in instead
    int bursts;
    Vec2 burst[2];
    float burst_delay;
};
// Row c belongs to style tool c + 1 and to Style[c]. Image 0 is not counted in designs, so a row
// with 6 needs images 0 to 6.
constexpr Style_Row kStyle[Stage_Decoration::kStyles] = {
    {"SD_Decoration_", {384.0f, 830.56f}, 6, 1.05f, 2, {{126.98f, 1087.71f}, {607.23f, 1085.79f}}, 0.0f},
    {"SD_Vintage_", {386.05f, 581.09f}, 10, 1.1f, 2, {{62.46f, 477.46f}, {732.16f, 456.35f}}, 0.0f},
    {"SD_Carpet_", {390.14f, 225.1f}, 10, 0.0f, 1, {{377.86f, 265.4f}}, 0.5f},
};
constexpr int kCarpet = 2;
constexpr float kStylePulseHalf = 0.1f;
constexpr float kCarpetWipe = 0.5f;

constexpr Vec2 kPanelAt{384.0f, 0.0f};
// Plain points, not design units: the panel's slots.
constexpr Vec2 kToolAt[Stage_Decoration::kTools] = {{180, 150}, {380, 150}, {580, 150},
                                                    {270, 150}, {520, 150}, {384, 150}};
constexpr Vec2 kFigureAt[2] = {{531.46f, 537.2f}, {206.85f, 507.2f}};
constexpr Vec2 kGarlandAt[2] = {{542.72f, 516.0f}, {198.66f, 546.54f}};
constexpr Vec2 kNextAt{695.29f, 292.27f};
constexpr float kNextPulse = 1.05f;
constexpr float kNextPulseHalf = 0.1f;
constexpr float kHeldScale = 0.5f;
constexpr int kHeldZ = 5;
constexpr int kToolZ = 1;

// Tool timings: the first pop-in, the step between tools, how long each grows or shrinks.
constexpr float kFirstPopIn = 1.0f;
constexpr float kToolStep = 0.25f;
constexpr float kToolGrow = 0.25f;
constexpr float kSeatingIn = 0.75f;   // tools 4 and 5 after Next
// Tool 5 waits 0.25 * 4 = 1.0 s and shrinks for 0.25 s, so the slot between the figure tools is
// clear at 1.25 s.
constexpr float kGarlandIn = 1.25f;   // tool 6 after both are seated
constexpr float kToolPulseHalf = 0.1f;
constexpr float kToolPulse = 0.9f;

constexpr std::uint8_t kFigureBlinkBright = 150;
constexpr float kFigurePlacePulse = 1.1f;
constexpr Size kZone{50, 25};  // a carried figure lands when it meets this zone
constexpr float kFlyBack = 0.2f;

constexpr float kPanelOutWait = 0.3f;
constexpr float kPanelOut = 0.5f;
constexpr Vec2 kPanelOutBy{0, -500};
constexpr float kCompleteBurstDelay = 1.0f;
// The tools' hit tests look at the box and not at visibility, so a tool that is done has to be
// moved far away.
constexpr Vec2 kParked{100000000.0f, 100000000.0f};

constexpr bool Is_Style_Tool(int k) { return k >= 1 && k <= Stage_Decoration::kStyles; }

std::string Style_Image(int category, int n) { return Format("%s%d.png", kStyle[category].prefix, n); }

void Play_Pop() { audio().play_effect("Button_Scale.mp3"); }

// A tool grows into its slot after `wait`.
void Tool_In(Node* tool, float wait) {
    tool->run_action(seq(delay(wait), show(), call(Play_Pop), show(), scale_to(kToolGrow, 1.0f)));
}
// Tool k shrinks away in its turn and is put out of reach.
void Tool_Out(Node* tool, int k) {
    // show() is needed for a figure's tool, which Pick_Up hid: it reappears so that it can be seen
    // shrinking.
    tool->run_action(
        seq(delay(kToolStep * float(k - 1)), show(), call(Play_Pop), scale_to(kToolGrow, 0.0f), place(kParked)));
}

}  // namespace

Scene* Stage_Decoration::createScene() { return Make_Scene<Stage_Decoration>(); }

Scene_Globals Stage_Decoration::Globals() { return {&SD_Hand, 5, &setting_SD, 10}; }

void Stage_Decoration::Set_Defaults() {
    Log_Count = 1;
    // Zero matches the bare image that Build_Content puts on each layer.
    Image_Counter = {};
    Styled = {};
    Phase_Now = Styling;
}

int Stage_Decoration::Designs(int category) { return kStyle[category].designs; }

void Stage_Decoration::Build_Content() {
    const Size win = director().win_size();
    Background = Sprite::create("SD_bg.jpg");
    Add_Surround(this, "SD_Surround.jpg");
    Background->set_position(win.width / 2, win.height / 2);
    add_child(Background);

    for (int c = 0; c < kStyles; ++c) {
        Style[c] = Sprite::create();
        Style[c]->set_texture(Style_Image(c, 0));
        Style[c]->set_position(POSX * kStyle[c].at.x, POSY * kStyle[c].at.y);
        add_child(Style[c]);
    }
    Carpet_Wipe = ProgressTimer::create(Style_Image(kCarpet, 0));
    Carpet_Wipe->set_type(ProgressType::radial);
    Carpet_Wipe->set_position(Style[kCarpet]->position());
    Carpet_Wipe->set_percentage(0);
    add_child(Carpet_Wipe);

    Tool_Panel = Sprite::create("MD_Panel.png");
    Tool_Panel->set_position(POSX * kPanelAt.x, POSY * kPanelAt.y);
    add_child(Tool_Panel);

    for (int k = 1; k <= kTools; ++k) {
        Sprite* t = Sprite::create(Format("SD_Tool_%d.png", k));
        t->set_position(kToolAt[k - 1]);
        t->set_visible(false);
        t->set_scale(0);
        add_child(t, kToolZ);
        Tool[k - 1] = t;
    }
    for (int f = 0; f < 2; ++f) {
        Figure[f] = Sprite::create(Format("SD_Character_%d.png", f + 1));
        Figure[f]->set_position(POSX * kFigureAt[f].x, POSY * kFigureAt[f].y);
        Figure[f]->set_visible(false);
        add_child(Figure[f]);
    }
    std::array<Sprite*, 2> garlands{};
    for (int g = 0; g < 2; ++g) {
        garlands[g] = Sprite::create("SD_Mala.png");
        garlands[g]->set_position(POSX * kGarlandAt[g].x, POSY * kGarlandAt[g].y);
        garlands[g]->set_visible(false);
        add_child(garlands[g]);
    }
    Garland = Garland_Pair(garlands[0], garlands[1]);

    Next_Button = Sprite::create("SV_Next_Button.png");
    Next_Button->set_position(POSX * kNextAt.x, POSY * kNextAt.y);
    Next_Button->set_visible(false);
    // The pulse runs even while the button is hidden, so an action count could not tell whether it
    // may be tapped; OnTouchBegan asks for its visibility instead.
    Next_Button->run_action(
        repeat_forever(seq(scale_to(kNextPulseHalf, kNextPulse), scale_to(kNextPulseHalf, 1.0f))));
    add_child(Next_Button);

    Held = Held_Item::create();
    Held->set_scale(kHeldScale);
    Held->set_visible(false);
    add_child(Held, kHeldZ);

    for (int k = 1; k <= kStyles; ++k) Tool_In(Tool[k - 1], kFirstPopIn + kToolStep * float(k - 1));
}

bool Stage_Decoration::Style_Tool_Fits(int k) const {
    // A carpet sweep holds up all three style tools, not just the carpet's, so it is not restarted
    // halfway.
    return Tool[k - 1]->bounding_box().contains(Touch_Point) && Tool[k - 1]->running_action_count() == 0 &&
           Carpet_Wipe->running_action_count() == 0;
}

bool Stage_Decoration::Drag_Tool_Fits(int k) const {
    return Tool[k - 1]->bounding_box().contains(Touch_Point) && Tool[k - 1]->running_action_count() == 0 &&
           !Held->Busy() && !Dragging;
}

bool Stage_Decoration::OnTouchBegan(Touch* touch, Event*) {
    Store_Touch(touch);
    // The panel moves only when it slides out at the end.
    if (Tool_Panel->running_action_count() > 0) return true;
    // The first tool that fits takes the touch; the Next button is tried only when none does.
    for (int k = 1; k <= kTools; ++k) {
        if (Is_Style_Tool(k) ? Style_Tool_Fits(k) : Drag_Tool_Fits(k)) {
            if (Is_Style_Tool(k))
                Tap_Style(k);
            else
                Pick_Up(k);
            return true;
        }
    }
    if (Next_Button->visible() && Next_Button->bounding_box().contains(Touch_Point)) Tap_Next();
    return true;
}

void Stage_Decoration::Tap_Style(int k) {
    const int c = k - 1;
    const Style_Row& row = kStyle[c];
    Tap_Sound();
    Styled[c] = true;
    int& n = Image_Counter[c];
    // Cycles through 1 to designs without returning to the bare image: with 6 designs, 5 becomes
    // 6, while 6 is set to 0 and then raised to 1.
    if (n == row.designs) n = 0;
    ++n;
    const std::string image = Style_Image(c, n);

    for (int b = 0; b < row.bursts; ++b)
        Hand->Particle({POSX * row.burst[b].x, POSY * row.burst[b].y}, row.burst_delay, false);
    Sprite* layer = Style[c];
    if (c == kCarpet) {
        // The new carpet sweeps in over the old one; the layer takes it when the sweep is full.
        layer->set_visible(false);
        Carpet_Wipe->set_percentage(0);
        Carpet_Wipe->set_sprite(Sprite::create(image));
        // The callback runs half a second later, after this method has returned, so it captures
        // its own copy of the image name. The last step empties the sweep sprite at once and
        // leaves the carpet to the layer.
        Carpet_Wipe->run_action(seq(progress_to(kCarpetWipe, 100.0f), call([layer, image] {
                                        layer->set_texture(image);
                                        layer->set_visible(true);
                                    }),
                                    progress_to(0, 0.0f)));
    } else {
        layer->set_texture(image);
        layer->run_action(seq(scale_to(kStylePulseHalf, row.pulse), scale_to(kStylePulseHalf, 1.0f)));
    }
    Tool[c]->run_action(seq(scale_to(kToolPulseHalf, kToolPulse), scale_to(kToolPulseHalf, 1.0f)));
    // One tap in each category is enough; the player may go on restyling until Next is tapped.
    if (Styled[0] && Styled[1] && Styled[2]) Next_Button->set_visible(true);
}

void Stage_Decoration::Tap_Next() {
    Tap_Sound();
    Next_Button->set_visible(false);
    Phase_Now = Seating;
    for (int k = 1; k <= kStyles; ++k) Tool_Out(Tool[k - 1], k);
    for (int k = 4; k <= 5; ++k) Tool_In(Tool[k - 1], kSeatingIn + kToolStep * float(k - 4));
}

void Stage_Decoration::Pick_Up(int k) {
    Selected_Tool = k;
    Tap_Sound();
    // Tool 4 carries character 1 for Figure[0] and tool 5 character 2 for Figure[1], hence k - 3
    // here and k - 4 for the figure.
    const std::string image = k == kGarlandTool ? std::string("SD_Mala.png") : Format("SD_Character_%d.png", k - 3);
    Held->Pick_Up(image, Touch_Point);
    // The garland tool stays in its slot because it serves both garlands, while a figure's tool
    // disappears as if lifted out.
    if (k == kGarlandTool) {
        Garland.Blink_Missing();
    } else {
        Tool[k - 1]->set_visible(false);
        Drop_Target::Blink(Figure[k - 4], Drop_Target::kDim, kFigureBlinkBright);
    }
    Dragging = true;
}

Rect Stage_Decoration::Drop_Zone(int f) const {
    // The zone starts at the figure's middle and reaches 25 upwards: a box centred on (531.46,
    // 537.2) gives x 506.46 to 556.46 and y 537.2 to 562.2. The held item's whole box is tested
    // against it, not the finger.
    const Rect box = Figure[f]->bounding_box();
    return {{box.mid_x() - kZone.width / 2, box.mid_y()}, kZone};
}

void Stage_Decoration::OnTouchMove(Touch* touch, Event*) {
    Store_Touch(touch);
    if (!Dragging) return;
    Held->Follow(Touch_Point);
    if (Selected_Tool == kGarlandTool)
        Try_Hang();
    else
        Try_Seat(Selected_Tool);
}

void Stage_Decoration::Try_Seat(int k) {
    Sprite* figure = Figure[k - 4];
    if (Drop_Target::Is_Placed(figure) || !Held->bounding_box().intersects(Drop_Zone(k - 4))) return;
    // Cleared on landing, while the finger is still down, so OnTouchEnd finds no open drag and
    // does not send the item back.
    Dragging = false;
    Drop_Target::Stop_Blink(figure);
    Drop_Target::Place(figure, kFigurePlacePulse);
    Held->set_visible(false);
    // The figures may be seated in either order; the first to land stops here and the second
    // brings on the garlands.
    if (!Drop_Target::Is_Placed(Figure[0]) || !Drop_Target::Is_Placed(Figure[1])) return;
    Phase_Now = Garlands;
    for (int t = 4; t <= 5; ++t) Tool_Out(Tool[t - 1], t);
    Tool_In(Tool[kGarlandTool - 1], kGarlandIn);
}

void Stage_Decoration::Try_Hang() {
    if (!Garland.Try_Hang(Held, Hand)) return;
    Dragging = false;
    if (!Garland.All_Hung()) return;
    Phase_Now = Done;
    // Panel and tool leave in step, each with its own action. While the panel's runs, 0.3 s plus
    // 0.5 s, OnTouchBegan ignores touches.
    for (Node* n : {static_cast<Node*>(Tool_Panel), static_cast<Node*>(Tool[kGarlandTool - 1])})
        n->run_action(seq(delay(kPanelOutWait), move_by(kPanelOut, kPanelOutBy)));
    Level_Completed(kCompleteBurstDelay);
}

void Stage_Decoration::OnTouchEnd(Touch* touch, Event*) {
    Store_Touch(touch);
    if (Dragging) {
        Release(Selected_Tool);
        Dragging = false;
    }
    Log_Position("Mala[%d]->setPosition(Vec2(POSX*%0.2f,POSY*%0.2f));");
}

void Stage_Decoration::Release(int k) {
    if (k == kGarlandTool)
        Garland.Stop_Blink();
    else
        Drop_Target::Stop_Blink(Figure[k - 4]);
    Sprite* tool = Tool[k - 1];
    Held->Fly_Back(tool->position(), kFlyBack);
    // The tool reappears after the same 0.2 s that the flight takes. The garland tool was not
    // hidden, but for it too the running action blocks a new pick-up until then.
    tool->run_action(seq(delay(kFlyBack), show()));
}
