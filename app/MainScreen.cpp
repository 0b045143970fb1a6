/*
 * Builds the title screen with its buttons at scale 0, then Start_Effect drops the title and pops
 * the buttons in. A tap goes from OnTouchBegan to Press, which plays a short press feedback and
 * runs the button's task either at once or when the feedback ends. A button with a running action
 * takes no taps, which covers both its entry and a quick second tap. The global music holds the
 * sound state, with 1 meaning muted, so the choice outlives the scene.
 */
#include "app/MainScreen.h"

#include "app/Loading_Screen.h"
#include "game/globals.h"
#include "bridge/BridgeClass.h"
#include "bridge/host_config.h"
#include "common/Surround.h"
#include "engine/action/action.h"
#include "engine/fx/particle_system.h"
#include "engine/render/sprite.h"
#include "engine/system/audio.h"
#include "engine/system/url.h"

using namespace engine;

namespace {

// Fixed design positions, used as they stand.
constexpr Vec2 kCentre{384, 512};
constexpr Vec2 kCarpetAt{391, 311};
constexpr Vec2 kCoupleAt{387, 545};
constexpr Vec2 kTitleAt{369, 1407};
// The title waits above the 1024-unit design height and ends at y 1407 - 500 = 907. The move is
// relative, so it must run only once per scene.
constexpr Vec2 kTitleDrop{0, -500};

constexpr const char* kSoundOn = "Btn_Sound_On.png";
constexpr const char* kSoundOff = "Btn_Sound_Off.png";
// The music level equals the one AppDelegate sets at launch, so switching sound off and on brings
// back the same loudness. Change both together.
constexpr float kMusicOn = 0.2f, kEffectsOn = 1.0f;

constexpr float kStartAfter = 0.7f;
constexpr float kTitleSeconds = 0.5f;
constexpr float kPopSeconds = 0.2f;
constexpr float kPressSeconds = 0.1f;
constexpr float kBlinkSeconds = 0.1f, kEyesOpenSeconds = 1.0f;
constexpr float kPageTurn = 0.7f;

struct Button_Row {
    const char* image;
    Vec2 at;
    float pop_wait;  // after Start_Effect begins
};
// Indexed by MainScreen::Button (the touch test order).
constexpr Button_Row kButtons[MainScreen::kButtonCount] = {
    {"MS_Play.png", {384, 150}, 0.75f},
    {"Btn_More_App.png", {257, 150}, 0.5f},
    {"Btn_Share.png", {521, 150}, 1.0f},
    {"Btn_RateUs.png", {652, 150}, 1.25f},
    {kSoundOn, {128, 150}, 0.25f},
};

Sprite* add_sprite(Node* parent, const char* image, Vec2 at) {
    Sprite* s = Sprite::create(image);
    s->set_position(at);
    parent->add_child(s, 0);
    return s;
}

}  // namespace

Scene* MainScreen::createScene() { return Make_Scene<MainScreen>(); }

// Coming back to the title screen forgets the last chosen level, so the level selection starts
// again at the first card.
void MainScreen::Set_Defaults() { Selected_Level = 1; }

void MainScreen::Build_Content() {
    Background = add_sprite(this, "MS_Bg.jpg", kCentre);
    Add_Surround(this, "MS_Surround.jpg");
    Carpet = add_sprite(this, "MS_Carpet.png", kCarpetAt);
    Couple = add_sprite(this, "MS_Character_1.png", kCoupleAt);
    auto add_button = [this](Button b) {
        // A muted game must show the off picture from the start, as the table holds only the on
        // picture.
        const char* image = (b == Sound && music == 1) ? kSoundOff : kButtons[b].image;
        Buttons[b] = add_sprite(this, image, kButtons[b].at);
        Buttons[b]->set_scale(0);
    };
    // Drawing order as laid out: play, title, then the other buttons.
    add_button(Play);
    Title = add_sprite(this, "MS_Title.png", kTitleAt);
    add_button(More_Apps);
    add_button(Rate);
    add_button(Share);
    add_button(Sound);

    // The steps capture the sprite itself, and the action runs on that same sprite. One round
    // lasts 0.1 s with the second picture and 1.0 s with the first, repeated for as long as the
    // scene lives.
    Sprite* couple = Couple;
    Couple->run_action(repeat_forever(seq(call([couple] { couple->set_texture("MS_Character_2.png"); }),
                                          delay(kBlinkSeconds),
                                          call([couple] { couple->set_texture("MS_Character_1.png"); }),
                                          delay(kEyesOpenSeconds))));
    schedule_once([this] { Start_Effect(); }, kStartAfter, "Start_Effect");
}

