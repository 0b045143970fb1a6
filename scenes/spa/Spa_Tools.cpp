// What each tool does while it is moved over the face.
#include <algorithm>

#include "common/Hand_Indication.h"
#include "engine/action/action.h"
#include "engine/fx/animate_frames.h"
#include "engine/fx/particle_system.h"
#include "engine/render/sprite.h"
#include "engine/system/audio.h"
#include "scenes/spa/Spa_View.h"

using namespace engine;

namespace {

constexpr Vec2 kPraiseAt{381.95f, 385.34f};
constexpr float kFinishDelay = 0.3f;

constexpr Bubble_Style kBubbles{"CloseSelected.png", 3, 0.8f, "LMV_Drop.png", 0, 20.0f, 0.6f, 1.0f};

// Hit areas relative to the centre of a point marker.
constexpr Point_Area kCreamPoint{-3, -3, 15, 12};
// Smaller than the cream's area by 3 units in width, so the spray has to come slightly closer.
constexpr Point_Area kShowerPoint{-3, -3, 12, 12};

constexpr float kSoapCoolDown = 1.28f;
constexpr float kMaskCoolDown = 1.59f;
constexpr Vec2 kMaskBrushOffset{-15, 25};
constexpr std::uint8_t kRinseStep = 3;
constexpr float kFrame = 0.078f;

// The top-left corner of the held image, where a pointed tool has its tip.
Rect Tip_Area(const Rect& held) { return {held.min_x(), held.max_y() - 20, 20, 20}; }

// Stops at 0 instead of wrapping round: 2 becomes 0, not 255. Shower_Method_Move waits for exactly
// 0, which a fully opaque layer reaches after 255 / 3 = 85 calls.
std::uint8_t Rinse(std::uint8_t o) { return o > kRinseStep ? std::uint8_t(o - kRinseStep) : 0; }

}  // namespace

// Cream, steam and spray keep separate marks over the same 29 points, so covering the face with
// one tool does not count for another.
void Spa_View::Bubble_create() {
    Bubble_Style style = kBubbles;
    style.marker_scale = Config.marker_scale;
    Points.Create(this, Config.points, style);
    for (Point_Marks* m : {&Cream_Marks, &Steam_Marks, &Spray_Marks}) m->Resize(kSpaPoints);
}

void Spa_View::Smooth_Move(Vec2 location, Vec2 previous) {
    const bool soap = Current_Tool == 1;
    // The delay put on Background serves as a timer: while it runs, moves still erase but start no
    // new sound or foam.
    if (Background->running_action_count() == 0) {
        if (soap) {
            audio().play_effect("Soap_Rub.mp3");
            Background->run_action(delay(kSoapCoolDown));
            Foam->reset_system();
        } else {
            Background->run_action(delay(kMaskCoolDown));
            audio().play_effect("cream_apply.mp3");
        }
    }
    Face.Erase_Line(location, previous, soap ? Vec2{} : kMaskBrushOffset);
}

void Spa_View::Finish_Praise() {
    if (!Hand) return;
    Hand->Appriciation();
    Hand->Particle(kPraiseAt, 0, false);
}

// The brush is a 50 by 25 strip at the top left of the held image. Counter[k] grows across moves
// until all points are covered.
void Spa_View::Cream_Move() {
    const int k = Current_Tool;
    const Rect held = Held->bounding_box();
    const Rect brush{held.min_x(), held.max_y() - 25, 50, 25};
    Counter[k] += Points.Mark_Under(brush, kCreamPoint, Cream_Marks);
    if (Counter[k] < kSpaPoints) return;
    Done[k] = true;
    Face.Clear();
    Tool_End();
    // k is copied into the callback because Current_Tool may have changed when the delay ends.
    // Done[k] is already set by then.
    Background->run_action(seq(delay(kFinishDelay), call([this, k] {
                                   Tray.Grey(k);
                                   Tray.White(k + 1);
                                   Finish_Praise();
                               })));
}

