/*
 * Builds a picture in five taps on a tool that rises from the bottom edge. Tool_Entry_Exit moves
 * the tool and raises Step; a tap in OnTouchBegan then queues the press, Bring_Picture, the praise
 * and the next Tool_Entry_Exit as one sequence on the tool. That running sequence is also the lock
 * that refuses further taps. Once the fifth picture is in, the tool drops and the scene pops.
 */
#include "scenes/rituals/Hastmelap_View.h"

#include <cstdint>

#include "common/Hand_Indication.h"
#include "common/Pushed_Scene.h"
#include "common/Setting_Panal.h"
#include "common/Surround.h"
#include "engine/action/action.h"
#include "engine/render/sprite.h"
#include "engine/system/audio.h"

using namespace engine;

Hand_Indication* Melap_Hand = nullptr;
Setting_Panal* setting_Melap = nullptr;

namespace {

// Window coordinates: offsets from the centre.
constexpr float kToolStartDrop = 340.0f;  // the tool starts this far below the bottom edge
// The tool starts at y = -340 and rises by 500, so it rests at 160, just below the hint at 185.
constexpr float kToolTravel = 500.0f;
constexpr float kToolMove = 0.7f;
constexpr float kFirstEntryDelay = 1.0f;
constexpr float kEntryWait = 0.3f;
constexpr float kHintY = 185.0f;
constexpr float kHintDelay = 1.1f;
constexpr float kHintScale = 0.6f;
constexpr int kHintAngle = 180;
constexpr float kPress = 0.1f;
constexpr float kBurstDelay = 0.5f;
constexpr float kPraiseWait = 0.5f;
constexpr float kNextWait = 0.5f;
constexpr float kPopWait = 1.5f;
constexpr float kArrive = 0.3f;

// Where each picture starts, relative to the centre; picture 4 grows in place instead.
struct Arrival {
    Vec2 from;
    bool grows;
};
constexpr Arrival kArrival[Hastmelap_View::kPictures] = {
    {{1000.0f, 0.0f}, false},
    {{0.0f, 1500.0f}, false},
    {{-1000.0f, 0.0f}, false},
    {{0.0f, 0.0f}, true},
    {{0.0f, 1500.0f}, false},
};

Vec2 Centre() {
    const Size win = director().win_size();
    return {win.width / 2, win.height / 2};
}

// Keeps the pointer and not a copy of the text, so the name must outlive the action; the string
// literals passed here do.
ActionPtr Play(const char* file) {
    return call([file] { audio().play_effect(file); });
}

}  // namespace

Scene* Hastmelap_View::createScene() { return Make_Scene<Hastmelap_View>(); }

Scene_Globals Hastmelap_View::Globals() { return {&Melap_Hand, 5, &setting_Melap, 10}; }

void Hastmelap_View::Set_Defaults() { Step = 0; }

void Hastmelap_View::Build_Content() {
    const Vec2 centre = Centre();
    Background = Sprite::create("HV_Bg.png");
    Add_Surround(this, "HV_Surround.jpg");
    Background->set_position(centre);
    add_child(Background);
    Frame_Overlay = Sprite::create("SP_Bg.png");
    Frame_Overlay->set_position(centre);
    add_child(Frame_Overlay);
    // The pictures are added in order, so later ones lie over earlier ones, and the tool, added
    // last, lies over them all.
    for (int k = 1; k <= kPictures; ++k) {
        Sprite* p = Sprite::create(Format("HV_Item_%d.png", k));
        p->set_position(centre + kArrival[k - 1].from);
        if (kArrival[k - 1].grows) p->set_scale(0);
        add_child(p);
        Picture[k - 1] = p;
    }
    Tool = Sprite::create("HV_Tool_1.png");
    Tool->set_position(centre.x, -kToolStartDrop);
    add_child(Tool);
    schedule_once([this] { Tool_Entry_Exit(); }, kFirstEntryDelay, "Tool_Entry_Exit");
}

// Here s is the number of entries before this call: 0 is the first rise, 1 to 4 swap the tool, and
// 5 sends it away. Step goes up before the sequence starts, so the callback below reads the new
// number: after the first picture s is 1, Step is 2 and HV_Tool_2.png is loaded.
void Hastmelap_View::Tool_Entry_Exit() {
    const int s = Step;
    Step = s + 1;
    const Vec2 up{0, kToolTravel}, down{0, -kToolTravel};
    if (s == 0) {
        Hand->TapEffect({Centre().x, kHintY}, kHintDelay, kHintScale, -1, kHintAngle);
        Tool->run_action(seq(delay(kEntryWait), Play("Tool_Exit.mp3"), ease_back_out(move_by(kToolMove, up))));
    } else if (s < kPictures) {
        // The picture changes between the two moves, while the tool is below the edge.
        Tool->run_action(seq(Play("Tool_Exit.mp3"), ease_back_out(move_by(kToolMove, down)), call([this] {
                                 Tool->set_texture(Format("HV_Tool_%d.png", Step));
                                 audio().play_effect("Tool_Exit.mp3");
                             }),
                             ease_back_out(move_by(kToolMove, up))));
    } else if (s == kPictures) {
        Tool->run_action(seq(delay(kEntryWait), Play("Tool_Exit.mp3"), ease_back_out(move_by(kToolMove, down)),
                             delay(kPopWait), call([this] { Pushed_Scene::Pop_Once(Popped); })));
    }
}

bool Hastmelap_View::OnTouchBegan(Touch* touch, Event*) {
    const Vec2 p = Store_Touch(touch);
    // A tool that moves, or whose tap still plays out, takes no tap: exactly five are needed.
    if (!Tool->bounding_box().contains(p) || Tool->running_action_count() > 0) return true;
    // Step is 0 until the first entry and 6 once the tool is leaving; neither has a picture.
    if (Step < 1 || Step > kPictures) return true;
    Tap_Sound();
    Hand->HideHand();
    // From tap to next entry takes 0.2 + 0.5 + 0.5 = 1.2 seconds. Step does not change in that
    // time, so the callback brings the picture that belongs to this tap.
    Tool->run_action(seq(scale_to(kPress, 0.9f), scale_to(kPress, 1.0f), call([this] { Bring_Picture(Step); }),
                         delay(kPraiseWait), call([this] { Hand->Appriciation(); }), delay(kNextWait),
                         call([this] { Tool_Entry_Exit(); })));
    return true;
}

void Hastmelap_View::Bring_Picture(int k) {
    Hand->Particle(Centre(), kBurstDelay, false);
    Sprite* p = Picture[k - 1];
    if (kArrival[k - 1].grows) {
        audio().play_effect("Button_Scale.mp3");
        p->run_action(ease_back_out(scale_to(kArrive, 1.0f)));
    } else {
        audio().play_effect("Tool_Exit.mp3");
        p->run_action(ease_in(move_to(kArrive, Centre()), 1.0f));
    }
}

void Hastmelap_View::OnTouchEnd(Touch* touch, Event*) {
    Store_Touch(touch);
    Log_Point();
}