void MainScreen::Start_Effect() {
    audio().play_effect("Tool_Exit.mp3");
    Title->run_action(ease_back_out(move_by(kTitleSeconds, kTitleDrop)));
    // The waits in the table set the order of appearance, not the loop: sound at 0.25 s, more apps
    // 0.5, play 0.75, share 1.0 and rate 1.25. The wait is part of the button's action, so a
    // button cannot be tapped until its own pop has ended; the last is ready after 1.25 + 0.2 =
    // 1.45 s.
    for (int b = 0; b < kButtonCount; ++b)
        Buttons[b]->run_action(seq(delay(kButtons[b].pop_wait), call([] { audio().play_effect("Button_Scale.mp3"); }),
                                   scale_to(kPopSeconds, 1.0f)));
}

bool MainScreen::OnTouchBegan(Touch* touch, Event*) {
    Store_Touch(touch);
    for (int b = 0; b < kButtonCount; ++b) {
        Sprite* s = Buttons[b];
        // Still popping in or showing its press feedback: not ready for a tap.
        if (s->running_action_count() != 0 || !s->bounding_box().contains(Touch_Point)) continue;
        // One touch presses at most one button. A busy button is skipped rather than ending the
        // search, so it does not block the others.
        Press(Button(b));
        break;
    }
    return true;
}

void MainScreen::Press(Button b) {
    Tap_Sound();
    Sprite* button = Buttons[b];
    // Shrinks the button and restores it in 0.1 + 0.1 s, then runs the given task. Share and Sound
    // pass an empty function because their work starts at once, beside the feedback.
    auto feedback_then = [button](std::function<void()> then) {
        button->run_action(seq(scale_to(kPressSeconds, 0.9f), scale_to(kPressSeconds, 1.0f), call(std::move(then))));
    };
    switch (b) {
        case Play: {
            // Play leaves the scene, so touch goes off for good here; the other buttons keep the
            // screen usable.
            Disable_touch();
            ParticleSystem* stars = ParticleSystem::create("Star_Tool_Particle.plist");
            stars->set_scale(1);
            stars->set_position(button->position());
            add_child(stars);
            audio().play_effect("Sparkle_SFx.mp3");
            feedback_then([] {
                // Level 0 is the level selection. The start-up loading screen has set First_Time
                // to 1 by now, so this one takes the dots route and opens that level.
                director().replace_scene(Loading_Screen::createScene(0, false), TransitionKind::page_forward, kPageTurn);
            });
            break;
        }
        case More_Apps: feedback_then([] { open_url(host_config::kMoreAppsPage); }); break;
        case Share:
            feedback_then({});
            BridgeClass::shareImage();
            break;
        case Rate: feedback_then([] { BridgeClass::rateUs(); }); break;
        case Sound:
            feedback_then({});
            Sound_On_Off();
            break;
        // Not a button, only the count; listing it lets the switch name every value of the enum.
        case kButtonCount: break;
    }
}

void MainScreen::Sound_On_Off() {
    // The flag reads the other way round from its name: with music at 1 the game is muted, so this
    // turns sound on, sets the volumes to 0.2 and 1.0 and stores 0. The next call sets both
    // volumes to 0 and stores 1.
    const bool turn_on = music == 1;
    // Muting works through the volume alone; the track is neither stopped nor restarted here.
    audio().set_background_music_volume(turn_on ? kMusicOn : 0.0f);
    audio().set_effects_volume(turn_on ? kEffectsOn : 0.0f);
    Buttons[Sound]->set_texture(turn_on ? kSoundOn : kSoundOff);
    music = turn_on ? 0 : 1;
}

void MainScreen::onKeyRealeased(KeyCode keyCode, Event*) {
    if (keyCode != KeyCode::back) return;
    audio().stop_all_effects();
    // No further tap should start a scene change once the game is about to end.
    Disable_touch();
    director().end(0);
}
