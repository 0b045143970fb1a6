/*
 * Runs the make-up level: the bride is stacked from body layers and eleven item sprites, while
 * four pages of category buttons lead into one shared Category_Panel. A touch goes first to the
 * category buttons and then to the arrows, which change Page and let Tool_Entry_Exit bring in that
 * page's buttons. The panel calls back to move buttons and arrows out of its way, to refresh the
 * back hair and to check for completion. Choices live outside the scene, so building it also has
 * to show what was chosen before.
 */
#include "scenes/dressup/Makeup_View.h"

#include "common/Scene_Sprites.h"

#include "game/progress_keys.h"
#include "common/Design.h"
#include "common/Hand_Indication.h"
#include "common/Surround.h"
#include "engine/action/action.h"
#include "engine/core/director.h"
#include "engine/render/sprite.h"
#include "engine/system/audio.h"
#include "scenes/dressup/Bride_Look.h"

using namespace engine;

Hand_Indication* Makeup_Hand = nullptr;
Setting_Panal* setting_Makeup = nullptr;
Reward_Popup* Rwd_Popup_MV = nullptr;

namespace {

struct Makeup_Category {
    const char* button;
    const char* thumb_prefix;
    const char* use_prefix;
    Vec2 item_at;
    // Items at 0 (eyeballs and necklace) lie between the body at -1 and the face at 1, so the face
    // covers them where it is opaque. Items at 3 lie in front of the face.
    int item_z;
    Vec2 praise;
    bool second;  // a burst on each side of the face
    // Read only when second is true; the other rows leave it empty.
    Vec2 praise_2;
};
constexpr std::array<Makeup_Category, Makeup_View::kCategories> kMakeup{{
    {"MV_HAIR_THUMB.png", "MV_HAIR_SIDE_THUMB_", "MV_HAIR_SIDE_USE_", {397.31f, 522.55f}, 3, {435.2f, 633.86f}, false, {}},
    {"MV_EYELASH_THUMB.png", "MV_EYELASH_SIDE_THUMB_", "MV_EYELASH_SIDE_USE_", {401.41f, 491.85f}, 2,
     {277.5f, 417.01f}, true, {482.3f, 418.93f}},
    {"MV_EYEBALL_THUMB.png", "MV_EYEBALL_SIDE_THUMB_", "MV_EYEBALL_SIDE_USE_", {397.31f, 488.01f}, 0,
     {283.65f, 418.93f}, true, {491.52f, 417.01f}},
    {"MV_EYESHADOW_THUMB.png", "MV_EYESHADOW_SIDE_THUMB_", "MV_EYESHADOW_SIDE_USE_", {397.31f, 508.16f}, 1,
     {294.91f, 456.35f}, true, {496.64f, 453.47f}},
    {"MV_EARRING_THUMB.png", "MV_EARRING_SIDE_THUMB_", "MV_EARRING_SIDE_USE_", {395.26f, 370.63f}, 3,
     {176.13f, 329.69f}, true, {614.4f, 318}},
    {"MV_BLUSH_THUMB.png", "MV_BLUSH_SIDE_THUMB_", "MV_BLUSH_SIDE_USE_", {396.29f, 379.59f}, 1, {250.88f, 296.11f},
     true, {546.82f, 308.58f}},
    {"MV_BINDI_THUMB.png", "MV_BINDI_SIDE_THUMB_", "MV_BINDI_SIDE_USE_", {399.36f, 545.58f}, 1, {396.29f, 516.8f},
     false, {}},
    {"MV_NOSERING_THUMB.png", "MV_NOSERING_SIDE_THUMB_", "MV_NOSERING_SIDE_USE_", {505.86f, 417.01f}, 3,
     {431.1f, 339.29f}, false, {}},
    {"MV_LIPSTICK_THUMB.png", "MV_LIPSTICK_SIDE_THUMB_", "MV_LIPSTICK_SIDE_USE_", {395.26f, 343.12f}, 1,
     {396.29f, 270.2f}, false, {}},
    {"MV_NACKLASH_THUMB.png", "MV_NACKLASH_SIDE_THUMB_", "MV_NACKLASH_SIDE_USE_", {399.36f, 214.55f}, 0,
     {377, 165.61f}, false, {}},
    {"MV_JWELLERY_THUMB.png", "MV_JWELLERY_SIDE_THUMB_", "MV_JWELLERY_SIDE_USE_", {389.12f, 643.45f}, 3,
     {395.26f, 570.53f}, false, {}},
}};

// Category buttons by page (0 ends a page), with the arrows' opacities there.
struct Makeup_Page {
    std::array<int, 3> categories;
    std::array<Vec2, 3> at;
    // These also switch the arrows on and off, since Press_Arrow accepts a tap only at opacity
    // 255. Page 1 dims the previous arrow and page 4 the next one, which is what keeps Page within
    // 1 to 4.
    std::uint8_t next_opacity, previous_opacity;
};
constexpr std::array<Makeup_Page, Makeup_View::kPages> kPageTable{{
    {{1, 2, 3}, {{{230.4f, 79.26f}, {423.94f, 126.27f}, {588.8f, 91.73f}}}, 255, Makeup_View::kArrowOff},
    {{4, 5, 6}, {{{215.18f, 99.41f}, {415.84f, 123.39f}, {587.87f, 115.72f}}}, 255, 255},
    {{7, 8, 9}, {{{187.39f, 88.85f}, {392.19f, 108.04f}, {575.49f, 147.38f}}}, 255, 255},
    {{10, 11, 0}, {{{269.31f, 136.83f}, {504.83f, 112.84f}, {}}}, Makeup_View::kArrowOff, 255},
}};
// One delay for each slot of a page. Page 4 has two buttons, so its last one starts at 0.25 s.
constexpr std::array<float, 3> kPopInDelay{0, 0.25f, 0.5f};
constexpr float kEntryDelay = 1.0f;

constexpr Vec2 kCloth{398.34f, 409.33f};
constexpr Vec2 kWhitePart{394.24f, 400.7f};
constexpr Vec2 kBody{396.29f, 402.61f};
constexpr Vec2 kFace{395.26f, 399.74f};
constexpr Vec2 kTrayPanel{384, 0};
constexpr Vec2 kNextArrow{700, 194.97f};
constexpr Vec2 kPreviousArrow{63, 194.97f};

// The two hair styles with a back part, which hangs behind the body.
struct Back_Hair_Style {
    // Compared with the hair entry of Even_Odd_Maintain; a style not listed here shows no back
    // part.
    int style;
    const char* image;
    Vec2 at;
};
constexpr std::array<Back_Hair_Style, 2> kBackHair{{
    {3, "MV_HAIR_SIDE_USE_3_1.png", {430.08f, 701.98f}},
    {8, "MV_HAIR_SIDE_USE_8_1.png", {391.17f, 847.83f}},
}};

// The item panel rises from below the screen.
constexpr Vec2 kPanelClosed{0, -500};
constexpr Vec2 kPanelOpen{0, 0};
constexpr Size kStripView{1024, 211};
constexpr float kStripY = 18;
constexpr Vec2 kFirstItem{110, 100};
constexpr float kItemSpacing = 0.38f;  // of the first item button's width
constexpr float kInnerWidth = 4.3f;    // likewise
constexpr float kInnerHeight = 180;
constexpr Vec2 kClose{701.44f, 245};
constexpr int kCloseTag = 1000;

// Where the page buttons and arrows go while the panel is up.
constexpr Vec2 kButtonsAway{0, -500};
constexpr float kButtonsMove = 0.4f;
// Sideways, next to the right and previous to the left. With POSX at 1 the next arrow goes from x
// 700 to 850 and the previous one from 63 to -87.
constexpr float kArrowAway = 150;
constexpr float kArrowMove = 0.2f;
constexpr float kArrowPress = 0.2f;


Sprite* Add(Node* parent, const char* file, Vec2 at, int z) {
    Sprite* s = Sprite::create(file);
    s->set_position(at);
    parent->add_child(s, z);
    return s;
}

Vec2 Design(Vec2 p) { return {POSX * p.x, POSY * p.y}; }

}  // namespace

