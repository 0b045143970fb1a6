#include "scenes/dressup/Dressup.h"

#include "common/Scene_Sprites.h"

#include "game/globals.h"
#include "game/progress_keys.h"
#include "common/Design.h"
#include "common/Surround.h"
#include "common/Tool_Pop_In.h"
#include "engine/action/action.h"
#include "engine/core/director.h"
#include "engine/render/sprite.h"

using namespace engine;

Hand_Indication* Dress_Hand = nullptr;
Setting_Panal* setting_DRESS = nullptr;
Reward_Popup* Rwd_Popup_GDV = nullptr;

namespace {

// The categories, 1 to 3. The item sprites and the praise bursts get the lift added to y;
// the buttons do not.
struct Groom_Category {
    const char* button;
    Vec2 button_at;
    const char* use_prefix;
    const char* thumb_prefix;
    Vec2 item_at;
    int item_z;
    Vec2 praise;
};
constexpr std::array<Groom_Category, Dressup::kCategories> kWardrobe{{
    {"DV_Dress.png", {100, 613.33f}, "DV_Dress_Use_", "DV_Dress_Thumb_", {374.78f, 327}, 0, {376.83f, 531.19f}},
    {"DV_Safa.png", {100, 462.87f}, "DV_Sofa_Use_", "DV_Sofa_Thumb_", {384, 964.89f}, 1, {370.69f, 910.39f}},
    {"DV_Carpet.png", {100, 311.65f}, "DV_Carpet_Use_", "DV_Carpet_Thumb_", {347.14f, 0}, 0, {370, 29.94f}},
}};
// Created back to front: the carpet and the dress under the groom, the safa over him.
constexpr std::array<int, Dressup::kCategories> kCreationOrder{Dressup::kCarpet, Dressup::kSafa, Dressup::kDress};

constexpr Vec2 kGroom{358.4f, 845.91f};

// The category buttons pop in one after another.
constexpr Tool_Pop_In kButtonsPopIn{.first_delay = 1.0f, .step = 0.25f, .grow = 0.3f};

// The item panel waits off the right edge and stays in once it came.
constexpr Vec2 kPanelClosed{250, 0};
constexpr Vec2 kPanelOpen{0, 0};
constexpr Vec2 kPanelBack{680, 512};
constexpr Size kStripView{170, 733};
constexpr Vec2 kStripAt{578.56f, 141.24f};
constexpr Vec2 kFirstItem{100, 90};  // the list grows upwards from here
constexpr float kItemGap = 20;       // added to item button 1's width
constexpr float kStripInnerWidth = 165;
constexpr float kStripInnerHeight = 11.5f;  // item button 1's heights
constexpr float kStripGlide = 2.0f;

Vec2 Design(Vec2 p) { return {POSX * p.x, POSY * p.y}; }


}  // namespace

Scene* Dressup::createScene() { return Make_Scene<Dressup>(); }

Scene_Globals Dressup::Globals() { return {&Dress_Hand, 5, &setting_DRESS, 10, &Rwd_Popup_GDV, 500}; }

void Dressup::Set_Defaults() {
    Log_Count = 1;
    Choices = {};
}

Vec2 Dressup::Praise_At(int category) const {
    const Vec2 p = kWardrobe[category - 1].praise;
    return {p.x * POSX, p.y * POSY + float(kLift)};
}

void Dressup::Build_Content() {
    const Vec2 lift{0, float(kLift)};
    Background = Sprite::create("DV_Bg.jpg");
    Add_Surround(this, "DV_Surround.jpg");
    Background->set_position(Window_Centre());
    add_child(Background, 0);
    Groom = Sprite::create("DV_Character.png");
    Groom->set_position(Design(kGroom) + lift);
    add_child(Groom, 1);

    for (int c : kCreationOrder) {
        Item_Sprite[c] = Sprite::create(Format("%s0.png", kWardrobe[c - 1].use_prefix));
        Item_Sprite[c]->set_position(Window_Centre());
        add_child(Item_Sprite[c], 0);
    }
    // Raised after the groom was added, so it draws over him.
    Item_Sprite[kSafa]->set_local_z(kWardrobe[kSafa - 1].item_z);
    for (int c = 1; c <= kCategories; ++c) Item_Sprite[c]->set_position(Design(kWardrobe[c - 1].item_at) + lift);

    std::array<Node*, kCategories> pop{};
    for (int c = 1; c <= kCategories; ++c) {
        Category_Button[c] = Sprite::create(kWardrobe[c - 1].button);
        add_child(Category_Button[c], 2);
        pop[c - 1] = Category_Button[c];
    }
    kButtonsPopIn.Run(pop);
    for (int c = 1; c <= kCategories; ++c) Category_Button[c]->set_position(Design(kWardrobe[c - 1].button_at));

    std::vector<Wardrobe_Category> wardrobe;
    for (int c = 1; c <= kCategories; ++c) {
        const Groom_Category& g = kWardrobe[c - 1];
        wardrobe.push_back({g.thumb_prefix, g.use_prefix, Item_Sprite[c], &Choices[c], {Praise_At(c)},
                            &progress::dressup_open_key, c});
    }
    Side.Create(this,
                {.direction = ScrollDirection::vertical,
                 .closed_at = kPanelClosed,
                 .open_at = kPanelOpen,
                 .z = 3,
                 .back_image = "DV_Panel.png",
                 .back_at = Design(kPanelBack),
                 .strip_view = kStripView,
                 .strip_at = Design(kStripAt),
                 .first_prefix = "DV_Carpet_Thumb_",
                 .lock_marks = true,
                 .glide = kStripGlide,
                 .first_open_from_end = false,
                 .counts = Wardrobe_Counts::put_on,
                 .load_out_of_sight = true,
                 .loaded_mark = Background},
                std::move(wardrobe), {.view_done = [this] { View_Done(); }});
    Side_Panel_Create();
}

void Dressup::Side_Panel_Create() {
    // Spaced by the first button's width, upwards.
    const Size first = Side.Items[1]->content_size();
    Side.Lay_Out({kFirstItem.x * POSX, kFirstItem.y * POSY}, {0, first.width + kItemGap},
                 {kStripInnerWidth, kStripInnerHeight * first.height});
}

void Dressup::Panel_Entry_Exit() { Side.Panel_Entry_Exit(Side.Category()); }

void Dressup::Side_Panel_Event(Button* sender, TouchEventType type) { Side.Side_Panel_Event(sender, type); }

bool Dressup::OnTouchBegan(Touch* touch, Event*) {
    Store_Touch(touch);
    // The popup over the scene takes the touch; and a swap now would throw away the item whose
    // popup is about to open.
    if (Open_Reward || Side.Offering()) return true;
    Side.Tap_Category({Category_Button.begin() + 1, Category_Button.end()}, Touch_Point);
    return true;
}

void Dressup::OnTouchEnd(Touch* touch, Event*) {
    Store_Touch(touch);
    Log_Position("Tool[%d]->setPosition(POSX*%0.2f,POSY*%0.2f);");
}

void Dressup::update(float) { Side.Poll_Unlock(); }

void Dressup::View_Done() {
    if (Side.All_Used()) Level_Completed();
}
