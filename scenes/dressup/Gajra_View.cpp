/*
 * Runs the hair level as a thin layer over Category_Panel. Build_Content places the bride, her
 * worn layers and the thumbnails, then hands the panel a wardrobe that points into Worn and
 * Choices. Touches reach the panel as category taps, and it answers through callbacks that send
 * the thumbnails away, bring them back and check for completion. The table and the panel count
 * categories from 0, the scene's arrays from 1 with slot 0 empty, so indices shift by one where
 * they meet.
 */
#include "scenes/dressup/Gajra_View.h"

#include "common/Design.h"
#include "common/Surround.h"
#include "common/Tool_Pop_In.h"
#include "engine/action/action.h"
#include "engine/core/director.h"
#include "engine/render/sprite.h"

using namespace engine;

Hand_Indication* Gajra_Hand = nullptr;
Setting_Panal* setting_GAJRA = nullptr;

namespace {

// The categories, 1 to 3: the worn layer on the bride and the thumbnail that opens the list.
struct Hair_Category {
    const char* use_prefix;
    const char* thumb_prefix;
    Vec2 worn_at;
    // Higher draws in front: the bun at 2 covers the gajra at 1, and the jewellery at 3 lies over
    // both.
    int worn_z;
    Vec2 thumbnail_at;  // "GV_Thumb_<category>.png"
};
constexpr std::array<Hair_Category, Gajra_View::kCategories> kHair{{
    {"GV_Bun_Use_", "GV_Bun_thumb_", {410.62f, 415.09f}, 2, {180, 140}},
    {"GV_Gajra_Use_", "GV_Gajra_thumb_", {401.41f, 439.08f}, 1, {398, 140}},
    {"GV_jwellery_Use_", "GV_jwellery_thumb_", {406.53f, 435.24f}, 3, {618, 140}},
}};

constexpr Vec2 kBride{389.12f, 338.33f};
constexpr Vec2 kToolPanel{384, 0};
constexpr Vec2 kEffectPoint{435.2f, 633.86f};

constexpr Tool_Pop_In kThumbnailsPopIn{.first_delay = 1.0f, .step = 0.25f, .grow = 0.3f};
// Out of sight below the screen while the panel is up.
constexpr Vec2 kThumbnailsAway{0, -500};
constexpr float kThumbnailsMove = 0.4f;

// The side panel rises from below the screen.
constexpr Vec2 kPanelClosed{0, -500};
constexpr Vec2 kPanelOpen{0, 0};
constexpr Size kStripView{1024, 211};
constexpr Vec2 kStripAt{0, 50};
constexpr Vec2 kFirstChoice{110, 100};
// With a first button 200 points wide, the spacing comes to 76 points and the inner strip to 940.
constexpr float kChoiceSpacing = 0.38f;  // of the first button's width
constexpr float kInnerWidth = 4.7f;      // likewise
constexpr float kInnerHeight = 180;
// Scaled through Design, unlike the strip and first choice positions, which are used as plain
// points.
constexpr Vec2 kClose{701.44f, 275};
constexpr float kGlide = 1.0f;

Vec2 Design(Vec2 p) { return {POSX * p.x, POSY * p.y}; }

// Uses the position as given, so design points must go through Design before they are passed in.
Sprite* Add(Node* parent, const std::string& file, Vec2 at, int z) {
    Sprite* s = Sprite::create(file);
    s->set_position(at);
    parent->add_child(s, z);
    return s;
}

}  // namespace

Scene* Gajra_View::createScene() { return Make_Scene<Gajra_View>(); }

Scene_Globals Gajra_View::Globals() { return {&Gajra_Hand, 5, &setting_GAJRA, 10}; }

void Gajra_View::Set_Defaults() {
    Log_Count = 1;
    Choices = {};
}

Vec2 Gajra_View::Effect_Point() { return Design(kEffectPoint); }

