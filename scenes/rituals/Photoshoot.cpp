/*
 * Builds the photo scene and runs it from taps alone, testing a touch against the changer first
 * and the camera second. Backdrop_Counter holds the number of the next backdrop, not of the one on
 * screen. The camera leads through Take_Photo to Photo_Click, which draws the couple and backdrop
 * into Photo_Canvas and makes a new sprite from its texture. The camera sprite's tag records that
 * the photo exists, and OnTouchBegan reads it before testing either tool.
 */
#include "scenes/rituals/Photoshoot.h"

#include "common/Scene_Sprites.h"

#include "common/Hand_Indication.h"
#include "common/Setting_Panal.h"
#include "common/Surround.h"
#include "engine/action/action.h"
#include "engine/render/canvas.h"
#include "engine/render/sprite.h"
#include "engine/system/audio.h"

using namespace engine;

Hand_Indication* Photo_HAND = nullptr;
Setting_Panal* Photo_Setting = nullptr;

namespace {

constexpr int kShellZ = 6;  // hand layer and menu panel
constexpr int kToolZ = 4;
constexpr int kFrameZ = 1;
// The tools rest at x = 650 design units, one above the other; they come in from the right.
constexpr float kToolX = 650.0f;
constexpr float kToolY = 170.0f;
constexpr float kToolGap = 150.0f;
constexpr float kOffRight = 500.0f;
constexpr float kToolFirstIn = 1.0f;
constexpr float kToolStep = 0.25f;
constexpr float kToolSlide = 0.5f;
constexpr float kFrameDrop = 25.0f;  // the frame sits this far below the window centre

constexpr float kPressScale = 1.1f;
constexpr float kPressHalf = 0.1f;
constexpr Vec2 kChangerBursts[] = {
    {102.4f, 985.04f}, {645.12f, 997.52f}, {386.05f, 591.64f}, {54.27f, 212.63f}, {667.65f, 206.87f}};
constexpr float kSpin = 0.5f;
constexpr float kPhotoScale = 0.7f;
constexpr float kCompleteBurstDelay = 1.0f;


// Builds a new action on each call, 0.2 s long in all; while it runs, Tool_Idle_At refuses the
// tool.
ActionPtr Press() { return seq(scale_to(kPressHalf, kPressScale), scale_to(kPressHalf, 1.0f)); }

}  // namespace

Scene* Photoshoot::createScene() { return Make_Scene<Photoshoot>(); }

Scene_Globals Photoshoot::Globals() { return {&Photo_HAND, kShellZ, &Photo_Setting, kShellZ}; }

// Build_Content shows backdrop 0, so the first change has to bring number 1.
void Photoshoot::Set_Defaults() { Backdrop_Counter = 1; }

void Photoshoot::Build_Content() {
    const Vec2 centre = Window_Centre();
    Backdrop = Sprite::create("PS_Bg_0.jpg");
    Backdrop->set_position(centre);
    add_child(Backdrop);
    Surround = Add_Surround(this, "PS_Surround_0.jpg");
    Couple = Sprite::create("PS_Character.png");
    Couple->set_position(centre);
    add_child(Couple);

    for (int i = 0; i < 2; ++i) {
        Tool[i] = Sprite::create(Format("PS_Tool_%d.png", i + 1));
        // The start lies kOffRight beyond the slot and move_by takes the same distance back, so
        // the two must stay equal. The changer slides from 1.0 s to 1.5 s, the camera from 1.25 s
        // to 1.75 s.
        Tool[i]->set_position(kToolX * POSX + kOffRight, kToolY * POSY - kToolGap * float(i));
        Tool[i]->set_tag(0);
        add_child(Tool[i], kToolZ);
        Tool[i]->run_action(seq(delay(kToolFirstIn + kToolStep * float(i)),
                                call([] { audio().play_effect("Tool_Exit.mp3"); }),
                                ease_back_in(move_by(kToolSlide, {-kOffRight, 0}))));
    }

    Photo_Canvas = engine::Canvas::create_window_sized();
    Photo_Canvas->set_position(centre);
    add_child(Photo_Canvas);

    Frame = Sprite::create("PS_Frame.png");
    Frame->set_position(centre.x, centre.y - kFrameDrop);
    Frame->set_visible(false);
    Frame->set_scale(0);
    // The photo is added later without a z of its own, so the frame needs this higher one to lie
    // over it.
    add_child(Frame, kFrameZ);
}

bool Photoshoot::Photo_Taken() const { return Tool[Camera]->tag() == kTakenTag; }

// A tool counts only while it stands still, so taps during its entry or its press are dropped.
bool Photoshoot::Tool_Idle_At(int i) const {
    return Tool[i]->bounding_box().contains(Touch_Point) && Tool[i]->running_action_count() == 0;
}

bool Photoshoot::OnTouchBegan(Touch* touch, Event*) {
    Store_Touch(touch);
    if (Photo_Taken()) return true;
    if (Tool_Idle_At(Changer))
        Change_Backdrop();
    else if (Tool_Idle_At(Camera))
        Take_Photo();
    return true;
}

void Photoshoot::Change_Backdrop() {
    // Wraps after the last image: once backdrop 10 is shown the counter is 11, which becomes 0
    // here, shows backdrop 0 and leaves 1 for the next tap.
    if (Backdrop_Counter == kBackdrops) Backdrop_Counter = 0;
    Tap_Sound();
    Tool[Changer]->run_action(Press());
    Backdrop->set_texture(Format("PS_Bg_%d.jpg", Backdrop_Counter));
    Set_Surround(Surround, Format("PS_Surround_%d.jpg", Backdrop_Counter));
    ++Backdrop_Counter;
    for (Vec2 p : kChangerBursts) Hand->Particle_Star({POSX * p.x, POSY * p.y}, 0);
    Hand->Appriciation();
}

void Photoshoot::Take_Photo() {
    audio().play_effect("camera_click.mp3");
    // Set before the picture is made: from here on Photo_Taken holds, and another tap cannot build
    // a second photo.
    Tool[Camera]->set_tag(kTakenTag);
    Photo_Click();
    Tool[Camera]->run_action(Press());
    Hand->Particle(Window_Centre(), kCompleteBurstDelay, true);
    Hand->Appriciation();
    // The level's end: there is no next level to offer, so the next button stays hidden.
    Completed = true;
}

void Photoshoot::Photo_Click() {
    // Drawn unsquashed, so the canvas holds the picture in layer space; it is shown with the
    // layer's squash like everything else.
    const float sx = scale_x(), sy = scale_y();
    set_scale(1.0f);
    Photo_Canvas->begin();
    // Only these two go into the picture; the tools and the surround stay out.
    Photo_Canvas->draw_node(Backdrop);
    Photo_Canvas->draw_node(Couple);
    Photo_Canvas->end();
    set_scale(sx, sy);

    // Canvas rows run top to bottom like every texture's, so the photo needs no mirroring.
    Photo = Sprite::create(Photo_Canvas->texture());
    Photo->set_position(Window_Centre());
    Photo->set_scale(0);
    add_child(Photo);
    Photo->run_action(all(rotate_by(kSpin, 360.0f), scale_to(kSpin, kPhotoScale)));

    Frame->set_visible(true);
    Frame->run_action(all(rotate_by(kSpin, 360.0f), scale_to(kSpin, 1.0f)));
}
