/*
 * Lets the player trace a heart by dragging through invisible dots in a fixed order. A connected
 * dot carries kConnectedTag and opacity 0, and Next_Dot_At() reads both to decide which dot may
 * come next. A touch must begin on that dot to start a drag, moves do the connecting, and a
 * release keeps the progress and hints at the next dot. Connecting the last dot schedules the
 * return to the scene below.
 */
#include "scenes/courtship/Dot_connect.h"

#include <cstdint>

#include "common/Hand_Indication.h"
#include "common/Pushed_Scene.h"
#include "common/Setting_Panal.h"
#include "common/Surround.h"
#include "engine/action/action.h"
#include "engine/render/sprite.h"
#include "engine/system/random.h"

using namespace engine;

Hand_Indication* DC_Hand = nullptr;
Setting_Panal* setting_DC = nullptr;

namespace {

constexpr Vec2 kHeartGuideAt{397.75f, 637.63f};
constexpr std::uint8_t kHeartGuideOpacity = 50;
constexpr Vec2 kStarAt[Dot_connect::kDecorativeStars] = {
    {383.53f, 808.3f}, {169.24f, 861.39f}, {141.75f, 642.84f}, {388.74f, 397.27f}, {634.31f, 637.16f}, {602.07f, 867.56f},
};
constexpr int kStarTurnMin = 3, kStarTurnMax = 7;  // whole seconds per turn

// Tracing order: from the dip at the top, anticlockwise over the left lobe, down to the
// point (dot 19), up the right side and over the right lobe back to the start.
constexpr Vec2 kDotAt[Dot_connect::kDots] = {
    {100000000.0f, 100000000.0f},  // the sentinel, parked far away
    {393.48f, 825.84f}, {361.72f, 855.7f},   {324.74f, 879.41f}, {282.55f, 888.89f}, {234.67f, 880.36f},
    {194.37f, 868.03f}, {154.07f, 840.53f},  {133.21f, 803.56f}, {125.15f, 761.36f}, {124.68f, 709.69f},
    {135.58f, 662.76f}, {155.5f, 617.72f},   {185.84f, 580.74f}, {218.55f, 556.56f}, {258.84f, 535.7f},
    {301.98f, 510.1f},  {337.07f, 483.56f},  {368.35f, 443.26f}, {392.06f, 405.33f}, {420.98f, 441.84f},
    {452.27f, 483.56f}, {486.87f, 507.73f},  {530.01f, 534.28f}, {570.31f, 558.46f}, {606.34f, 583.59f},
    {631.94f, 610.61f}, {649.01f, 656.59f},  {662.28f, 705.42f}, {666.55f, 756.15f}, {647.11f, 803.56f},
    {629.1f, 843.85f},  {594.96f, 873.24f},  {549.92f, 886.99f}, {508.21f, 894.58f}, {461.75f, 884.15f},
    {425.72f, 867.08f}, {392.06f, 823.94f},
};
constexpr float kDotScale = 1.7f;
constexpr float kDotStarScale = 0.5f;
constexpr Vec2 kFirstHintOffset{20.0f, -30.0f};
constexpr float kHintDrop = 15.0f;
constexpr int kHintAngle = -45;
constexpr float kHintScale = 0.7f;
constexpr Vec2 kDoneBurstAt{382.98f, 673.97f};
constexpr float kPopDelay = 1.0f;

}  // namespace

Scene* Dot_connect::createScene() { return Make_Scene<Dot_connect>(); }

Scene_Globals Dot_connect::Globals() { return {&DC_Hand, 5, &setting_DC, 10}; }

void Dot_connect::Set_Defaults() { Log_Count = 36; }

