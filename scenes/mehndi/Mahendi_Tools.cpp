// What each tool does while it is moved over the limb. Progress is counted on the points,
// never read from the canvas.
#include "engine/action/action.h"
#include "engine/fx/particle_system.h"
#include "engine/render/sprite.h"
#include "engine/system/audio.h"
#include "scenes/mehndi/Mahendi_View.h"

using namespace engine;

namespace {

constexpr Marker_Pulse kBubblePulse{1.1f, 1.2f, 0.9f, 1.0f, 0.7f, 1.0f};
constexpr Bubble_Style kBubbles{"LMV_Soap_Bubble.png", 0, 1.0f, "LMV_Drop.png", 0, 35.0f, 0.6f, 1.0f, 255,
                                &kBubblePulse};

// Hit areas relative to the centre of a point's box.
constexpr Point_Area kWashPoint{-3, -3, 12, 12};
constexpr Point_Area kCreamPoint{-3, -3, 15, 12};
constexpr Point_Area kConePoint{-7, -7, 15, 15};

constexpr float kSoapCoolDown = 1.28f;
constexpr float kStrokeCoolDown = 1.59f;
constexpr std::uint8_t kRinseStep = 3;

// Where a stroke erases and where it leaves the held tool, from each point of the stroke.
constexpr Vec2 kCreamStamp{-30, 100};
constexpr Vec2 kCreamHeld{-20, 35};
constexpr Vec2 kConeStamp{30, -25};
constexpr Vec2 kConeHeld{-20, 75};

std::uint8_t Rinse(std::uint8_t o) { return o > kRinseStep ? std::uint8_t(o - kRinseStep) : 0; }

}  // namespace

void Mahendi_View::Bubble_create() { Points.Create(this, Config.points, kBubbles); }

void Mahendi_View::Soap_Method_Move() {
    const Rect held = Held->bounding_box();
    for (std::size_t i = 0; i < Points.Size(); ++i) {
        Sprite* bubble = Points.Marker(i);
        if (bubble->visible() || !Points.Area(i, kWashPoint).intersects(held)) continue;
        if (Background->running_action_count() == 0) {
            audio().play_effect("Soap_Rub.mp3");
            Background->run_action(delay(kSoapCoolDown));
            Foam->reset_system();
        }
        bubble->set_visible(true);
        ++Counter[1];
    }
    if (Is_Done(1)) Step_Advance(1);
}

void Mahendi_View::Shower_Method_Move() {
    const int k = Current_Tool;
    if (k == 2) Dust->set_opacity(Rinse(Dust->opacity()));
    if (k == 5) Cream_Layer->set_opacity(Rinse(Cream_Layer->opacity()));
    const Rect held = Held->bounding_box();
    const Rect spray{held.min_x() - 70, held.mid_y() - 70, 100, 100};
    for (std::size_t i = 0; i < Points.Size(); ++i) {
        Sprite* drop = Points.Drop(i);
        if (drop->visible() || !Points.Area(i, kWashPoint).intersects(spray)) continue;
        Points.Marker(i)->set_visible(false);
        drop->set_visible(true);
        ++Counter[k];
    }
    if (Is_Done(k)) Step_Advance(k);
}

void Mahendi_View::Towel_Method_Move() {
    const int k = Current_Tool;
    const Rect held = Held->bounding_box();
    const Rect wipe{held.mid_x() - 35, held.mid_y() - 35, 50, 50};
    for (std::size_t i = 0; i < Points.Size(); ++i) {
        Sprite* drop = Points.Drop(i);
        if (!drop->visible() || !wipe.intersects(drop->bounding_box())) continue;
        drop->set_visible(false);
        ++Counter[k];
    }
    if (Is_Done(k)) Step_Advance(k);
}

void Mahendi_View::Smooth_Move(Vec2 location, Vec2 previous) {
    if (Background->running_action_count() == 0) {
        Background->run_action(delay(kStrokeCoolDown));
        audio().play_effect("cream_apply.mp3");
    }
    const bool cone = Current_Tool == 7;
    // The held tool ends beside the last stamp of the stroke; a stroke too short to stamp
    // leaves it where it is.
    if (const auto last = Henna.Erase_Line(location, previous, cone ? kConeStamp : kCreamStamp))
        Held->set_position(*last + (cone ? kConeHeld : kCreamHeld));
}

void Mahendi_View::Cream_Move() {
    const Rect held = Held->bounding_box();
    const Rect brush{held.min_x(), held.max_y() - 25, 50, 25};
    Counter[4] += Points.Retag_Under(brush, kCreamPoint, kDefaultTag, 0);
    if (!Is_Done(4)) return;
    // Done by the points: what the strokes missed shows as well.
    Henna.Clear();
    Tool_End();
    Step_Advance(4);
}

void Mahendi_View::Cone_Move() {
    const Rect held = Held->bounding_box();
    const Rect brush{held.mid_x() - 25, held.min_y(), 50, 50};
    Counter[7] += Points.Retag_Under(brush, kConePoint, 0, 1);
    if (!Is_Done(7)) return;
    Henna.Clear();
    Tool_End();
    Step_Advance(7);
}

void Mahendi_View::Dryer_Move() {
    const Rect held = Held->bounding_box();
    for (std::size_t i = 0; i < Points.Size(); ++i) {
        Sprite* bubble = Points.Marker(i);
        if (bubble->tag() != 1 || !Points.Area(i, Config.dryer_square).intersects(held)) continue;
        bubble->set_tag(2);
        Points.Drop(i)->set_visible(false);
        ++Counter[9];
    }
    if (Is_Done(9)) Step_Advance(9);
}
