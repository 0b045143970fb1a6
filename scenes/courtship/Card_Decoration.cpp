/*
 * Shows a card made of four stacked sprites and changes one of them for each accepted tap on a
 * thumbnail. A touch is matched to a category, Tap_Thumb() advances that category's counter and
 * marks it done, and Change_Layer() shows the new image with an animation of its own. View_Done(),
 * scheduled by the taps, ends the level once no category is left unmarked. Categories are numbered
 * from 1 and the arrays from 0, hence the k - 1 in each index.
 */
#include "scenes/courtship/Card_Decoration.h"

#include "common/Hand_Indication.h"
#include "common/Surround.h"
#include "common/Tool_Pop_In.h"
#include "engine/action/action.h"
#include "engine/fx/progress_timer.h"
#include "engine/render/sprite.h"

using namespace engine;

Hand_Indication* CD_Hand = nullptr;
Setting_Panal* setting_CD = nullptr;

namespace {

struct Layer_Row {
    const char* prefix;
    Vec2 layer_at;
    int created_z;  // the z the layer is added with
    int z;          // the z it is given afterwards
    Vec2 thumb_at;
};
// Category k is row k - 1. The icon layer, moved last, draws over the pattern at the same z.
constexpr Layer_Row kLayers[Card_Decoration::kCategories] = {
    {"CD_Card_Color_", {489.47f, 508.16f}, 2, 1, {90, 770.69f}},
    {"CD_Card_Decoration_", {461.82f, 518}, 3, 3, {90, 598.74f}},
    {"CD_Card_Icon_", {460.8f, 236.43f}, 4, 5, {90, 417.58f}},
    {"CD_Card_Pattern_", {460.8f, 519.68f}, 5, 5, {90, 244.87f}},
};
constexpr Vec2 kDesignAt{462.85f, 518.14f};
constexpr int kCardZ = 1;  // the wipe and the design overlay lie over the colour layer

constexpr Vec2 kStarsAt[] = {
    {466.94f, 491.27f}, {258.05f, 823.65f}, {689.15f, 837.47f}, {251.9f, 171.95f}, {683.01f, 184.23f}};

constexpr int kFirstCounter = 2;  // raised before use, so a first tap shows image 3
constexpr Tool_Pop_In kThumbsPopIn{1.0f, 0.25f, 0.3f, "Button_Scale.mp3"};
constexpr float kThumbPress = 0.9f;
constexpr float kPulseHalf = 0.1f;
constexpr float kWipe = 0.5f;
constexpr float kDecorationPulse = 0.95f;
constexpr float kPatternPulse = 1.02f;
constexpr float kIconJump = 0.2f;
constexpr float kIconJumpHeight = 50;
constexpr int kIconJumps = 2;
constexpr float kDoneAfter = 1.0f;
constexpr const char* kViewDoneKey = "View_Done";

Vec2 Design(Vec2 p) { return {POSX * p.x, POSY * p.y}; }

}  // namespace

Scene* Card_Decoration::createScene() { return Make_Scene<Card_Decoration>(); }

Scene_Globals Card_Decoration::Globals() { return {&CD_Hand, 5, &setting_CD, 10}; }

// The card is built with image 1 while the counters start at 2, so the taps on one thumbnail show
// images 3 to 10, then 1, then 2 on the tenth tap.
void Card_Decoration::Set_Defaults() {
    Log_Count = 1;
    Counter.fill(kFirstCounter);
    Done.fill(false);
}

// k must be 1 to 4 and Prefix must already be filled. Image(Icon, 3) gives "CD_Card_Icon_3.png".
std::string Card_Decoration::Image(int k, int n) const { return Format("%s%d.png", Prefix[k - 1].c_str(), n); }