void Dot_connect::Build_Content() {
    const Size win = director().win_size();
    Background = Sprite::create("Dot_Bg.png");
    Add_Surround(this, "Dot_Surround.jpg");
    Background->set_position(win.width / 2, win.height / 2);
    add_child(Background);

    Heart_Guide = Sprite::create("Dot_Heart.png");
    Heart_Guide->set_position(POSX * kHeartGuideAt.x, POSY * kHeartGuideAt.y);
    Heart_Guide->set_opacity(kHeartGuideOpacity);
    add_child(Heart_Guide);

    for (int i = 0; i < kDecorativeStars; ++i) {
        Star[i] = Sprite::create("Dot_Star.png");
        Star[i]->set_position(POSX * kStarAt[i].x, POSY * kStarAt[i].y);
        const float turn = float(engine::random().int_between(kStarTurnMin, kStarTurnMax));
        // The cast gives 4294967295 turns of at least three seconds each, so in practice the stars
        // spin for as long as the scene lives.
        Star[i]->run_action(repeat(rotate_by(turn, 360.0f), static_cast<std::uint32_t>(-1)));
        add_child(Star[i]);
    }

    for (int j = 0; j < kDots; ++j) {
        // The dots are only touch areas; the heart guide shows where they are.
        Dot[j] = Sprite::create("CloseSelected.png");
        Dot[j]->set_scale(kDotScale);
        // Hiding affects only the drawing; the bounding box is still there for the touch tests.
        Dot[j]->set_visible(false);
        add_child(Dot[j]);
        Dot_Star[j] = Sprite::create("Dot_Star.png");
        Dot_Star[j]->set_scale(kDotStarScale);
        Dot_Star[j]->set_visible(false);
        add_child(Dot_Star[j]);
    }
    // Dot 0 counts as connected from the start, so dot 1 passes the check on its predecessor
    // without a special case.
    Dot[0]->set_opacity(0);
    Dot[0]->set_tag(kConnectedTag);
    Dot[0]->set_position(kDotAt[0]);
    for (int j = 1; j < kDots; ++j) Dot[j]->set_position(POSX * kDotAt[j].x, POSY * kDotAt[j].y);
    // Has to follow the loop that places the dots, because each star copies its dot's position.
    for (int j = 0; j < kDots; ++j) Dot_Star[j]->set_position(Dot[j]->position());

    const Vec2 first = Dot[1]->position();
    Hand->TapEffect(first + kFirstHintOffset, 0, kHintScale, -1, kHintAngle);
}

bool Dot_connect::Is_Connected(const Node* dot) { return dot->opacity() == 0 && dot->tag() == kConnectedTag; }

// Finds the lowest unconnected dot, wherever the finger is. 0 means none is left, which is
// unambiguous because dot 0 is never a target.
int Dot_connect::Next_Dot() const {
    for (int k = 1; k < kDots; ++k)
        if (Dot[k]->tag() == kDefaultTag) return k;
    return 0;
}

// Accepts a dot only if the finger is on it, its predecessor is connected and it is not. With dots
// 1 to 4 connected, touching dot 5 returns 5, while touching dot 7 alone returns 0.
int Dot_connect::Next_Dot_At(Vec2 p) const {
    for (int k = 1; k < kDots; ++k)
        if (Dot[k]->bounding_box().contains(p) && Dot[k - 1]->opacity() == 0 && Dot[k]->tag() == kDefaultTag) return k;
    return 0;
}

bool Dot_connect::OnTouchBegan(Touch* touch, Event*) {
    const Vec2 p = Store_Touch(touch);
    // Only arms the drag. The dot under the finger is connected by the first move, so a tap
    // without movement connects nothing.
    if (Next_Dot_At(p)) {
        Tap_Sound();
        Hand->HideHand();
        Dragging = true;
    }
    return true;
}

void Dot_connect::OnTouchMove(Touch* touch, Event*) {
    const Vec2 p = Store_Touch(touch);
    if (!Dragging) return;
    // At most one dot is connected per move. If a fast finger jumps over a dot, the later ones
    // stay refused until it goes back to the one it missed.
    if (const int k = Next_Dot_At(p)) Connect(k);
}

void Dot_connect::Connect(int k) {
    Dot[k]->set_tag(kConnectedTag);
    // Zero opacity is what unlocks dot k + 1 in Next_Dot_At().
    Dot[k]->set_opacity(0);
    Dot_Star[k]->set_visible(true);
    // Dots connect strictly in order, so reaching the last one means the earlier ones are done. A
    // connected dot is not accepted again, so the burst and the pop are started once.
    if (k != kLastDot) return;
    Hand->Particle({POSX * kDoneBurstAt.x, POSY * kDoneBurstAt.y}, 0, false);
    Hand->Appriciation();
    schedule_once([this] { Pop_scene(); }, kPopDelay, "Pop_scene");
}

void Dot_connect::OnTouchEnd(Touch* touch, Event*) {
    Store_Touch(touch);
    if (Dragging) {
        // Once the heart is complete Next_Dot() gives 0 and no hint appears during the wait for
        // the pop.
        if (const int k = Next_Dot()) {
            const Vec2 at = Dot[k]->position();
            Hand->TapEffect({at.x, at.y - kHintDrop}, 0, kHintScale, -1, kHintAngle);
        }
        Dragging = false;
    }
    Log_Position("Dummy[%d]->setPosition(Vec2(POSX*%0.2f, POSY*%0.2f));");
}

void Dot_connect::Pop_scene() { Pushed_Scene::Pop_Once(Popped); }
