#include "scenes/haldi/Haldi_Remove_View.h"

#include "common/Scene_Sprites.h"

#include "common/Hand_Indication.h"
#include "common/Held_Item.h"
#include "common/Setting_Panal.h"
#include "common/Surround.h"
#include "engine/action/action.h"
#include "engine/fx/particle_system.h"
#include "engine/render/sprite.h"
#include "engine/system/audio.h"

using namespace engine;

Hand_Indication* HRV_Hand = nullptr;
Setting_Panal* setting_HRV = nullptr;

namespace {

// Plain points.
constexpr Vec2 kSofaAt{381, 481};
constexpr Vec2 kTitleAt{380, 1495};
constexpr Vec2 kTitleDrop{0, -500};
constexpr float kTitleWait = 1.0f;
constexpr float kTitleTime = 0.5f;
constexpr Vec2 kPillowAt[2] = {{283, 104}, {549, 104}};
constexpr Vec2 kCharacterAt[2] = {{259, 450}, {545, 455}};
constexpr int kHaldiCharacterZ = 1;
constexpr int kCanvasZ = 2;
constexpr int kToolZ = 3;
constexpr int kHeldZ = 5;

// Each tool on its stand, popping in one after the other.
constexpr Tray_Tool kTray[Haldi_Remove_View::kTools] = {
    {"HRV_Tool_1.png", "HRV_Tool_0.png", {56, 318}},
    {"HRV_Tool_2.png", "HRV_Tool_0.png", {56, 121}},
};
constexpr Tray_Style kTrayStyle{Tool_Tray::kGrey, 0.2f, false, true};
constexpr float kFirstPopIn = 1.0f;
constexpr float kPopInStep = 0.25f;

// The brush: a stamp of the dummy at three times its size.
constexpr const char* kBrushImage = "LMV_Dummy.png";
constexpr float kBrushScale = 3.0f;

// Paint points (design units): progress is counted where the brush meets them.
constexpr Vec2 kPointsAt[Haldi_Remove_View::kPoints] = {
    {253.95f, 715.42f}, {220.16f, 641.54f}, {295.94f, 644.41f}, {564.22f, 753.8f},  {522.24f, 673.2f},
    {601.09f, 678.96f}, {656.38f, 395.9f},  {434.18f, 384.38f}, {245.76f, 499.53f}, {297.98f, 489.93f},
    {210.94f, 226.06f}, {221.18f, 187.68f}, {198.66f, 134.91f}, {346.11f, 231.82f}, {338.94f, 167.53f},
    {473.09f, 176.17f}, {466.94f, 125.31f}, {608.26f, 182.88f}, {617.47f, 134.91f},
};
constexpr Bubble_Style kPointStyle{"CloseSelected.png", kToolZ, 1.0f, nullptr, 0, 0, 0, 0};
// Around the centre of the held image, and of each point's box.
constexpr float kBrushDX = -20, kBrushDY = -25, kBrushSide = 50;
constexpr Point_Area kPointArea{-3, -3, 15, 12};

constexpr Vec2 kFoamAt{70, 60};
constexpr float kFoamScale = 1.5f;

constexpr float kFirstHint = 1.3f;
constexpr Vec2 kHintFromTool{25, 0};
constexpr Vec2 kHintTo{529.41f, 692.39f};
constexpr float kHintDelay = 0.3f;
constexpr float kHintScale = 0.5f;

constexpr float kSoapCoolDown = 1.28f;
constexpr float kPaintCoolDown = 1.59f;
constexpr float kFlyBack = 0.2f;
constexpr float kFinishDelay = 0.3f;
constexpr float kViewDoneDelay = 1.0f;
constexpr Vec2 kPraiseAt[2] = {{248.83f, 662.64f}, {564.22f, 709.66f}};


Vec2 Design(Vec2 p) { return {POSX * p.x, POSY * p.y}; }

}  // namespace

Scene* Haldi_Remove_View::createScene() { return Make_Scene<Haldi_Remove_View>(); }

Scene_Globals Haldi_Remove_View::Globals() { return {&HRV_Hand, 10, &setting_HRV, 10}; }

void Haldi_Remove_View::Set_Defaults() { Log_Count = 16; }

