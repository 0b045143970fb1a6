// The category panel of the make-up and dress-up levels. The scene shows its categories (a
// page of buttons, a list); a category tap brings in an item panel: a plain layer sliding in
// over the scene with a scroll view of ten item buttons, their lock marks and an optional
// close button. An item tap puts the item on the character, a tap on the worn one takes it off,
// a locked one offers the rewarded unlock; every accepted tap pushes the scene's completion
// check back to one second later. Scenes describe categories and layout in tables.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "common/Reward_Popup.h"
#include "engine/core/math.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"

class Activity_Scene;

namespace engine {
class Layer;
class Sprite;
}  // namespace engine

// One category: what its item buttons show, what the character wears, where the choice lives.
struct Wardrobe_Category {
    std::string thumb_prefix;  // item button n shows thumb_prefix + n + ".png"
    std::string worn_prefix;   // the worn sprite shows worn_prefix + choice + ".png" (0: no choice)
    engine::Sprite* worn = nullptr;
    std::int32_t* choice = nullptr;    // kept wherever it must last (the scene, or the whole run)
    std::vector<engine::Vec2> praise;  // a star burst at each, the spoken praise after the first
    // The store key that opens item n, or null when no item of the category is ever locked.
    std::string (*lock_key)(int category, int item) = nullptr;
    int key_category = 0;  // the category number the key is built with
};

// When a category counts as done.
enum class Wardrobe_Counts {
    every_tap,  // any tap on an open item, taking the worn one off included
    put_on,     // only putting an item on
};

struct Item_Panel_Layout {
    engine::ScrollDirection direction = engine::ScrollDirection::horizontal;
    engine::Vec2 closed_at;  // the panel layer, window points
    engine::Vec2 open_at;
    int z = 4;
    // The panel back; its tag holds the open state. Null: an empty marker sprite does.
    const char* back_image = nullptr;
    engine::Vec2 back_at;
    engine::Size strip_view;
    engine::Vec2 strip_at;
    const char* first_image = nullptr;  // every item button's image until the panel first opens
    const char* first_prefix = nullptr; // or item button n's: first_prefix + n + ".png"
    float zoom = -0.2f;                 // item buttons' press zoom
    bool lock_marks = false;            // "Video_Btn.png" over each item button
    // Null: no close button; category taps while open then swap the items instead.
    const char* close_image = nullptr;
    int close_tag = 0;
    engine::Vec2 close_at;
    float glide = 1.0f;  // the list's glide to its start once the panel is in
    // Each opening shows the list from its far end and glides it back; false keeps the first
    // opening at the start where the list was built.
    bool first_open_from_end = true;
    Wardrobe_Counts counts = Wardrobe_Counts::every_tap;
    // A swap loads the new items once the panel is out of sight, and the first opening loads
    // them once; otherwise every opening loads them at the tap, while the old ones slide out.
    bool load_out_of_sight = false;
    // Its tag turns from -1 to 1 once the items have been loaded (optional).
    engine::Node* loaded_mark = nullptr;
};

class Category_Panel {
public:
    static constexpr int kItems = 10;
    static constexpr int kClosed = -1;  // the state tag: the engine's default
    static constexpr int kOpen = 1;
    static constexpr float kSlideDelay = 0.5f;
    static constexpr float kSlide = 0.5f;
    static constexpr float kViewDoneDelay = 1.0f;

    struct Hooks {
        std::function<void()> opening;        // the panel starts to come in: category buttons leave
        std::function<void()> closed;         // it is out again for good: they come back
        std::function<void(int)> changed;     // a category's choice changed (its index)
        std::function<void()> view_done;      // the scene's completion check
    };

    // The scene's Side_Panel_Create: the panel closed, its buttons at the origin until Lay_Out.
    void Create(Activity_Scene* scene, const Item_Panel_Layout& layout, std::vector<Wardrobe_Category> categories,
                Hooks hooks);
    // Item button n (and its lock mark) at first + (n - 1) * step; the list's inner size.
    void Lay_Out(engine::Vec2 first, engine::Vec2 step, engine::Size inner);

    // The scene's Panel_Entry_Exit for a category (an index into the table): closed, the
    // panel opens with its items; open, it closes, or without a close button slides out and
    // comes back with the items of the category.
    void Panel_Entry_Exit(int index);
    // A touch on the scene's category buttons, one sprite per category in table order: the
    // first shown and idle one under the point plays the tap sound, pulses and opens (or
    // swaps) the panel for its category. False when the panel slides or no button was hit.
    bool Tap_Category(std::span<engine::Sprite* const> buttons, engine::Vec2 p);
    // The scene's Side_Panel_Event.
    void Side_Panel_Event(engine::Button* sender, engine::TouchEventType type);
    // From the scene's update(): unlocks the locked item offered last once its video was watched.
    void Poll_Unlock();

    // Shows the category's current choice on its worn sprite.
    void Show_Choice(int index);

    // The panel slides: taps on the scene and its items are ignored meanwhile.
    bool Busy() const;
    bool Is_Open() const;
    bool All_Used() const;
    bool Used(int index) const { return used_[index]; }
    int Category() const { return current_; }
    int Selected() const { return selected_; }
    int Choice(int index) const;
    int Count() const { return static_cast<int>(categories_.size()); }
    const Wardrobe_Category& Category_Data(int index) const { return categories_[index]; }
    bool Is_Locked(int n) const { return Is_Locked_Colour(Items[n]->color()); }
    bool Loaded() const { return loaded_; }
    // A locked item's press feedback runs; its popup opens at the end of it.
    bool Offering() const { return unlock_.Opening(); }

    engine::Layer* Panel = nullptr;
    engine::Sprite* State = nullptr;  // the panel back or the marker; its tag is the state
    engine::ScrollView* Strip = nullptr;
    std::array<engine::Button*, kItems + 1> Items{};  // 1..10
    std::array<engine::Sprite*, kItems + 1> Locks{};  // 1..10, null without lock marks
    engine::Button* Close = nullptr;

private:
    void Open();
    void Slide_Out(bool come_back);
    void Load_Items();
    void Tap_Item(engine::Button* button, int n);
    void Push_View_Done();
    void Jump_To_End();
    void Glide_To_Start();

    Activity_Scene* scene_ = nullptr;
    Item_Panel_Layout layout_;
    std::vector<Wardrobe_Category> categories_;
    std::vector<bool> used_;
    Hooks hooks_;
    int current_ = 0;
    int selected_ = 0;
    bool opened_ = false;
    bool loaded_ = false;
    Reward_Unlock unlock_;
};
