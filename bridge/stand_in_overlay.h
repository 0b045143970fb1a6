// The simulated host's stand-in advertisement: the game's own "ad break" (or rewarded video)
// card over the whole window with a countdown, swallowing every touch while it is shown.
#pragma once

#include <functional>
#include <string>

#include "engine/core/node.h"
#include "engine/input/dispatcher.h"

class Stand_In_Overlay : public engine::Node {
public:
    static constexpr const char* kInterstitialCaption = "ADVERTISEMENT (stand-in)";
    static constexpr const char* kVideoCaption = "REWARDED VIDEO (stand-in)";

    bool init() override;
    const std::string& caption() const { return caption_; }
    const std::string& countdown_text() const { return countdown_; }
    bool has_close_button() const { return static_cast<bool>(on_close_); }

    // Touch handling; a touch on the close button (if any) closes the video.
    bool touch_began(engine::Touch& t);
    void attach_listener();

private:
    friend class engine::Node;
    Stand_In_Overlay(std::string caption, engine::Rect close, std::function<void()> on_close)
        : caption_(std::move(caption)), close_(close), on_close_(std::move(on_close)) {}

public:
    // Shows the seconds left in the card's ring; `what` names what comes then, for the text.
    void set_countdown(int seconds_left, const char* what);

private:
    std::string caption_;
    std::string countdown_;
    engine::Rect close_;
    std::function<void()> on_close_;
    engine::Node* countdown_sprite_ = nullptr;
};

namespace stand_in_overlay {

engine::Node* create_interstitial();
engine::Node* create_video(engine::Rect close_button, std::function<void()> on_close);
void set_countdown(engine::Node* overlay, int seconds_left);
// Moves the overlay onto the running scene at z if it is not there (scenes change under it).
void keep_on_running_scene(engine::Node* overlay, int z);
void remove(engine::Node* overlay);

}  // namespace stand_in_overlay
