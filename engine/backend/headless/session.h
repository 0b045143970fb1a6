// One run of the game: boots the application with the command-line options, feeds scripted
// or random input frame by frame, and finishes the run (screenshot, store dump, summary).
// The headless loop and the desktop window drive the same session; only the clock and the
// source of real input differ.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/backend/headless/autoplay.h"
#include "engine/backend/headless/options.h"
#include "engine/backend/headless/script.h"
#include "engine/backend/headless/script_player.h"
#include "engine/core/math.h"
#include "engine/system/application.h"

namespace engine {

// Design position of the running screen -> window point (y down), through the 0.8 vertical
// squash about the centre that every screen applies.
Vec2 design_to_view(Vec2 design);
// Window point (y down) -> design position of a squashed screen.
Vec2 view_to_design(Vec2 view);
// Resets every engine singleton to a fresh state (director, input, audio, trace, store,
// random, resources). The store file is not touched.
void reset_engine_state();

class Session {
public:
    using AppFactory = std::function<std::unique_ptr<Application>()>;
    Session(RunOptions opts, AppFactory factory);
    ~Session();

    // Checks the files the command line names (the script and the assets folder must be
    // readable, the output files writable, their folders created). Returns 0 or exit status 2
    // after printing why; boot() runs it too.
    int check_files();
    // Sets up the engine and launches the game. Returns 0 to go on, else an exit status.
    int boot();
    // One frame of dt seconds: scripted/random input for this frame, then the tick.
    void frame(float dt);
    // Also once a termination request came (see stop_request.h).
    bool done() const;
    // Screenshot, store dump, monkey summary; returns the process exit status (128 + the
    // signal after a termination request).
    int finish();

    // The frame's size in pixels, set by the window before boot (its drawable size): every
    // launch draws at it with the art set that suits it. Without it, --scale gives the size,
    // else the frame is the design size.
    void set_frame_pixels(PixelSize px) { frame_pixels_ = px; }

    // How to save the current frame; set by the backend (the window saves what it presented).
    // False, with the reason in `why`, when the picture was not saved whole.
    std::function<bool(const std::string& path, std::string& why)> save_screenshot;

    Application* app() const { return app_.get(); }
    long monkey_events_sent() const { return monkey_sent_; }
    int launches() const { return launches_; }
    const RunOptions& options() const { return opts_; }
    // The autoplay's finger, for the window to show; nullptr without the autoplay.
    const ScriptPlayer::Finger* finger() const;
    const Autoplay* autoplay() const { return autoplay_.get(); }

private:
    void launch();
    // Applies the frame size and its art set to the view (a reset forgets them).
    void apply_frame();
    // The game ended itself or a cycle is over: start it again in this process, as a player would.
    void relaunch();
    void after_autoplay_frame();
    void run_script_step();
    void run_monkey_step();
    void tour_frame(float dt);
    // Starts the game again and routes it into the tour's next level.
    void tour_next();
    // The level of the next visit and how many of its scenes the lead-in plays through.
    void choose_tour_visit();
    void watch_input_switch();
    // A screenshot not saved (the final one, a script's or the autoplay's) fails the run.
    bool take_screenshot(const std::string& path);

    RunOptions opts_;
    AppFactory factory_;
    PixelSize frame_pixels_;
    std::unique_ptr<Application> app_;
    bool done_ = false;
    bool files_checked_ = false;
    int status_ = 0;
    bool failed_ = false;
    bool screenshot_lost_ = false;

    // script
    std::vector<ScriptCommand> script_;
    ScriptPlayer player_;

    // autoplay
    std::unique_ptr<Autoplay> autoplay_;
    int cycles_done_ = 0;
    int autoplay_levels_ = 0;

    // monkey
    std::mt19937_64 monkey_rng_;
    long monkey_sent_ = 0;
    int launches_ = 0;
    double next_event_at_ = 0;
    struct Gesture {
        int frames_left = 0;
        Vec2 from, to;
        int total = 0;
        bool active = false;
    } gesture_;
    std::set<std::string> scenes_seen_;
    const void* last_scene_ = nullptr;
    double input_off_since_ = -1;
    double longest_input_off_ = 0;
    std::map<std::string, long> events_in_scene_;

    // the monkey's tour of the levels
    int tour_level_ = 0;
    bool tour_routing_ = false;
    long tour_sent_ = 0;  // events of this visit to the level
    std::map<int, std::pair<std::string, int>> tour_entered_;  // level: its scene, visits
    std::map<int, int> tour_deepest_;  // level: the most scenes a lead-in found after the first
    // level: lead -> the scene random play started in after that lead-in, and how often
    std::map<int, std::map<int, std::pair<std::string, long>>> tour_starts_;
    int tour_asked_lead_ = 0;
};

}  // namespace engine