// Needs two things to finish: a drop on each point and a treatment rinsed to 0. Whichever comes
// last completes the step.
void Spa_View::Shower_Method_Move() {
    const int k = Current_Tool;
    Sprite* dust = Dust[Set_Of(k) - 1];
    if (Treatment->opacity() != 0) {
        // A patch washed off in an earlier round stays clean.
        dust->set_opacity(Rinse(dust->opacity()));
        Treatment->set_opacity(Rinse(Treatment->opacity()));
    }
    const Rect held = Held->bounding_box();
    // The spray reaches out to the left of the held image: with min_x 300 and mid_y 200 it covers
    // x 230 to 330 and y 130 to 230.
    const Rect spray{held.min_x() - 70, held.mid_y() - 70, 100, 100};
    for (std::size_t i = 0; i < Points.Size(); ++i) {
        Sprite* drop = Points.Drop(i);
        if (drop->visible() || !Points.Area(i, kShowerPoint).intersects(spray)) continue;
        Points.Marker(i)->set_visible(false);
        drop->set_visible(true);
        ++Counter[k];
        // One new drop per move event, so wetting the face takes at least 29 moves.
        break;
    }
    if (Counter[k] != kSpaPoints || Treatment->opacity() != 0) return;
    Done[k] = true;
    Tool_End();
    // The rinse above stops as soon as the treatment is clear, so a patch that started more opaque
    // could still show.
    dust->set_opacity(0);
    if (k != 2) Treatment->set_opacity(0);
    Finish_Praise();
    Background->run_action(seq(delay(kFinishDelay), call([this, k] {
                                   Tray.Grey(k);
                                   Tray.White(k + 1);
                               })));
}

// Undoes the shower: it hides the drops that were shown there and counts them. There is no break,
// so one move can wipe several.
void Spa_View::Towel_Method_Move() {
    const int k = Current_Tool;
    const Rect held = Held->bounding_box();
    const Rect wipe{held.mid_x() - 35, held.mid_y() - 35, 50, 50};
    for (std::size_t i = 0; i < Points.Size(); ++i) {
        Sprite* drop = Points.Drop(i);
        if (!drop->visible() || !wipe.intersects(drop->bounding_box())) continue;
        drop->set_visible(false);
        ++Counter[k];
    }
    if (Counter[k] != kSpaPoints) return;
    Done[k] = true;
    Tool_End();
    if (Hand) Hand->HideHand();
    Points.Hide_All();
    Finish_Praise();
    Background->run_action(seq(delay(kFinishDelay), call([this, k] {
                                   Tray.Grey(k);
                                   Tray.White(k - 2);
                                   Background->set_tag(kDefaultTag);
                               })));
}

void Spa_View::Pimple_Remover() {
    const Rect tip = Tip_Area(Held->bounding_box());
    // Pimples are placed in the character's space while the held tool is in the layer's, so their
    // centres are converted before the boxes are compared.
    const Affine to_layer = Character->node_to_parent();
    for (Sprite* pimple : Pimples) {
        if (pimple->tag() != kDefaultTag) continue;
        const Vec2 p = to_layer.apply(pimple->position());
        const Size s = pimple->content_size();
        if (!Rect{p.x - s.width / 2, p.y - s.height / 2, s.width, s.height}.intersects(tip)) continue;
        // The tag marks the pimple as taken before its animation starts, so the next move neither
        // restarts it nor counts it as left.
        pimple->set_tag(0);
        audio().play_effect("Pimple_remove.mp3");
        pimple->run_action(seq(animate_frames({"SV_Pimple_Anim_1.png", "SV_Pimple_Anim_2.png", "SV_Pimple_Anim_3.png",
                                               "SV_Pimple_Anim_4.png"},
                                              kFrame),
                               hide()));
        break;
    }
    if (std::any_of(Pimples.begin(), Pimples.end(), [](Sprite* p) { return p->tag() == kDefaultTag; })) return;
    Done[10] = true;
    Tray.Grey(10);
    Tool_End();
}