void Card_Decoration::Build_Content() {
    const Size win = director().win_size();
    // Comes first because Image() reads these prefixes for the layers and the wipe below.
    for (int k = 1; k <= kCategories; ++k) Prefix[k - 1] = kLayers[k - 1].prefix;

    Background = Sprite::create("CD_bg.jpg");
    Add_Surround(this, "CD_Surround.jpg");
    Background->set_position(win.width / 2, win.height / 2);
    add_child(Background, 0);

    for (int k = 1; k <= kCategories; ++k) {
        Card_Layer[k - 1] = Sprite::create(Image(k, 1));
        Card_Layer[k - 1]->set_position(win.width / 2, win.height / 2);
        add_child(Card_Layer[k - 1], kLayers[k - 1].created_z);
    }
    // This second pass settles the stacking: the colour layer drops from z 2 to 1 and the icon
    // rises from 4 to 5. It has to run before the wipe and the overlay are added, as they share z
    // 1 with the colour layer and must come after it.
    for (int k = 1; k <= kCategories; ++k) {
        Card_Layer[k - 1]->set_local_z(kLayers[k - 1].z);
        Card_Layer[k - 1]->set_position(Design(kLayers[k - 1].layer_at));
    }

    // The next colour sweeps in from the left over the current one, then becomes it.
    Colour_Wipe = ProgressTimer::create(Image(Colour, 1));
    Colour_Wipe->set_type(ProgressType::bar);
    // Growth is horizontal only and anchored at the left edge.
    Colour_Wipe->set_midpoint({0, 1});
    Colour_Wipe->set_bar_change_rate({1, 0});
    // Reads the position given in the pass above, so the wipe lies exactly over the colour layer.
    Colour_Wipe->set_position(Card_Layer[Colour - 1]->position());
    Colour_Wipe->set_percentage(0);
    add_child(Colour_Wipe, kCardZ);

    Design_Overlay = Sprite::create("CD_Design.png");
    Design_Overlay->set_position(Design(kDesignAt));
    add_child(Design_Overlay, kCardZ);

    // An array of Sprite pointers does not convert to an array of Node pointers, so the thumbnails
    // are copied into one for the pop-in.
    std::array<Node*, kCategories> thumbs{};
    for (int k = 1; k <= kCategories; ++k) {
        Thumb[k - 1] = Sprite::create(Format("CD_Thumb_%d.png", k));
        Thumb[k - 1]->set_position(Design(kLayers[k - 1].thumb_at));
        add_child(Thumb[k - 1], 0);
        thumbs[k - 1] = Thumb[k - 1];
    }
    kThumbsPopIn.Run(thumbs);
}

bool Card_Decoration::OnTouchBegan(Touch* touch, Event*) {
    const Vec2 p = Store_Touch(touch);
    int k = 0;
    // Stops at the first match, so the lowest category wins where thumbnails overlap.
    for (int i = 1; i <= kCategories && !k; ++i)
        if (Thumb[i - 1]->bounding_box().contains(p)) k = i;
    // A thumbnail still growing or pulsing ignores taps, and every thumbnail waits for the wipe.
    if (!k || Thumb[k - 1]->running_action_count() > 0 || Colour_Wipe->running_action_count() > 0) return true;
    Tap_Thumb(k);
    return true;
}

void Card_Decoration::Tap_Thumb(int k) {
    Tap_Sound();
    Done[k - 1] = true;
    int& counter = Counter[k - 1];
    // Wrapping happens before the increment: 10 becomes 0 and then 1, so images 0 and 11 are never
    // asked for.
    if (counter == kSeries) counter = 0;
    Thumb[k - 1]->run_action(seq(scale_to(kPulseHalf, kThumbPress), scale_to(kPulseHalf, 1.0f)));
    ++counter;

    Hand->Appriciation();
    for (Vec2 at : kStarsAt) Hand->Particle_Star(Design(at), 0);
    Change_Layer(k, counter);

    // Completion waits for a quiet second after the last tap.
    schedule_once([this] { View_Done(); }, kDoneAfter, kViewDoneKey);
}

// Colour keeps its old image until the wipe has covered it. The other three swap their texture at
// once, while the animation is starting.
void Card_Decoration::Change_Layer(int k, int n) {
    Sprite* layer = Card_Layer[k - 1];
    switch (k) {
        case Colour:
            Colour_Wipe->set_percentage(0);
            Colour_Wipe->set_sprite(Sprite::create(Image(Colour, n)));
            // The layer takes the new image while the full wipe hides it. Only then does the wipe
            // drop back to 0, so no flash of the old colour appears.
            Colour_Wipe->run_action(seq(progress_to(kWipe, 100.0f), call([this, layer, n] { layer->set_texture(Image(Colour, n)); }),
                                        progress_to(0, 0.0f)));
            break;
        case Decoration:
            layer->run_action(seq(scale_to(kPulseHalf, kDecorationPulse), scale_to(kPulseHalf, 1.0f)));
            layer->set_texture(Image(k, n));
            break;
        case Icon:
            // The jump's target is the layer's own position, so after two hops the icon lands
            // where it started.
            layer->run_action(ease_in(jump_to(kIconJump, layer->position(), kIconJumpHeight, kIconJumps), 1.0f));
            layer->set_texture(Image(k, n));
            break;
        case Pattern:
            layer->run_action(seq(scale_to(kPulseHalf, kPatternPulse), scale_to(kPulseHalf, 1.0f)));
            layer->set_texture(Image(k, n));
            break;
    }
}

// With one category still untouched this returns without effect, and the next accepted tap
// schedules the check again.
void Card_Decoration::View_Done() {
    for (bool d : Done)
        if (!d) return;
    Level_Completed();
}

void Card_Decoration::OnTouchEnd(Touch* touch, Event*) {
    Store_Touch(touch);
    Log_Position("Use_Sprite[%d]->setPosition(POSX*%0.2f,POSY*%0.2f);");
}
