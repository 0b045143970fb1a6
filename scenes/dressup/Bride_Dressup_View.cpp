/*
 * Builds the bride as one sprite for each entry of Even_Odd_Maintain and lets the player change
 * seven of the twelve through a Category_Panel. Build_Content first draws the current choices,
 * then hands the panel each category's sprite, a pointer to its entry and its praise points, in
 * tag order. A category button's tap goes through Main_Panel_Event to the panel, and item taps are
 * passed on to it as well. The panel gets View_Done as its callback, which ends the level once all
 * categories have been used.
 */
#include "scenes/dressup/Bride_Dressup_View.h"

#include "common/Design.h"
#include "common/Surround.h"
#include "engine/action/action.h"
#include "engine/core/director.h"
#include "engine/render/sprite.h"

using namespace engine;
using namespace bride_look;

Hand_Indication* Dressup_Hand = nullptr;
Setting_Panal* setting_Dressup = nullptr;

namespace {

// The category buttons by tag, the entry each chooses and where its praise bursts.
struct Bride_Category {
    const char* button;
    int entry;
    Vec2 praise;
    bool offset;       // the scene's vertical offset is added to the burst's y
    bool second;       // earrings: a burst at the other ear too, without the offset
    Vec2 praise_2;
};
// A row's index is the button's tag and also the category number given to the panel, so reordering
// rows changes both. Tag 2, for example, is the earrings, which are entry 5.
constexpr std::array<Bride_Category, Bride_Dressup_View::kCategories> kList{{
    {"DV_DRESS_THUMB.png", kDress, {382.98f, 387.26f}, false, false, {}},
    {"DV_HAIR_THUMB.png", kHair, {378.88f, 926.51f}, true, false, {}},
    {"DV_EARRING_THUMB.png", kEarring, {316.42f, 783.54f}, true, true, {463.87f, 782.58f}},
    {"DV_BINDI_THUMB.png", kBindi, {391.17f, 832.48f}, true, false, {}},
    {"DV_NOSERING_THUMB.png", kNosering, {403.46f, 782.58f}, true, false, {}},
    {"DV_NACKLASH_THUMB.png", kNecklace, {389.12f, 695.27f}, true, false, {}},
    {"DV_TIKO_THUMB.png", kJewellery, {386.05f, 862.22f}, true, false, {}},
}};

// Every entry of the bride's look, shown small on her head; the dress and the necklace at
// full size. Entries 2, 3, 4, 6 and 9 are only shown here.
struct Bride_Item {
    const char* use_prefix;
    const char* thumb_prefix;
    Vec2 at;
    float scale;
    int z;
};
// Indexed by entry, so the rows must follow the constants in bride_look: row 5 is kEarring and row
// 10 is kNecklace. The eyeballs at z 0 lie between the white part at -1 and the face at 1.
constexpr std::array<Bride_Item, kEntries> kItems{{
    {"DV_BRIDE_DRESS_USE_", "DV_BRIDE_DRESS_THUMB_", {385.02f, 408.37f}, 1, 0},
    {"MV_HAIR_SIDE_USE_", "MV_HAIR_SIDE_THUMB_", {390.14f, 818.09f}, 0.35f, 3},
    {"MV_EYELASH_SIDE_USE_", "MV_EYELASH_SIDE_THUMB_", {390.14f, 807.53f}, 0.35f, 2},
    {"MV_EYEBALL_SIDE_USE_", "MV_EYEBALL_SIDE_THUMB_", {392.19f, 805.61f}, 0.35f, 0},
    {"MV_EYESHADOW_SIDE_USE_", "MV_EYESHADOW_SIDE_THUMB_", {391.17f, 811.37f}, 0.35f, 1},
    {"MV_EARRING_SIDE_USE_", "MV_EARRING_SIDE_THUMB_", {390.14f, 766.27f}, 0.35f, 3},
    {"MV_BLUSH_SIDE_USE_", "MV_BLUSH_SIDE_THUMB_", {388.1f, 764.35f}, 0.35f, 1},
    {"MV_BINDI_SIDE_USE_", "MV_BINDI_SIDE_THUMB_", {390.14f, 829.6f}, 0.35f, 1},
    {"MV_NOSERING_SIDE_USE_", "MV_NOSERING_SIDE_THUMB_", {425.98f, 779.71f}, 0.35f, 3},
    {"MV_LIPSTICK_SIDE_USE_", "MV_LIPSTICK_SIDE_THUMB_", {390.14f, 752.04f}, 0.35f, 1},
    // Its own full-size images, chosen from the make-up level's necklace thumbnails.
    {"DV_NACKLASH_SIDE_USE_", "MV_NACKLASH_SIDE_THUMB_", {390.14f, 691.43f}, 1, 0},
    {"MV_JWELLERY_SIDE_USE_", "MV_JWELLERY_SIDE_THUMB_", {393.22f, 869.9f}, 0.35f, 3},
}};
// The same scale as the head items in kItems; the face and the white part must share it or the
// make-up no longer fits them.
constexpr float kSmall = 0.35f;

constexpr Vec2 kCarpet{397.31f, 107.64f};
constexpr Vec2 kWhitePart{387.07f, 780.67f};
constexpr Vec2 kFace{390.14f, 781.63f};

// The category list down the left edge, growing downwards from above 770.
constexpr Size kListView{170, 1024};
constexpr float kListX = 100;
constexpr float kListTop = 770;
constexpr float kListGap = 15;
constexpr float kListInnerWidth = 165;
constexpr float kListDelay = 1.0f;
constexpr float kListGlide = 1.0f;

// The item panel waits off the right edge and stays in once it came.
constexpr Vec2 kPanelClosed{500, 0};
constexpr Vec2 kPanelOpen{0, 0};
constexpr Vec2 kPanelBack{663.55f, 545};
constexpr Size kStripView{172, 656};
constexpr Vec2 kStripAt{590.61f, 219.35f};
constexpr float kItemX = 100;
constexpr float kItemTop = 1650;
constexpr float kItemGap = 50;  // added to the height of category button 0
constexpr float kStripInnerWidth = 180;
constexpr float kStripInnerHeight = 11.8f;  // item button 1's heights
constexpr float kStripGlide = 2.0f;
constexpr float kItemZoom = 0.1f;  // the buttons' own press zoom

Vec2 Design(Vec2 p) { return {POSX * p.x, POSY * p.y}; }

// Takes the position as given, so callers scale design coordinates with Design first.
Sprite* Add(Node* parent, const char* file, Vec2 at, int z) {
    Sprite* s = Sprite::create(file);
    s->set_position(at);
    parent->add_child(s, z);
    return s;
}

}  // namespace