Scene* Makeup_View::createScene() { return Make_Scene<Makeup_View>(); }

Scene_Globals Makeup_View::Globals() { return {&Makeup_Hand, 5, &setting_Makeup, 10, &Rwd_Popup_MV, 500}; }

// Resets the page and the offset but not the make-up choices, which outlast the scene in
// Even_Odd_Maintain.
void Makeup_View::Set_Defaults() {
    Page = 1;
    Vertical_Offset = 85;
    Log_Count = 1;
}

// Takes categories 1 to 11; a which other than 0 selects the second burst, meaningful only for
// rows with second set. The offset is added after scaling, so it stays 85 window points on any
// screen: with POSY at 1, category 1 bursts at 633.86 + 85 = 718.86.
Vec2 Makeup_View::Praise_At(int category, int which) const {
    const Makeup_Category& c = kMakeup[category - 1];
    const Vec2 p = which == 0 ? c.praise : c.praise_2;
    return {p.x * POSX, p.y * POSY + float(Vertical_Offset)};
}

void Makeup_View::Build_Content() {
    Background = Add(this, "MV_bg.jpg", Window_Centre(), -1);
    Add_Surround(this, "MV_Surround.jpg");
    Cloth = Add(this, "MV_Cloth.png", Design(kCloth), -1);
    // Added before the white part and the body, which share its z of -1, so that they draw over
    // it. Adding it later would put the long hair in front of the bride.
    Back_Hair = Sprite::create();
    add_child(Back_Hair, -1);
    Update_Back_Hair();
    White_Part = Add(this, "MV_White_Part.png", Design(kWhitePart), -1);
    Body = Add(this, "MV_Body.png", Design(kBody), -1);
    Face = Add(this, "MV_Face.png", Design(kFace), 1);

    std::vector<Wardrobe_Category> wardrobe;
    for (int c = 1; c <= kCategories; ++c) {
        const Makeup_Category& m = kMakeup[c - 1];
        Item_Sprite[c] = Sprite::create();
        add_child(Item_Sprite[c], 1);
        Item_Sprite[c]->set_local_z(m.item_z);
        Item_Sprite[c]->set_position(Design(m.item_at));
        // The points are worked out now and stored in the wardrobe, so a later change of
        // Vertical_Offset does not move the bursts.
        std::vector<Vec2> praise{Praise_At(c)};
        if (m.second) praise.push_back(Praise_At(c, 1));
        wardrobe.push_back({m.thumb_prefix, m.use_prefix, Item_Sprite[c], bride_look::Entry(c), std::move(praise),
                            &progress::makeup_open_key, c});
    }

    Tray_Panel = Add(this, "MD_Panel.png", Design(kTrayPanel), 4);
    // Filled by category number, not by page order. The page table names each of 1 to 11 once, so
    // no entry stays empty; the 0 in the last page's third slot is skipped.
    std::array<Tray_Tool, kCategories> buttons{};
    for (const Makeup_Page& page : kPageTable)
        for (int i = 0; i < 3; ++i)
            if (int c = page.categories[i]) buttons[c - 1] = {kMakeup[c - 1].button, nullptr, Design(page.at[i])};
    Categories.Create(this, 4, buttons);
    Categories.Clear();

    // The changed callback gets a zero-based index, hence the + 1 before it is compared with
    // kHair. Hair alone needs it, being the one category with a second sprite outside the
    // wardrobe.
    Side.Create(this,
                {.direction = ScrollDirection::horizontal,
                 .closed_at = kPanelClosed,
                 .open_at = kPanelOpen,
                 .z = 4,
                 .strip_view = kStripView,
                 .strip_at = {0, kStripY * POSY},
                 .first_image = "MV_HAIR_SIDE_USE_1.png",
                 .lock_marks = true,
                 .close_image = "GV_Close_Btn.png",
                 .close_tag = kCloseTag,
                 .close_at = Design(kClose),
                 .glide = 1.0f,
                 .counts = Wardrobe_Counts::every_tap},
                std::move(wardrobe),
                {.opening = [this] { Categories_Leave(); },
                 .closed = [this] { Categories_Return(); },
                 .changed = [this](int index) { if (index + 1 == bride_look::kHair) Update_Back_Hair(); },
                 .view_done = [this] { View_Done(); }});
    Side_Panel_Create();
    // The item sprites were created without an image; this puts the choices kept from earlier onto
    // the bride before the first tap.
    for (int c = 0; c < kCategories; ++c) Side.Show_Choice(c);

    Next_Arrow = Add(this, "SV_Next_Button.png", Design(kNextArrow), 3);
    Previous_Arrow = Add(this, "SV_Next_Button.png", Design(kPreviousArrow), 3);
    Previous_Arrow->set_flip_x(true);
    Previous_Arrow->set_opacity(kArrowOff);

    // Page is read when the delay ends, not now, so a page change made in that first second is
    // kept and not thrown back to page 1.
    run_action(seq(delay(kEntryDelay), call([this] { Tool_Entry_Exit(Page); })));
}

