// The strip of ten henna designs: choosing one starts the henna tray; a locked one (hand
// only) offers a rewarded video through the scene's popup.
#include "game/globals.h"
#include "game/progress_keys.h"
#include "common/Hand_Indication.h"
#include "engine/action/action.h"
#include "engine/render/sprite.h"
#include "engine/system/store.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "scenes/mehndi/Mahendi_View.h"

using namespace engine;

namespace {

constexpr Vec2 kStripAt{3.07f, 66.78f};
// Park_Strip subtracts this from the strip's y: 66.78 - 500 = -433.22.
constexpr float kBelowScreen = 500;
constexpr Size kStripView{1024, 131};
constexpr float kThumbLeft = 70;
constexpr float kThumbGap = 20;
constexpr float kThumbY = 100;
constexpr float kThumbZoom = -0.2f;
constexpr float kInnerWidthInThumbs = 13.5f;
constexpr float kInnerHeight = 165;
constexpr float kStripScroll = 1.0f;
constexpr float kHennaTrayAfterChoice = 1.0f;

}  // namespace

// Builds the thumbnails and leaves the strip parked and disabled until Raise_Strip. Each thumbnail
// carries its design number as its tag, which is how Main_Panel_Event tells them apart. Each also
// gets a lock mark, hidden unless needed, so Lock[n] exists on the foot as well.
void Mahendi_View::Build_Strip() {
    Strip = ScrollView::create();
    Strip->set_direction(ScrollDirection::horizontal);
    Strip->set_view_size(kStripView);
    Strip->set_scroll_bar_enabled(false);
    Strip->set_bounce_enabled(true);
    add_child(Strip, Config.strip_z);
    Park_Strip();
    // Only the strip's own arrival switches it on.
    Strip->set_enabled(false);

    float width = 0;
    for (int n = 1; n <= kMehndiDesigns; ++n) {
        Button* thumb = Button::create(Format(Config.thumb_format, n));
        Thumb[n] = thumb;
        Strip->add_to_container(thumb);
        thumb->set_tag(n);
        thumb->add_touch_event_listener([this](Button* sender, TouchEventType type) { Main_Panel_Event(sender, type); });
        if (n == 1) width = thumb->content_size().width;
        // The first thumbnail's width sets the spacing for all ten: if it is 100, design 3 sits
        // 240 to the right of design 1.
        thumb->set_position({kThumbLeft * POSX + (width + kThumbGap) * float(n - 1), kThumbY * POSY});
        thumb->set_zoom_scale(kThumbZoom);
        const Size s = thumb->content_size();
        Lock[n] = Sprite::create("Video_Btn.png");
        Lock[n]->set_position({s.width / 2, s.height / 2});
        Lock[n]->set_visible(false);
        thumb->add_child(Lock[n]);
        // The flag reads as false until it has been stored, so a design starts out locked. The
        // tint set here doubles as the lock state: Main_Panel_Event looks at the colour, not at
        // the store.
        if (Config.locked_designs && !store().get_bool(progress::hmehndi_open_key(n), false)) {
            Lock[n]->set_visible(true);
            thumb->set_color(kLockedColour);
        }
    }
    Strip->set_inner_container_size({kInnerWidthInThumbs * width, kInnerHeight});
}

void Mahendi_View::Park_Strip() { Strip->set_position(kStripAt - Vec2{0, kBelowScreen}); }

// Jumps to the right end and scrolls back to the first design over one second, so the row passes
// by as the strip appears.
void Mahendi_View::Raise_Strip() {
    Strip->jump_to_right();
    Strip->scroll_to_left(kStripScroll, true);
    Strip->set_position(kStripAt);
    Strip->set_enabled(true);
}

void Mahendi_View::Main_Panel_Event(Button* sender, TouchEventType type) {
    if (type != TouchEventType::ended) return;
    // The popup lets touches through; nothing behind it is chosen.
    if (Open_Reward) return;
    const int n = sender->tag();
    if (n < 1 || n > kMehndiDesigns) return;
    Selected_Design = n;

    if (Is_Locked_Colour(sender->color()) && Popup) {
        // Its press feedback is already leading to the popup.
        if (sender->running_action_count() > 0) return;
        Unlock.Offer(this, Popup, sender, Lock[n], progress::hmehndi_open_key(n));
        return;
    }

    // Switched off at once, since a second choice would raise Next_Stage again.
    Strip->set_enabled(false);
    Design->set_visible(false);
    Design->set_texture(Format(Config.green_format, n));
    Next_Stage += 1;
    if (Hand) Hand->Appriciation();
    Tray.White(7);
    // The tray enters a second later, with the value Next_Stage has by then. The wait runs on
    // Background, so stopping that sprite's actions in the meantime would drop the entry.
    Background->run_action(seq(delay(kHennaTrayAfterChoice), call([this] {
                                   Tool_Entry_Exit(Next_Stage);
                                   Tool_Indication(1);
                               })));
    for (int k = 7; k <= 9; ++k) Counter[k] = 0;
    // Cone_Move counts points that go from tag 0 to 1. On the hand the cream may finish with 25 of
    // 31 points, leaving six at the default tag, which the cone would pass over without this
    // reset.
    Points.Set_Tags(0);
}

void Mahendi_View::update(float) { Unlock.Poll(); }
