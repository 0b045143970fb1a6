/*
 * Runs a sliding panel with one strip of item buttons that is refilled for whichever category is
 * current. A category button leads through Tap_Category to Panel_Entry_Exit, which opens the panel
 * or slides it out; a tap on an item goes through Side_Panel_Event to Tap_Item, which changes the
 * category's choice and redraws the worn sprite. The slides are action sequences whose last
 * callback moves the state on, so taps are refused while the panel has a running action. Create
 * has to come first, since the other methods rely on the nodes it builds.
 */
#include "common/Category_Panel.h"

#include <algorithm>

#include "game/globals.h"
#include "common/Activity_Scene.h"
#include "common/Design.h"
#include "common/Hand_Indication.h"
#include "engine/action/action.h"
#include "engine/render/sprite.h"
#include "engine/system/audio.h"
#include "engine/system/store.h"

using namespace engine;

namespace {

constexpr const char* kLockMark = "Video_Btn.png";
constexpr const char* kSlideSound = "Panel_Entry.mp3";
constexpr const char* kTapSound = "Tap_Sound.mp3";
constexpr float kCloseGrow = 0.1f;
constexpr float kPress = 0.1f;
constexpr float kPressScale = 0.9f;

std::string Item_File(const std::string& prefix, int n) { return Format("%s%d.png", prefix.c_str(), n); }

}  // namespace

// Each category's choice pointer and worn sprite are kept and used on later taps, so they must
// outlive the panel. The listeners and slide callbacks capture this, so the object must also stay
// at the same address while its nodes are alive.
void Category_Panel::Create(Activity_Scene* scene, const Item_Panel_Layout& layout,
                            std::vector<Wardrobe_Category> categories, Hooks hooks) {
    scene_ = scene;
    layout_ = layout;
    categories_ = std::move(categories);
    used_.assign(categories_.size(), false);
    hooks_ = std::move(hooks);

    Panel = Layer::create();
    scene->add_child(Panel, layout.z);
    Panel->set_position(layout.closed_at);
    // This sprite is the panel's backdrop, and its tag also holds the open or closed state that
    // Is_Open reads.
    State = layout.back_image ? Sprite::create(layout.back_image) : Sprite::create();
    State->set_position(layout.back_at);
    Panel->add_child(State);

    Strip = ScrollView::create();
    Strip->set_direction(layout.direction);
    Strip->set_view_size(layout.strip_view);
    Strip->set_scroll_bar_enabled(false);
    Strip->set_bounce_enabled(true);
    Strip->set_position(layout.strip_at);
    Panel->add_child(Strip, 2);

    auto on_touch = [this](Button* sender, TouchEventType type) { Side_Panel_Event(sender, type); };
    for (int n = 1; n <= kItems; ++n) {
        // The first picture is only a starting one: a numbered file if there is a prefix,
        // otherwise one shared image, otherwise none. Load_Items replaces it with the current
        // category's thumbnails.
        Items[n] = Button::create(layout.first_prefix ? Item_File(layout.first_prefix, n)
                                  : layout.first_image ? layout.first_image
                                                       : "");
        Items[n]->set_tag(n);
        Items[n]->set_zoom_scale(layout.zoom);
        Items[n]->add_touch_event_listener(on_touch);
        Strip->add_to_container(Items[n]);
        if (layout.lock_marks) {
            // Added after its button, so it draws over it.
            Locks[n] = Sprite::create(kLockMark);
            Locks[n]->set_visible(false);
            Strip->add_to_container(Locks[n]);
        }
    }
    if (layout.close_image) {
        Close = Button::create(layout.close_image);
        Close->set_tag(layout.close_tag);
        Close->set_position(layout.close_at);
        Close->set_zoom_scale(layout.zoom);
        // Starts shrunk to nothing and disabled; Open grows and enables it once the panel has
        // arrived.
        Close->set_scale(0);
        Close->set_enabled(false);
        Close->add_touch_event_listener(on_touch);
        Panel->add_child(Close);
    }
}