void Makeup_View::Side_Panel_Create() {
    // The strip's spacing follows the first button as created (hair image 1), as laid out.
    const float w = Side.Items[1]->content_size().width;
    Side.Lay_Out({kFirstItem.x * POSX, kFirstItem.y * POSY}, {kItemSpacing * w, 0}, {kInnerWidth * w, kInnerHeight});
}

// Shows one page: clears the tray, puts the buttons back at their homes, sets the arrows for the
// page and pops in its buttons one after another. The arrow opacities set here decide which arrow
// Press_Arrow will accept next.
void Makeup_View::Tool_Entry_Exit(int page) {
    Categories.Clear();
    // A page change may cut short the buttons' way back from under the panel.
    for (int c = 1; c <= kCategories; ++c) Categories.Set_Home(c, Categories.Home(c));
    // A page outside 1 to 4 leaves the tray cleared and the arrows as they were.
    if (page < 1 || page > kPages) return;
    const Makeup_Page& p = kPageTable[page - 1];
    Next_Arrow->set_opacity(p.next_opacity);
    Previous_Arrow->set_opacity(p.previous_opacity);
    for (int i = 0; i < 3; ++i)
        if (int c = p.categories[i]) Categories.Pop_In(c, kPopInDelay[i]);
}

// Moves the buttons of all four pages, not just the visible one, so Categories_Return can treat
// them alike. Targets come from the homes, so an interrupted move does not add up with the next.
void Makeup_View::Categories_Leave() {
    for (int c = 1; c <= kCategories; ++c)
        Categories.Tool(c)->run_action(move_to(kButtonsMove, Categories.Home(c) + kButtonsAway));
    Next_Arrow->run_action(move_to(kArrowMove, Design(kNextArrow) + Vec2{kArrowAway, 0}));
    Previous_Arrow->run_action(move_to(kArrowMove, Design(kPreviousArrow) - Vec2{kArrowAway, 0}));
}