void Spa_View::Eyebrow_Method() {
    // Waiting for the tweezers' short animation limits plucking to one hair per squeeze, even when
    // the tip touches several.
    if (Held->Busy()) return;
    const Rect tip = Tip_Area(Held->bounding_box());
    for (Sprite* hair : Hairs) {
        if (hair->tag() != kDefaultTag || !hair->bounding_box().intersects(tip)) continue;
        hair->set_tag(0);
        audio().play_effect("plucker_pick.mp3");
        hair->run_action(all(move_by(1.0f, {0, -1000}), rotate_by(1.0f, 360)));
        Held->run_action(animate_frames({"SV_Tool_Use_7_1.png", "SV_Tool_Use_7.png"}, kFrame));
        break;
    }
    if (std::any_of(Hairs.begin(), Hairs.end(), [](Sprite* h) { return h->tag() == kDefaultTag; })) return;
    Done[11] = true;
    Tray.Grey(11);
    Tool_End();
}

// Fills one free eye per drag, since Tool_End closes the hold; the second eye takes another drag.
// A hidden slot counts as free, and slots stay visible after falling away, so they are not filled
// twice.
void Spa_View::Place_On_Eye(std::array<Sprite*, 2>& slots, int tool) {
    const Rect held = Held->bounding_box();
    int target = -1;
    for (int s = 0; s < 2 && target < 0; ++s)
        if (!slots[s]->visible() && held.intersects(slots[s]->bounding_box())) target = s;
    if (target < 0) return;

    const bool pads = tool == 12;
    const Vec2 place = pads ? Config.pads[target] : Config.slices[target];
    Sprite* slot = slots[target];
    Held->set_visible(false);
    audio().play_effect("Tool_Exit.mp3");
    slot->set_visible(true);
    // Starts 50 units low and rises into place, so the slot ends exactly on the configured
    // position.
    slot->set_position(place - Vec2{0, 50});
    if (pads)
        slot->run_action(move_by(0.2f, {0, 50}));
    else
        slot->run_action(all(move_by(0.2f, {0, 50}), rotate_by(1.0f, 360)));
    Tool_End();

    if (!slots[0]->visible() || !slots[1]->visible()) return;
    Done[tool] = true;
    Tray.Grey(tool);
    if (pads) {
        // The one-second wait lets the 0.2-second rise finish before the pads drop. The dark
        // circles fade over the same 1.5 seconds as the fall.
        Eye_Dirt->run_action(seq(delay(1.0f), fade_out(1.5f)));
        for (Sprite* pad : slots) pad->run_action(seq(delay(1.0f), move_by(1.5f, {0, -1000})));
    } else {
        // Three seconds also outlast the one-second spin of the slice just placed, so the two
        // rotations do not add up.
        for (Sprite* s : slots) s->run_action(seq(delay(3.0f), all(move_by(1.5f, {0, -1000}), rotate_by(1.5f, 360))));
    }
}

void Spa_View::EyeMask_Method() { Place_On_Eye(Eye_Pads, 12); }
void Spa_View::Cucumber_Method() { Place_On_Eye(Cucumbers, 13); }
void Spa_View::Lemon_Method() { Place_On_Eye(Lemons, 15); }

// Shared ending for the steamer and the spray; marks must belong to the given tool, as they decide
// which points are new.
void Spa_View::Treat_With(const Rect& area, Point_Marks& marks, int tool) {
    Counter[tool] += Points.Mark_Boxes_Under(area, marks);
    if (Counter[tool] != kSpaPoints) return;
    Done[tool] = true;
    marks.Clear();
    Tool_End();
    if (Hand) Hand->HideHand();
    Finish_Praise();
    Background->run_action(seq(delay(kFinishDelay), call([this, tool] { Tray.Grey(tool); })));
}

void Spa_View::Steamer_Method() {
    const Rect held = Held->bounding_box();
    // The steam works from the middle of the held image upwards, 35 units to either side.
    Treat_With({held.mid_x() - 35, held.mid_y(), 70, 50}, Steam_Marks, 14);
}

void Spa_View::Spray_Method() { Treat_With(Held->bounding_box(), Spray_Marks, 16); }