// Item n sits n - 1 steps from the first: with first (100, 50) and step (120, 0), item 3 lands at
// (340, 50). A lock mark shares its button's position.
void Category_Panel::Lay_Out(Vec2 first, Vec2 step, Size inner) {
    for (int n = 1; n <= kItems; ++n) {
        const Vec2 at = first + step * float(n - 1);
        Items[n]->set_position(at);
        if (Locks[n]) Locks[n]->set_position(at);
    }
    Strip->set_inner_container_size(inner);
    if (layout_.direction == ScrollDirection::vertical)
        Strip->jump_to_top();
    else
        Strip->jump_to_left();
}

bool Category_Panel::Busy() const { return Panel->running_action_count() > 0; }
bool Category_Panel::Is_Open() const { return State->tag() != kClosed; }

// With no categories at all this is true, since there is none left unused.
bool Category_Panel::All_Used() const {
    return std::all_of(used_.begin(), used_.end(), [](bool u) { return u; });
}

// Reads the stored number without correcting it: a stored -1 counts as 0, and Show_Choice then
// loads the worn picture whose name ends in 0.
int Category_Panel::Choice(int index) const {
    const int c = *categories_[index].choice;
    // A choice is an item number; anything else shows the look without one.
    return c >= 0 && c <= kItems ? c : 0;
}

void Category_Panel::Show_Choice(int index) {
    const Wardrobe_Category& c = categories_[index];
    c.worn->set_texture(Item_File(c.worn_prefix, Choice(index)));
}

// Opens a closed panel on the given category. An open panel slides out, and without a close button
// it comes back showing the new category; with one it stays out. Busy is not checked here, so
// callers do that before calling. An index out of range changes nothing.
void Category_Panel::Panel_Entry_Exit(int index) {
    if (index < 0 || index >= Count()) return;
    current_ = index;
    if (!Is_Open())
        Open();
    else
        Slide_Out(/*come_back=*/Close == nullptr);
}

void Category_Panel::Jump_To_End() {
    if (layout_.direction == ScrollDirection::vertical)
        Strip->jump_to_bottom();
    else
        Strip->jump_to_right();
}

void Category_Panel::Glide_To_Start() {
    if (layout_.direction == ScrollDirection::vertical)
        Strip->scroll_to_top(layout_.glide, true);
    else
        Strip->scroll_to_left(layout_.glide, true);
}

void Category_Panel::Open() {
    // Starting from the far end lets the glide after the slide run the whole strip past the
    // player. The first opening does this only if the layout asks for it.
    if (opened_ || layout_.first_open_from_end) Jump_To_End();
    opened_ = true;
    if (hooks_.opening) hooks_.opening();
    // When the layout loads out of sight, Slide_Out has already filled the strip before coming
    // back, so only the very first opening loads here.
    if (!layout_.load_out_of_sight || !loaded_) Load_Items();
    State->set_tag(kOpen);
    // The slide and its sound start together after the delay. The close button and the glide wait
    // for the final callback, when the panel is in place.
    Panel->run_action(seq(delay(kSlideDelay),
                          all(ease_back_out(move_to(kSlide, layout_.open_at)),
                              call([] { audio().play_effect(kSlideSound); })),
                          call([this] {
                              if (Close) {
                                  Close->set_enabled(true);
                                  Close->run_action(scale_to(kCloseGrow, 1.0f));
                              }
                              Glide_To_Start();
                          })));
}

void Category_Panel::Slide_Out(bool come_back) {
    if (Close) {
        Close->set_enabled(false);
        Close->run_action(scale_to(kCloseGrow, 0.0f));
    }
    Panel->run_action(seq(delay(kSlideDelay),
                          all(ease_back_out(move_to(kSlide, layout_.closed_at)),
                              call([] { audio().play_effect(kSlideSound); })),
                          call([this, come_back] {
                              // The new thumbnails go in while the panel is at its closed
                              // position, so the change isn't seen. The tag becomes closed before
                              // Open sets it to open again, and the closed hook fires only when
                              // the panel stays out.
                              if (come_back && layout_.load_out_of_sight) Load_Items();
                              State->set_tag(kClosed);
                              if (come_back) {
                                  Open();
                              } else if (hooks_.closed) {
                                  hooks_.closed();
                              }
                          })));
}