Scene* Bride_Dressup_View::createScene() { return Make_Scene<Bride_Dressup_View>(); }

Scene_Globals Bride_Dressup_View::Globals() { return {&Dressup_Hand, 5, &setting_Dressup, 10}; }

// A tag outside 0 to 6 falls back to the dress, so the result is a valid index into
// Even_Odd_Maintain.
int Bride_Dressup_View::Entry_Of(int tag) { return tag >= 0 && tag < kCategories ? kList[tag].entry : kDress; }

void Bride_Dressup_View::Set_Defaults() {
    Log_Count = 1;
    Vertical_Offset = -7;
}

Vec2 Bride_Dressup_View::Praise_At(int tag, int which) const {
    const Bride_Category& c = kList[tag];
    if (which == 1) return Design(c.praise_2);
    return {c.praise.x * POSX, c.praise.y * POSY + (c.offset ? float(Vertical_Offset) : 0.0f)};
}

void Bride_Dressup_View::Build_Content() {
    const Size win = director().win_size();
    // Shifts the white part and the face, and through Praise_At most of the bursts; the entry
    // sprites use their table positions unchanged.
    const Vec2 lift{0, float(Vertical_Offset)};
    Background = Add(this, "DV_BRIDE_Bg.jpg", {win.width / 2, win.height / 2}, -1);
    Add_Surround(this, "DV_BRIDE_Surround.jpg");
    Carpet = Add(this, "DV_BRIDE_Carpet.png", Design(kCarpet), -1);
    White_Part = Add(this, "MV_White_Part.png", Design(kWhitePart) + lift, -1);
    White_Part->set_scale(kSmall);
    Face = Add(this, "MV_Face.png", Design(kFace) + lift, 1);
    Face->set_scale(kSmall);

    for (int e = 0; e < kEntries; ++e) {
        const Bride_Item& item = kItems[e];
        Item_Sprite[e] = Sprite::create();
        add_child(Item_Sprite[e], 1);
        Item_Sprite[e]->set_scale(item.scale);
        // Replaces the z of 1 given to add_child, so the table alone settles the layering.
        Item_Sprite[e]->set_local_z(item.z);
        Item_Sprite[e]->set_position(Design(item.at));
        // The stored choice becomes the number in the image name. A value outside 0 to 10 shows
        // image 0 instead of asking for a file with that number; the stored value itself is left
        // alone.
        const int choice = Even_Odd_Maintain[e];
        Item_Sprite[e]->set_texture(Format("%s%d.png", item.use_prefix, choice >= 0 && choice <= 10 ? choice : 0));
    }

    Category_List = ScrollView::create();
    Category_List->set_direction(ScrollDirection::vertical);
    Category_List->set_view_size(kListView);
    Category_List->set_scroll_bar_enabled(false);
    Category_List->set_bounce_enabled(true);
    Category_List->set_position({0, 0});
    add_child(Category_List, 2);
    Category_List->jump_to_top();
    // Lets buttons that lie outside the 170 by 1024 view still be drawn.
    Category_List->set_clipping_enabled(false);
    for (int k = 0; k < kCategories; ++k) {
        Category_Button[k] = Button::create(kList[k].button);
        // Main_Panel_Event finds the category from this tag alone.
        Category_Button[k]->set_tag(k);
        Category_Button[k]->add_touch_event_listener(
            [this](Button* sender, TouchEventType type) { Main_Panel_Event(sender, type); });
        Category_List->add_to_container(Category_Button[k]);
    }
    const float h = Category_Button[0]->content_size().height;
    // The k - 1 puts button 1 at 770 and button 0 one step above it. With a height of 100 and a
    // scale of 1, button 0 is at 885, button 1 at 770 and button 6 at 195.
    for (int k = 0; k < kCategories; ++k)
        Category_Button[k]->set_position({kListX * POSX, kListTop * POSY - (h + kListGap) * float(k - 1)});
    Category_List->set_inner_container_size({kListInnerWidth, kCategories * h});

    std::vector<Wardrobe_Category> wardrobe;
    for (int k = 0; k < kCategories; ++k) {
        const Bride_Category& c = kList[k];
        // Worked out once, here, so changing Vertical_Offset later does not move the bursts handed
        // to the panel.
        std::vector<Vec2> praise{Praise_At(k)};
        if (c.second) praise.push_back(Praise_At(k, 1));
        // The panel gets the address of the shared entry, not a copy of the choice, which ties
        // this wardrobe to the look the make-up level uses. The item sprites must already exist at
        // this point.
        wardrobe.push_back({kItems[c.entry].thumb_prefix, kItems[c.entry].use_prefix, Item_Sprite[c.entry],
                            Entry(c.entry), std::move(praise)});
    }
    Side.Create(this,
                {.direction = ScrollDirection::vertical,
                 .closed_at = kPanelClosed,
                 .open_at = kPanelOpen,
                 .z = 4,
                 .back_image = "DV_Bride_Side_Panel.png",
                 .back_at = Design(kPanelBack),
                 .strip_view = kStripView,
                 .strip_at = Design(kStripAt),
                 .first_image = "DV_BRIDE_DRESS_THUMB_1.png",
                 .zoom = kItemZoom,
                 .glide = kStripGlide,
                 .counts = Wardrobe_Counts::every_tap},
                std::move(wardrobe), {.view_done = [this] { View_Done(); }});
    // Has to follow Side.Create and the category buttons, because it measures one button of each
    // kind.
    Side_Panel_Create();

    run_action(seq(delay(kListDelay), call([this] { Category_List->scroll_to_top(kListGlide, true); })));
}