void Haldi_Remove_View::Build_Content() {
    Background = Sprite::create("HRV_Bg.jpg");
    Add_Surround(this, "HRV_Surround.jpg");
    Background->set_position(Window_Centre());
    add_child(Background);
    Sofa = Sprite::create("HRV_Sofa.png");
    Sofa->set_position(kSofaAt);
    add_child(Sofa);
    Title = Sprite::create("HRV_Title.png");
    Title->set_position(kTitleAt);
    add_child(Title);
    Title->run_action(seq(delay(kTitleWait), ease_out(move_by(kTitleTime, kTitleDrop), 1.0f)));

    for (int i = 0; i < 2; ++i) {
        Pillows[i] = Sprite::create("HRV_Pillow.png");
        add_child(Pillows[i]);
        Characters[i] = Sprite::create(Format("HRV_Character_%d.png", i + 1));
        add_child(Characters[i]);
        Haldi_Characters[i] = Sprite::create(Format("HRV_Character_Haldi_%d.png", i + 1));
        add_child(Haldi_Characters[i], kHaldiCharacterZ);
        Pillows[i]->set_position(kPillowAt[i]);
        Characters[i]->set_position(kCharacterAt[i]);
        Haldi_Characters[i]->set_position(kCharacterAt[i]);
    }

    Tray.Create(this, kToolZ, kTray, kTrayStyle);
    float wait = kFirstPopIn;
    for (int k = 1; k <= kTools; ++k, wait += kPopInStep) Tray.Pop_In(k, wait);
    Tray.Grey(kSoap);

    // The plain characters, over the haldi ones until the brush clears them away.
    Face = Face_Canvas::Create(this, kCanvasZ, kBrushImage, kBrushScale);
    Face.Capture({Characters[0], Characters[1]});

    std::array<Vec2, kPoints> points{};
    for (int i = 0; i < kPoints; ++i) points[i] = Design(kPointsAt[i]);
    Points.Create(this, points, kPointStyle);
    Marks.Resize(kPoints);

    Held = Held_Item::create();
    add_child(Held, kHeldZ);
    Foam = ParticleSystem::create("Bubble_Particle.plist");
    Foam->set_scale(kFoamScale);
    Foam->set_position(kFoamAt);
    Held->add_child(Foam);
    Foam->stop_system();

    // A player quicker than the first hint already has a tool in hand.
    schedule_once(
        [this] {
            if (!Holding && !Held->Busy()) Indication_Show();
        },
        kFirstHint, "Indication_Show");
}

void Haldi_Remove_View::Indication_Show() {
    const int k = Tray.Is_White(kPaint) ? kPaint : Tray.Is_White(kSoap) ? kSoap : 0;
    if (!k || !Hand) return;
    Hand->OneWayMove(Tray.Home(k) + kHintFromTool, Design(kHintTo), 0, kHintDelay, kHintScale, -1);
}

bool Haldi_Remove_View::OnTouchBegan(Touch* touch, Event*) {
    const Vec2 p = Store_Touch(touch);
    // A drag whose end never arrived must not keep the tool from going home.
    if (Holding) Tool_End();
    if (Held->Busy()) return true;
    // A finished tool is back on its stand for a moment before it turns grey: it is done.
    if (const int k = Tray.Tool_At(p); k && !Finished[k]) Pick_Up(k);
    return true;
}

void Haldi_Remove_View::Pick_Up(int k) {
    Tap_Sound();
    if (Hand) Hand->HideHand();
    Current_Tool = k;
    Tray.Lift(k);
    Held->Pick_Up(Format("HRV_Tool_Use_%d.png", k), Touch_Point);
    Holding = true;
}

void Haldi_Remove_View::OnTouchMove(Touch* touch, Event*) {
    Store_Touch(touch);
    if (!Holding) return;
    Tool_Complete_Check();
    // A tool finished on this move is already on its way home.
    if (Holding) Smooth_Move(touch->location(), touch->previous_location());
}

void Haldi_Remove_View::Smooth_Move(Vec2 location, Vec2 previous) {
    // The sound and the foam wait for their cool-down; the painting does not.
    if (Background->running_action_count() == 0) {
        if (Current_Tool == kSoap) {
            audio().play_effect("Soap_Rub.mp3");
            Background->run_action(delay(kSoapCoolDown));
            Foam->reset_system();
        } else {
            Background->run_action(delay(kPaintCoolDown));
            audio().play_effect("cream_apply.mp3");
        }
    }
    // The tool goes with the brush, through its stamps.
    if (const auto last = Face.Erase_Line(location, previous)) Held->set_position(*last);
}

void Haldi_Remove_View::Tool_Complete_Check() {
    const int k = Current_Tool;
    if (k < 1 || k > kTools || Finished[k]) return;
    const Rect held = Held->bounding_box();
    const Rect brush{held.mid_x() + kBrushDX, held.mid_y() + kBrushDY, kBrushSide, kBrushSide};
    Counter[k] += Points.Mark_Under(brush, kPointArea, Marks);
    if (Counter[k] < kPointsToFinish) return;
    Finished[k] = true;
    // Whatever the finger missed shows at once.
    Face.Clear();
    Tool_End();
    Background->run_action(seq(delay(kFinishDelay), call([this, k] { Finish_Tool(k); })));
    Marks.Clear();
}

void Haldi_Remove_View::Finish_Tool(int k) {
    Tray.Grey(k);
    if (k == kPaint) {
        Tray.White(kSoap);
        Indication_Show();
        // The haldi look goes on the canvas, to be washed off; the plain one waits beneath.
        Face.Recapture({Haldi_Characters[0], Haldi_Characters[1]});
        for (Sprite* c : Haldi_Characters) c->set_visible(false);
    } else {
        schedule_once([this] { View_Done(); }, kViewDoneDelay, "View_Done");
    }
    if (!Hand) return;
    Hand->Appriciation();
    for (Vec2 at : kPraiseAt) Hand->Particle(Design(at), 0, false);
}

void Haldi_Remove_View::OnTouchEnd(Touch* touch, Event*) {
    Store_Touch(touch);
    if (Holding) {
        Tool_End();
        Indication_Show();
    }
    Log_Position("Dummy[%d]->setPosition(Vec2(POSX*%0.2f,POSY*%0.2f));");
}

void Haldi_Remove_View::Tool_End() {
    Foam->stop_system();
    Background->stop_all_actions();
    Held->Fly_Back(Tray.Home(Current_Tool), kFlyBack);
    Tray.Return(Current_Tool, kFlyBack);
    Holding = false;
}

void Haldi_Remove_View::View_Done() { Level_Completed(); }
