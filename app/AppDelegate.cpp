/*
 * Runs the launch in a fixed order and hands control to the first Loading_Screen. After that it
 * starts and stops the frame loop and resets the globals on request. Without a JavaVM it also owns
 * a SimulatedHost, installed before the ad requests go out and detached again in the destructor.
 */
#include "app/AppDelegate.h"

#include "app/Loading_Screen.h"
#include "game/globals.h"
#include "game/progress_keys.h"
#include "bridge/BridgeClass.h"
#include "bridge/Host_Callbacks.h"
#include "bridge/SimulatedHost.h"
#include "engine/core/director.h"
#include "engine/system/audio.h"
#include "engine/system/java.h"
#include "engine/system/store.h"

namespace {
constexpr const char* kViewTitle = "Shaadi_Saga";
constexpr double kFrameInterval = 1.0 / 60.0;
constexpr engine::Size kDesignSize{768, 1024};
constexpr const char* kBackgroundMusic = "Bg_Music.mp3";
constexpr float kMusicVolume = 0.2f;
}  // namespace

AppDelegate::AppDelegate(std::string host_video) : host_video_(std::move(host_video)) {}

AppDelegate::~AppDelegate() {
    // This body runs before host_ is destroyed, so the engine drops its fallback pointer while the
    // object is still alive. With a JavaVM, host_ stays null and there is nothing to detach.
    if (host_) engine::java::set_fallback_host(nullptr);
}

engine::SurfaceAttributes AppDelegate::surface_attributes() {
    engine::SurfaceAttributes a;
    a.red = a.green = a.blue = a.alpha = 8;
    a.depth = 24;
    a.stencil = 8;
    a.samples = 0;
    return a;
}

bool AppDelegate::did_finish_launching() {
    // Callbacks first, so the host can answer the preload requests below.
    host_callbacks::register_all();
    if (!engine::java::has_vm()) {
        host_ = std::make_unique<SimulatedHost>(SimulatedHost::video_ending_from(host_video_));
        host_->install();
    }

    auto& director = engine::director();
    engine::View& view = director.view();
    // A view that already exists keeps its title; the settings below are applied on each launch.
    if (!view.exists) {
        view.title = kViewTitle;
        view.exists = true;
    }
    director.set_display_stats(false);
    director.set_animation_interval(kFrameInterval);
    // Exact fit: the design space is stretched over the whole window.
    view.design_size = kDesignSize;

    engine::audio().play_background_music(kBackgroundMusic, true);
    engine::audio().set_background_music_volume(kMusicVolume);

    engine::store().set_bool(progress::kFirstLoad, true);
    engine::store().flush();
    progress::write_unlock_defaults();

    BridgeClass::requestFullScreenAd();
    BridgeClass::requestRewardedVideo();

    // Level 0 would be the level selection, but while First_Time is 0 the loading screen ignores
    // the number and opens the main menu.
    director.run_with_scene(Loading_Screen::createScene(0, false));
    return true;
}

// Only the frame loop stops; music and effects are left as they are.
void AppDelegate::did_enter_background() { engine::director().stop_animation(); }

void AppDelegate::will_enter_foreground() { engine::director().start_animation(); }

void AppDelegate::reset_process_state() { reset_globals(); }

bool AppDelegate::screen_covered() const {
    // Without a simulated host this is false.
    return host_ && (host_->showing_interstitial() || host_->showing_video());
}