// Restores positions only; the arrows keep the opacities of the current page.
void Makeup_View::Categories_Return() {
    for (int c = 1; c <= kCategories; ++c) Categories.Tool(c)->run_action(move_to(kButtonsMove, Categories.Home(c)));
    Next_Arrow->run_action(move_to(kArrowMove, Design(kNextArrow)));
    Previous_Arrow->run_action(move_to(kArrowMove, Design(kPreviousArrow)));
}

void Makeup_View::Panel_Entry_Exit() { Side.Panel_Entry_Exit(Side.Category()); }

void Makeup_View::Side_Panel_Event(Button* sender, TouchEventType type) { Side.Side_Panel_Event(sender, type); }

bool Makeup_View::OnTouchBegan(Touch* touch, Event*) {
    Store_Touch(touch);
    // The popup over the scene takes the touch.
    if (Side.Busy() || Open_Reward) return true;
    // The tray numbers its tools from 1 and the panel its categories from 0, so tool 1 goes to
    // slot 0.
    std::array<Sprite*, kCategories> buttons{};
    for (int c = 1; c <= kCategories; ++c) buttons[c - 1] = Categories.Tool(c);
    Side.Tap_Category(buttons, Touch_Point);
    // The previous arrow is tried only when the next one refuses, so one touch turns at most one
    // page.
    if (!Press_Arrow(Next_Arrow, +1)) Press_Arrow(Previous_Arrow, -1);
    return true;
}

// Returns whether the tap was taken. The running action test refuses a tap while the arrow is
// sliding for the panel or is still in its own 0.4 s press animation, so quick taps cannot turn
// several pages at once.
bool Makeup_View::Press_Arrow(Sprite* arrow, int step) {
    if (!arrow->bounding_box().contains(Touch_Point) || arrow->running_action_count() > 0 || arrow->opacity() != 255)
        return false;
    Tap_Sound();
    Page += step;
    arrow->run_action(seq(scale_to(kArrowPress, 0.9f), scale_to(kArrowPress, 1.0f)));
    Tool_Entry_Exit(Page);
    return true;
}

void Makeup_View::OnTouchEnd(Touch* touch, Event*) {
    Store_Touch(touch);
    Log_Position("Use_Sprite[%d]->setPosition(POSX*%0.2f,POSY*%0.2f);");
}

// Must run after each change of hair style. Style 8 takes the second row's image and place; style
// 5 matches neither row and falls through to the cleared texture.
void Makeup_View::Update_Back_Hair() {
    const int style = Even_Odd_Maintain[bride_look::kHair];
    for (const Back_Hair_Style& b : kBackHair)
        if (b.style == style) {
            Back_Hair->set_texture(b.image);
            Back_Hair->set_position(Design(b.at));
            return;
        }
    // Without this, the long hair of style 3 or 8 would stay behind a style that has none.
    Back_Hair->set_texture(TexturePtr{});
}

void Makeup_View::update(float) { Side.Poll_Unlock(); }

void Makeup_View::View_Done() {
    if (Side.All_Used()) Level_Completed();
}