void Gajra_View::Build_Content() {
    const Size win = director().win_size();
    const Vec2 centre{win.width / 2, win.height / 2};
    Background = Add(this, "GV_bg.jpg", centre, 0);
    Add_Surround(this, "GV_Surround.jpg");
    Bride = Add(this, "GV_Character.png", Design(kBride), 1);
    for (int c = 1; c <= kCategories; ++c) {
        const Hair_Category& h = kHair[c - 1];
        Worn[c] = Add(this, Format("%s0.png", h.use_prefix), centre, 0);
        Worn[c]->set_position(Design(h.worn_at));
        Worn[c]->set_local_z(h.worn_z);
    }
    Tool_Panel = Add(this, "MD_Panel.png", Design(kToolPanel), 4);
    // The pop-in takes a zero-based list, which also keeps the null slot 0 of Thumbnail out of it.
    std::array<Node*, kCategories> pop{};
    for (int c = 1; c <= kCategories; ++c) {
        Thumbnail_Home[c] = Design(kHair[c - 1].thumbnail_at);
        Thumbnail[c] = Add(this, Format("GV_Thumb_%d.png", c), Thumbnail_Home[c], 4);
        pop[c - 1] = Thumbnail[c];
    }
    kThumbnailsPopIn.Run(pop);

    std::vector<Wardrobe_Category> wardrobe;
    for (int c = 1; c <= kCategories; ++c)
        wardrobe.push_back({kHair[c - 1].thumb_prefix, kHair[c - 1].use_prefix, Worn[c], &Choices[c], {Effect_Point()}});
    Side.Create(this,
                {.direction = ScrollDirection::horizontal,
                 .closed_at = kPanelClosed,
                 .open_at = kPanelOpen,
                 .z = 4,
                 .strip_view = kStripView,
                 .strip_at = kStripAt,
                 .first_image = "GV_Bun_Use_1.png",
                 .close_image = "GV_Close_Btn.png",
                 .close_tag = kCloseTag,
                 .close_at = Design(kClose),
                 .glide = kGlide,
                 .counts = Wardrobe_Counts::put_on},
                std::move(wardrobe),
                {.opening = [this] { Thumbnails_Leave(); },
                 .closed = [this] { Thumbnails_Return(); },
                 .view_done = [this] { View_Done(); }});
    // Has to follow Side.Create, because the layout measures Side.Items[1].
    Side_Panel_Create();
}

void Gajra_View::Side_Panel_Create() {
    // The strip's spacing follows the first button as created (bun image 1).
    const float w = Side.Items[1]->content_size().width;
    Side.Lay_Out(kFirstChoice, {kChoiceSpacing * w, 0}, {kInnerWidth * w, kInnerHeight});
}

// The target is computed from the stored home, not from where the thumbnail is now, so a move
// begun halfway through another still ends at the right place. With POSY at 1, a thumbnail at y
// 140 goes to -360.
void Gajra_View::Thumbnails_Leave() {
    for (int c = 1; c <= kCategories; ++c)
        Thumbnail[c]->run_action(move_to(kThumbnailsMove, Thumbnail_Home[c] + kThumbnailsAway));
}

void Gajra_View::Thumbnails_Return() {
    for (int c = 1; c <= kCategories; ++c) Thumbnail[c]->run_action(move_to(kThumbnailsMove, Thumbnail_Home[c]));
}

void Gajra_View::Panel_Entry_Exit() { Side.Panel_Entry_Exit(Side.Category()); }

void Gajra_View::Side_Panel_Event(Button* sender, TouchEventType type) { Side.Side_Panel_Event(sender, type); }

bool Gajra_View::OnTouchBegan(Touch* touch, Event*) {
    Store_Touch(touch);
    // Starts past slot 0, so the first thumbnail becomes the panel's category 0. The touch is
    // stored beforehand because Touch_Point is read here.
    Side.Tap_Category({Thumbnail.begin() + 1, Thumbnail.end()}, Touch_Point);
    return true;
}

void Gajra_View::OnTouchEnd(Touch* touch, Event*) {
    Store_Touch(touch);
    Log_Position("Use_Sprite[%d]->setPosition(POSX*%0.2f,POSY*%0.2f);");
}

// Reached through the panel's view_done callback; until each category has been used it does
// nothing, and play goes on.
void Gajra_View::View_Done() {
    if (Side.All_Used()) Level_Completed();
}