void Bride_Dressup_View::Side_Panel_Create() {
    // Spaced by the category buttons' height, as laid out.
    const float h = Category_Button[0]->content_size().height;
    const float item_h = Side.Items[1]->content_size().height;
    // The step is negative, so the items run downwards: category buttons 100 high give a step of
    // -150. The inner height follows the item buttons instead, at 11.8 times the height of item 1.
    Side.Lay_Out({kItemX * POSX, kItemTop * POSY}, {0, -(h + kItemGap)},
                 {kStripInnerWidth, kStripInnerHeight * item_h});
}

void Bride_Dressup_View::Main_Panel_Event(Button* sender, TouchEventType type) {
    // Acts on the release only, and drops the tap without a sound while the panel is busy.
    if (type != TouchEventType::ended || Side.Busy()) return;
    const int tag = sender->tag();
    // Keeps a stray tag from reaching the panel, whose wardrobe has exactly kCategories rows.
    if (tag < 0 || tag >= kCategories) return;
    Tap_Sound();
    Side.Panel_Entry_Exit(tag);
}

// Runs the panel's slide again for the category it already has, so no button is needed.
void Bride_Dressup_View::Panel_Entry_Exit() { Side.Panel_Entry_Exit(Side.Category()); }

void Bride_Dressup_View::Side_Panel_Event(Button* sender, TouchEventType type) { Side.Side_Panel_Event(sender, type); }

void Bride_Dressup_View::OnTouchEnd(Touch* touch, Event*) {
    // Dressing does not depend on this handler: the buttons have listeners of their own, and here
    // the touch is just stored and logged.
    Store_Touch(touch);
    Log_Position("Use_Sprite[%d]->setPosition(POSX*%0.2f,POSY*%0.2f);");
}

void Bride_Dressup_View::View_Done() {
    // Until every category has been used, a call here changes nothing, so the panel may report as
    // often as it likes.
    if (Side.All_Used()) Level_Completed();
}