void Category_Panel::Load_Items() {
    // The buttons are about to show another category: an unlock offered for one of them
    // must not whiten what replaces it.
    unlock_.Cancel();
    loaded_ = true;
    if (layout_.loaded_mark) layout_.loaded_mark->set_tag(1);
    const Wardrobe_Category& c = categories_[current_];
    for (int n = 1; n <= kItems; ++n) {
        const std::string thumb = Item_File(c.thumb_prefix, n);
        Items[n]->load_textures(thumb, thumb);
        // A category without a lock_key function is open throughout; otherwise an item with no
        // saved flag counts as locked.
        const bool open = !c.lock_key || store().get_bool(c.lock_key(c.key_category, n), false);
        Items[n]->set_color(open ? Color3B::white() : kLockedColour);
        if (Locks[n]) Locks[n]->set_visible(!open);
    }
}

// The position in buttons is used as the category index, so both lists must be in the same order.
// The point must be in the coordinates of the buttons' parent, as their bounding boxes are. The
// first hit wins, and true tells the caller the tap was used; a button still playing its press is
// passed over.
bool Category_Panel::Tap_Category(std::span<Sprite* const> buttons, Vec2 p) {
    if (Busy()) return false;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        Sprite* b = buttons[i];
        if (!b->visible() || !b->bounding_box().contains(p) || b->running_action_count() > 0) continue;
        scene_->Tap_Sound();
        b->run_action(seq(scale_to(kPress, kPressScale), scale_to(kPress, 1.0f)));
        Panel_Entry_Exit(static_cast<int>(i));
        return true;
    }
    return false;
}

void Category_Panel::Side_Panel_Event(Button* sender, TouchEventType type) {
    // A tap that reaches an item through the open reward popup is the popup's.
    if (type != TouchEventType::ended || Busy() || Open_Reward) return;
    if (Close && sender == Close) {
        audio().play_effect(kTapSound);
        Panel_Entry_Exit(current_);
        Push_View_Done();
        return;
    }
    const int n = sender->tag();
    // The tag alone isn't enough, because the close button's tag comes from the layout; the sender
    // must also be the very button stored under that number.
    if (n < 1 || n > kItems || sender != Items[n] || !Is_Open()) return;
    Tap_Item(sender, n);
}

// Tapping works as a toggle: with choice 3, a tap on item 3 stores 0 and takes it off, while a tap
// on item 5 stores 5. A locked item leads only to the unlock offer and leaves the choice and the
// used mark as they were.
void Category_Panel::Tap_Item(Button* button, int n) {
    selected_ = n;
    const Wardrobe_Category& c = categories_[current_];
    if (Is_Locked(n)) {
        // One offer per press: a second tap during the feedback would open the popup twice.
        if (!c.lock_key || !scene_->Popup || button->running_action_count() > 0) return;
        unlock_.Offer(scene_, scene_->Popup, button, Locks[n], c.lock_key(c.key_category, n));
        return;
    }
    button->run_action(seq(scale_to(kPress, kPressScale), scale_to(kPress, 1.0f)));
    // In this mode taking an item off counts as using the category too; in put_on mode only the
    // branch that puts one on does.
    if (layout_.counts == Wardrobe_Counts::every_tap) used_[current_] = true;
    if (n == Choice(current_)) {
        audio().play_effect(kTapSound);
        *c.choice = 0;
    } else {
        if (layout_.counts == Wardrobe_Counts::put_on) used_[current_] = true;
        // The first praise point also triggers the appreciation, and the others get particles
        // alone; an empty list skips both.
        if (Hand_Indication* hand = scene_->Hand; hand && !c.praise.empty()) {
            hand->Particle(c.praise[0], 0, false);
            hand->Appriciation();
            for (std::size_t i = 1; i < c.praise.size(); ++i) hand->Particle(c.praise[i], 0, false);
        }
        *c.choice = n;
    }
    Show_Choice(current_);
    if (hooks_.changed) hooks_.changed(current_);
    Push_View_Done();
}

// The hook is looked up when the delay ends, not when the tap happens. The timer belongs to the
// scene, so the panel object must still exist when it fires.
void Category_Panel::Push_View_Done() {
    scene_->schedule_once([this] {
        if (hooks_.view_done) hooks_.view_done();
    }, kViewDoneDelay, "View_Done");
}

void Category_Panel::Poll_Unlock() { unlock_.Poll(); }
