/*
 * Drives one run of the game from launch to exit status, feeding it input and watching how it
 * behaves. boot() comes first, then frame() is called until done() is true, and finish() saves,
 * prints the summary and gives the status. In a frame one input source acts (tour, monkey,
 * autoplay or script), then the director ticks, then the end conditions are tested. Failures in
 * play set failed_ and done_, which finish() turns into the status. Director, store, trace and
 * audio are shared engine objects, so a relaunch resets them by hand, while the monkey's tallies
 * live on in the session.
 */
#include "engine/backend/headless/session.h"

#include <sys/stat.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/action/action.h"
#include "engine/backend/headless/stop_request.h"
#include "engine/core/director.h"
#include "engine/render/texture.h"
#include "engine/system/audio.h"
#include "engine/system/host.h"
#include "engine/system/log.h"
#include "engine/system/random.h"
#include "engine/system/resources.h"
#include "engine/system/store.h"
#include "engine/system/trace.h"

namespace engine {

namespace {
constexpr float kSquash = 0.8f;
// Seconds of game time the dispatcher may stay disabled before a monkey run fails; the test is
// strict, so exactly 10.0 still passes.
constexpr double kMaxInputOff = 10.0;
constexpr double kDefaultHeadlessSeconds = 60.0;
// The touring monkey stays in the level it was brought to: the back key is rare.
constexpr double kTourBackChance = 1.0 / 500;
constexpr double kPlainBackShare = 0.10;  // the plain monkey's share of back keys
constexpr long kTourVisitEvents = 1000;     // the most random events of one visit to a level
void complain(const std::string& text) { std::fprintf(stderr, "shaadi-saga: %s\n", text.c_str()); }

// stat() follows links, so a link to a folder counts as one. A path that cannot be examined counts
// as no directory.
bool is_directory(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Makes the folder an output file goes into (and its parents) when missing. Returns why the
// file cannot be written there, or "" when it can.
std::string prepare_output_file(const std::string& path) {
    if (is_directory(path)) return path + " is a directory";
    const std::size_t slash = path.find_last_of('/');
    // "out.png" gives ".", "/out.png" gives "/" and "a/b/out.png" gives "a/b".
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    // Stops at each slash and at the end, so "a/b" makes "a" and then "a/b". Starting at 1 keeps
    // the leading slash of an absolute path from yielding an empty part.
    for (std::size_t i = 1; i <= folder.size(); ++i) {
        if (i < folder.size() && folder[i] != '/') continue;
        const std::string part = folder.substr(0, i);
        // EEXIST is the usual case, a folder made earlier. It is also what a plain file of that
        // name gives, hence the directory test that follows.
        if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST)
            return "cannot create the folder " + part + ": " + std::strerror(errno);
        if (!is_directory(part)) return "cannot create the folder " + folder + ": " + part + " is not a folder";
    }
    if (::access(folder.c_str(), W_OK) != 0) return "cannot write in the folder " + folder + ": " + std::strerror(errno);
    // A missing file is fine, since the folder check covers creating it; an existing one needs
    // write permission of its own.
    if (::access(path.c_str(), F_OK) == 0 && ::access(path.c_str(), W_OK) != 0)
        return "cannot write " + path + ": " + std::strerror(errno);
    return "";
}

}  // namespace

// With a window 600 high the centre is 300: design y 600 is squashed to 300 + 0.8 * 300 = 540, and
// the flip to y down returns 60.
Vec2 design_to_view(Vec2 d) {
    const Size win = director().win_size();
    const float cy = win.height / 2;
    const float screen_y = cy + kSquash * (d.y - cy);
    return {d.x, win.height - screen_y};
}

// Undoes design_to_view() in the opposite order, flip first and then stretch: with a height of
// 600, y 60 becomes 540, then 300 + 240 / 0.8 = 600.
Vec2 view_to_design(Vec2 v) {
    const Size win = director().win_size();
    const float cy = win.height / 2;
    const float screen_y = win.height - v.y;
    return {v.x, cy + (screen_y - cy) / kSquash};
}

// Puts back defaults that boot() then overrides, such as the trace kept in memory, seed 1 and the
// default pack as sole search path. Called after those settings it would undo them.
void reset_engine_state() {
    director().reset();
    audio().reset();
    trace().close();
    trace().clear();
    trace().set_keep_in_memory(true);
    store().reset();
    random().seed(1);
    resources().set_search_path({Resources::default_pack_dir()});
    clear_host_callbacks();
}

Session::Session(RunOptions opts, AppFactory factory) : opts_(std::move(opts)), factory_(std::move(factory)) {}

// The application goes first, so whatever it traces while being destroyed comes before the trace
// is closed.
Session::~Session() {
    app_.reset();
    trace().close();
}

int Session::check_files() {
    // The checks run once per session: a later call returns 0 without repeating them, so the
    // caller must act on the first result.
    if (files_checked_) return 0;
    files_checked_ = true;
    // Tested apart from the access check below, because a directory can be readable and would pass
    // it.
    if (!opts_.script.empty() && is_directory(opts_.script)) {
        complain("cannot read the script " + opts_.script + ": it is a directory");
        return 2;
    }
    if (!opts_.script.empty() && ::access(opts_.script.c_str(), R_OK) != 0) {
        complain("cannot read the script " + opts_.script + ": " + std::strerror(errno));
        return 2;
    }
    if (!opts_.assets.empty() && !is_directory(opts_.assets)) {
        // The second stat() just picks the wording: something is there but is no folder, or
        // nothing was found.
        struct stat st {};
        complain("--assets " + opts_.assets +
                 (::stat(opts_.assets.c_str(), &st) == 0 ? ": not a directory" : ": no such directory"));
        return 2;
    }
    // Pairs each path with its option name for the message; an empty path means the output was not
    // asked for.
    const std::pair<const char*, const std::string*> outputs[] = {
        {"--trace", &opts_.trace}, {"--store", &opts_.store}, {"--screenshot", &opts_.screenshot}};
    for (auto [option, path] : outputs) {
        if (path->empty()) continue;
        if (std::string why = prepare_output_file(*path); !why.empty()) {
            complain(std::string(option) + " " + *path + ": " + why);
            return 2;
        }
    }
    if (!opts_.screenshots.empty()) {
        // The option names a folder, while prepare_output_file() takes a file, so a file name is
        // added to have the folder created and checked. No picture is written here.
        if (std::string why = prepare_output_file(opts_.screenshots + "/level01_start.png"); !why.empty()) {
            complain("--screenshots " + opts_.screenshots + ": " + why);
            return 2;
        }
    }
    return 0;
}

// Script and level plans are loaded before the engine is touched, so bad input ends the run early.
// A launch that fails still returns 0 here: it shows through done() and the status from finish().
int Session::boot() {
    if (int rc = check_files()) return rc;
    if (!opts_.script.empty()) {
        std::ifstream in(opts_.script);
        if (!in) {
            complain("cannot read the script " + opts_.script + ": " + std::strerror(errno));
            return 2;
        }
        std::stringstream ss;
        ss << in.rdbuf();
        if (auto err = parse_script(ss.str(), opts_.script, script_)) {
            std::fprintf(stderr, "%s\n", err->c_str());
            return 2;
        }
        player_.load(script_);
    }
    // The tour wins over plain autoplay when both are set, and uses default autoplay options, so
    // the screenshot folder is not handed to it.
    if (opts_.tour) {
        // The autoplay's way into a level, and the level's plan for the lead-ins.
        std::map<int, LevelPlan> plans;
        if (std::string err = load_level_plans(opts_.autoplay_scripts, plans); !err.empty()) {
            complain("--monkey-tour: " + err);
            return 2;
        }
        // The callbacks hold the session and look at app_ on each call, because relaunch()
        // replaces the application while the autoplay lives on. The null test covers the time when
        // there is none.
        autoplay_ = std::make_unique<Autoplay>(
            std::move(plans), Autoplay::Options{}, [this] { return app_ && app_->screen_covered(); },
            [this](const std::string& path) { return take_screenshot(path); });
    } else if (opts_.autoplay) {
        std::map<int, LevelPlan> plans;
        if (std::string err = load_level_plans(opts_.autoplay_scripts, plans); !err.empty()) {
            complain("--autoplay: " + err);
            return 2;
        }
        Autoplay::Options ao;
        ao.screenshots = opts_.screenshots;
        ao.screenshot_width = opts_.screenshot_width;
        ao.paced = !opts_.headless;
        autoplay_ = std::make_unique<Autoplay>(
            std::move(plans), ao, [this] { return app_ && app_->screen_covered(); },
            [this](const std::string& path) { return take_screenshot(path); });
    }
    // Has to precede the settings below: it turns the in-memory trace back on, closes the trace
    // file, reseeds random() and resets the search path.
    reset_engine_state();
    if (opts_.monkey > 0) {
        // A long random run: keep memory flat and stderr readable.
        trace().set_keep_in_memory(false);
        audio().set_keep_log(false);
        set_log_quiet(true);
    }
    if (autoplay_) {
        // The autoplay follows the trace as it happens; nothing needs its copy in memory.
        trace().set_keep_in_memory(false);
        audio().set_keep_log(false);
    }
    set_log_verbose(opts_.verbose || log_verbose_from_environment());
    if (!opts_.trace.empty() && !trace().open(opts_.trace)) {
        complain("--trace " + opts_.trace + ": cannot write it");
        return 2;
    }
    std::vector<std::string> path;
    // A named assets folder is listed ahead of the default pack, which stays in the path after it.
    if (!opts_.assets.empty()) path.push_back(opts_.assets);
    path.push_back(Resources::default_pack_dir());
    resources().set_search_path(path);
    random().seed(opts_.seed);
    // The monkey draws from its own generator, so its choices do not use up numbers from the
    // game's random(). Both derive from the one seed, which makes the draws repeatable; the
    // unsigned arithmetic may wrap. Seed 0 gives 17.
    monkey_rng_.seed(opts_.seed * 0x9E3779B97F4A7C15ull + 17);
    // A size set by the window wins over the scale. Otherwise a scale of 0.5 on a 1024 x 768
    // design gives 512 x 384 pixels; with neither, apply_frame() leaves the view as it is.
    if (frame_pixels_.w <= 0 && opts_.scale > 0) {
        const Size design = director().view().design_size;
        frame_pixels_ = {int(std::lround(design.width * opts_.scale)), int(std::lround(design.height * opts_.scale))};
    }
    apply_frame();
    launch();
    if (opts_.tour && !done_) {
        // Must come before route(), which needs the level and lead it picks. With nothing visited
        // yet that is level 1 with lead 0.
        choose_tour_visit();
        tour_routing_ = true;
        autoplay_->route(tour_level_, tour_asked_lead_);
    } else if (autoplay_ && !done_) {
        autoplay_->start();
    }
    return 0;
}

// Needs a live application. It is torn down before the director is reset, and the store is flushed
// before launch() opens it again. The frame size is applied anew because the director's reset
// forgets it. random() is not reseeded here, and launches_, the event counts and the autoplay
// object carry over.
void Session::relaunch() {
    app_->reset_process_state();
    app_.reset();
    store().flush();
    const bool keep_trace_file = !opts_.trace.empty();
    director().reset();
    apply_frame();
    audio().reset();
    audio().set_keep_log(false);
    // With a trace file the trace is left alone, so one file spans the launches.
    if (!keep_trace_file) trace().clear();
    clear_host_callbacks();
    launch();
}

void Session::apply_frame() {
    if (frame_pixels_.w <= 0 || frame_pixels_.h <= 0) return;
    View& view = director().view();
    view.frame_size = Size(float(frame_pixels_.w), float(frame_pixels_.h));
    // Derived from the frame size just set, so the two assignments must keep this order.
    view.art_scale = art_scale_for(view.frame_size, view.design_size);
}

// Counts the launch even if it fails. Failure is recorded in the flags instead of returned, so
// callers that go on to use the autoplay test done_ first.
void Session::launch() {
    ++launches_;
    store().open(opts_.store.empty() ? SettingsStore::default_path() : opts_.store);
    app_ = factory_();
    // The launch writes every default flag and flushes after each: one durable write for all.
    store().begin_batch();
    // A factory that returns no application counts as a failed launch; the batch is closed below
    // in either case.
    const bool launched = app_ && app_->did_finish_launching();
    store().end_batch();
    if (!launched) {
        std::fprintf(stderr, "the game failed to launch\n");
        failed_ = true;
        done_ = true;
        status_ = 1;
    }
}

// Tries the backend's saver once the output path has been prepared. A lost picture does not stop
// the run, but screenshot_lost_ makes finish() return a failing status.
bool Session::take_screenshot(const std::string& path) {
    std::string why;
    if (!save_screenshot)
        why = "screenshots are not available in this build";
    else if (why = prepare_output_file(path); why.empty() && save_screenshot(path, why))
        return true;
    report("could not save the screenshot %s: %s", path.c_str(), why.c_str());
    screenshot_lost_ = true;
    return false;
}

void Session::run_script_step() {
    // The result can be dropped because take_screenshot() has already recorded a failure.
    player_.step([this](const std::string& path) { take_screenshot(path); });
}

// Also non-null during a tour, which uses an autoplay to reach its levels. The pointer reaches
// into autoplay_ and must not outlive the session.
const ScriptPlayer::Finger* Session::finger() const { return autoplay_ ? &autoplay_->finger() : nullptr; }

namespace {
// Walks up to the root, because one hidden or fully transparent ancestor hides the node too.
bool shown(const Node* n) {
    for (; n; n = n->parent())
        if (!n->visible() || n->opacity() == 0) return false;
    return true;
}
}  // namespace

// Either moves the gesture under way by one frame or, when none is active and the wait is over,
// sends a new event. So at most one finger is down, and events never overlap.
void Session::run_monkey_step() {
    auto& d = director().dispatcher();
    std::uniform_real_distribution<double> u(0, 1);
    if (gesture_.active) {
        --gesture_.frames_left;
        if (gesture_.frames_left > 0) {
            // For a drag of 5 frames t runs 0.2, 0.4, 0.6, 0.8, and the fifth step lifts the
            // finger at the end point. Taps and holds start and end at one point and send no
            // moves.
            float t = 1.0f - float(gesture_.frames_left) / float(gesture_.total);
            if (gesture_.from != gesture_.to) d.touch_moved(0, lerp(gesture_.from, gesture_.to, t));
        } else {
            d.touch_ended(0, gesture_.to);
            gesture_.active = false;
        }
        return;
    }
    if (monkey_sent_ >= opts_.monkey || director().time() < next_event_at_) return;
    // Counts whole events: a drag is one, however many moves it sends. It is booked to the scene
    // in which it starts.
    ++monkey_sent_;
    ++events_in_scene_[scene_class_name(director().running_scene())];
    // The next event waits 0.05 to 0.95 s of game time from the start of this one; a gesture that
    // lasts longer delays it further.
    next_event_at_ = director().time() + 0.05 + u(monkey_rng_) * 0.9;
    const Size win = director().win_size();
    auto anywhere = [&] { return Vec2(float(u(monkey_rng_) * win.width), float(u(monkey_rng_) * win.height)); };
    // Half of the touches start on something the child can see: a tool, a card, a button.
    auto start_point = [&] {
        if (u(monkey_rng_) < 0.5) {
            std::vector<Node*> nodes;
            if (Scene* s = director().running_scene()) s->collect_in_draw_order(nodes);
            std::vector<Node*> visible;
            for (Node* n : nodes)
                if (n->content_size().width > 0 && n->content_size().height > 0 && shown(n)) visible.push_back(n);
            if (!visible.empty()) {
                // The remainder keeps the index in range should the product round up to the size.
                Node* n = visible[std::size_t(u(monkey_rng_) * visible.size()) % visible.size()];
                Size cs = n->content_size();
                Vec2 w = n->convert_to_world_space({cs.width / 2, cs.height / 2});
                // World y points up and touch y points down, hence the flip. A node whose centre
                // lies outside the window falls through to a random point.
                if (w.x >= 0 && w.x <= win.width && w.y >= 0 && w.y <= win.height) return Vec2(w.x, win.height - w.y);
            }
        }
        return anywhere();
    };
    // The limits below split one draw into 10% back keys, 4% stray releases, 41% taps, 33% drags
    // and 12% long holds.
    double kind = u(monkey_rng_);
    // Touring: the same mix of gestures, with back keys rare.
    if (opts_.tour) kind = kind < kTourBackChance ? 0 : kPlainBackShare + (1 - kPlainBackShare) * u(monkey_rng_);
    if (kind < kPlainBackShare) {
        d.key_pressed(KeyCode::back);
        d.key_released(KeyCode::back);
        return;
    }
    if (kind < 0.14) {
        // A stray release with no touch down, as a flaky screen reports.
        d.touch_ended(0, anywhere());
        return;
    }
    Vec2 from = start_point();
    d.touch_began(0, from);
    gesture_.active = true;
    gesture_.from = from;
    if (kind < 0.55) {  // tap
        gesture_.to = from;
        // 1 to 6 frames; the drag below takes 5 to 94 and the hold 60 to 239.
        gesture_.total = gesture_.frames_left = 1 + int(u(monkey_rng_) * 6);
    } else if (kind < 0.88) {  // drag
        gesture_.to = anywhere();
        gesture_.total = gesture_.frames_left = 5 + int(u(monkey_rng_) * 90);
    } else {  // long hold
        gesture_.to = from;
        gesture_.total = gesture_.frames_left = 60 + int(u(monkey_rng_) * 180);
    }
}

// Fails a run whose game stops taking input, and notes which scenes were seen. An input_off_since_
// of -1 means input is on. Switched off at t=12, the run fails on the first frame past t=22.
void Session::watch_input_switch() {
    const double now = director().time();
    if (!director().dispatcher().enabled()) {
        if (input_off_since_ < 0) input_off_since_ = now;
        const double off = now - input_off_since_;
        longest_input_off_ = std::max(longest_input_off_, off);
        if (off > kMaxInputOff && !failed_) {
            std::fprintf(stderr, "monkey: input has been switched off for %.1f s (since t=%.2f) in %s\n", off,
                         input_off_since_, scene_class_name(director().running_scene()).c_str());
            failed_ = true;
            done_ = true;
        }
    } else {
        input_off_since_ = -1;
    }
    const void* s = director().running_scene();
    // Scenes are compared by address, so the name is looked up just when the scene changes; the
    // stored pointer is never dereferenced.
    if (s != last_scene_) {
        last_scene_ = s;
        if (s) scenes_seen_.insert(scene_class_name(director().running_scene()));
    }
}

// Clears what belonged to the old launch: its times, because the game clock restarts, and its
// gesture, whose finger the new launch never saw go down.
void Session::tour_next() {
    relaunch();
    input_off_since_ = -1;
    next_event_at_ = 0;
    gesture_.active = false;
    choose_tour_visit();
    tour_routing_ = true;
    autoplay_->route(tour_level_, tour_asked_lead_);
}

void Session::choose_tour_visit() {
    // Where random play has not started yet comes first: each level's first scene, then one
    // scene deeper at a time until a lead-in finds no deeper one. After that the scene with
    // the fewest events is next, so that scenes random play leaves soon (a popup, a short
    // second scene) are visited more often. A visit counts a little too, so that a scene
    // random play leaves at once is not chosen for ever.
    constexpr long kVisitWeight = 5;
    long best = 0;
    bool found = false;
    for (int level = 1; level <= Autoplay::kLevels; ++level) {
        const auto deepest = tour_deepest_.find(level);
        const auto& starts = tour_starts_[level];
        // While the deepest lead is unknown, one more than those already tried is offered. Once it
        // is known to be 2, the choice is among leads 0, 1 and 2.
        const int depths = deepest != tour_deepest_.end() ? deepest->second + 1 : int(starts.size()) + 1;
        for (int lead = 0; lead < depths; ++lead) {
            const auto it = starts.find(lead);
            // An untried lead scores -1 and beats any tried one. A start scene with 120 events and
            // 4 visits scores 140, so one with 30 events and 6 visits, at 60, goes first. Events
            // are counted by class name, so levels that start in the same class share that count.
            const long score = it == starts.end() ? -1
                             : events_in_scene_[it->second.first] + kVisitWeight * it->second.second;
            // Ties keep the first candidate, so level 1 is explored lead by lead until its deepest
            // is known before level 2 gets a first visit.
            if (!found || score < best) {
                found = true;
                best = score;
                tour_level_ = level;
                tour_asked_lead_ = lead;
            }
        }
    }
}

// Alternates between two phases: the autoplay routes the game into the chosen level, then the
// monkey plays there until its share is spent or the level is left. The game failing or closing on
// the way fails the run; closing during random play just ends the visit.
void Session::tour_frame(float dt) {
    if (tour_routing_) {
        autoplay_->frame(dt);
        if (autoplay_->failed() || director().ended()) {
            complain("monkey tour: on the way to level " + std::to_string(tour_level_) + ": " +
                     (autoplay_->failed() ? autoplay_->failure() : "the game ended itself") + " (t=" +
                     std::to_string(director().time()) + " s, in " + scene_class_name(director().running_scene()) +
                     ")");
            failed_ = true;
            done_ = true;
            return;
        }
        if (autoplay_->arrived()) {
            tour_routing_ = false;
            tour_sent_ = 0;
            auto& entered = tour_entered_[tour_level_];
            entered.first = autoplay_->arrived_scene();
            ++entered.second;
            // A lead-in that asked for more scenes than it found has found the deepest.
            const int reached = std::min(autoplay_->lead_reached(), tour_asked_lead_);
            // Asked for 3 and reaching 2 records 2, and choose_tour_visit() stops offering deeper
            // leads for this level.
            if (reached < tour_asked_lead_) tour_deepest_[tour_level_] = reached;
            const std::string here = scene_class_name(director().running_scene());
            auto& start = tour_starts_[tour_level_][reached];
            // A scene between levels is no place to score, so the name from an earlier visit
            // stays, or else the scene the autoplay arrived in is used.
            if (!Autoplay::between_levels(here)) start.first = here;
            if (start.first.empty()) start.first = entered.first;
            ++start.second;
        }
        watch_input_switch();
        return;
    }
    // Short visits, many of them: each level is entered again and again, its lead-ins
    // taking turns through its scenes.
    const long share = std::clamp(opts_.monkey / Autoplay::kLevels, 1L, kTourVisitEvents);
    const bool left = director().ended() || Autoplay::between_levels(scene_class_name(director().running_scene()));
    // A gesture under way finishes before the tour moves on, unless the level is gone.
    if (left || (tour_sent_ >= share && !gesture_.active)) {
        if (monkey_sent_ < opts_.monkey) tour_next();
        return;
    }
    const long before = monkey_sent_;
    // Once the share is used up this merely carries the last gesture to its release. A step may
    // send nothing, so the events are counted by difference.
    if (tour_sent_ < share || gesture_.active) run_monkey_step();
    tour_sent_ += monkey_sent_ - before;
    watch_input_switch();
}

// Input goes in before the tick, so the tick already works with it. One source acts per frame, in
// the order tour, monkey, autoplay, script.
void Session::frame(float dt) {
    if (done_) return;
    if (opts_.tour) {
        tour_frame(dt);
        if (done_) return;
    } else if (opts_.monkey > 0) {
        if (director().ended()) {
            // The game closed itself; a player would start it again.
            relaunch();
            // Game time starts again from zero with the new launch.
            input_off_since_ = -1;
            // Left at 300 from the old launch, it would keep the monkey idle for the first 300 s
            // of the new one.
            next_event_at_ = 0;
            gesture_.active = false;
            return;
        }
        run_monkey_step();
        watch_input_switch();
    } else if (autoplay_) {
        autoplay_->frame(dt);
    } else if (!script_.empty()) {
        run_script_step();
    }
    // Everything a frame asks to save is written once, durably, when the frame ends.
    store().begin_batch();
    director().tick(dt);
    store().end_batch();
    const bool script_over = !script_.empty() && player_.finished();
    const bool monkey_over = opts_.monkey > 0 && monkey_sent_ >= opts_.monkey && !gesture_.active;
    // An explicit limit wins, even 0, which ends the run after its first frame. The default of 60
    // s applies to a headless run with no script, monkey or autoplay, which has nothing else to
    // end it; -1 means no limit.
    const double limit = opts_.seconds >= 0 ? opts_.seconds
                       : (opts_.headless && script_.empty() && opts_.monkey == 0 && !autoplay_)
                           ? kDefaultHeadlessSeconds
                           : -1;
    // Runs before the test for a closed game, so a game that quits in the middle of the story is a
    // failure and not a normal exit.
    if (autoplay_ && !opts_.tour) after_autoplay_frame();
    if (opts_.monkey == 0 && director().ended()) {
        status_ = director().exit_status();
        done_ = true;
    }
    // The small margin absorbs rounding: many steps of 1/60 s can add up to slightly less than the
    // limit.
    if (script_over || monkey_over || (limit >= 0 && director().time() + 1e-6 >= limit)) done_ = true;
}

namespace {
// A line such as "VmRSS:   51200 kB" gives 51200, since atol() skips the blanks and stops at the
// unit. Returns -1 when the file or the field is missing.
long status_kib(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(field) + ":";
    while (std::getline(in, line))
        if (line.rfind(prefix, 0) == 0) return std::atol(line.c_str() + prefix.size());
    return -1;
}
}  // namespace

// Turns the autoplay's state into the run's: a failure or a closed game ends it, and a finished
// story counts as a cycle and starts the next until opts_.cycles is reached.
void Session::after_autoplay_frame() {
    // Once the story is over the window is the player's: the frame loop's own end rules hold.
    if (done_ || cycles_done_ >= opts_.cycles) return;
    if (autoplay_->failed()) {
        complain("autoplay: " + autoplay_->failure() + " (t=" + std::to_string(director().time()) + " s, in " +
                 scene_class_name(director().running_scene()) + ")");
        failed_ = true;
        done_ = true;
        return;
    }
    if (director().ended()) {
        complain("autoplay: the game ended itself in " + scene_class_name(director().running_scene()));
        failed_ = true;
        done_ = true;
        return;
    }
    if (!autoplay_->finished()) return;
    ++cycles_done_;
    autoplay_levels_ = autoplay_->levels_completed();
#ifdef __GLIBC__
    // Freed memory the allocator still holds would hide or fake growth: give it back first.
    malloc_trim(0);
#endif
    // Printed before the relaunch, so the figures include the application that just played.
    // Comparing the lines of successive cycles shows growth.
    std::printf("autoplay: cycle %d: %d levels completed, %d skipped, %.1f s of game time, rss %ld KiB, "
                "live objects %ld, live actions %ld, textures %zu\n",
                cycles_done_, autoplay_->levels_completed(), autoplay_->levels_skipped(), director().time(),
                status_kib("VmRSS"), Ref::live_objects(), Action::live_actions(), textures().size());
    std::fflush(stdout);
    if (cycles_done_ >= opts_.cycles) {
        // In the window the photo stays until the person watching closes it.
        if (opts_.headless) done_ = true;
        return;
    }
    relaunch();
    // A failed launch has set done_, and then there is no game to play.
    if (!done_) autoplay_->start();
}

bool Session::done() const { return done_ || stop_request() != 0; }

int Session::finish() {
    // Read once, so the message and the exit status name the same signal even if another arrives
    // meanwhile.
    const int stopped_by = stop_request();
    if (stopped_by) complain(std::string("stopped by ") + signal_name(stopped_by) + "; saving and exiting");
    bool output_lost = false;
    // Taken before screenshot_lost_ is tested, so the final picture counts as well as those lost
    // during play.
    if (!opts_.screenshot.empty()) take_screenshot(opts_.screenshot);
    if (screenshot_lost_) output_lost = true;
    // Flushed first, so that unsaved() reports what could not be written at all.
    store().flush();
    if (store().unsaved()) {
        complain("progress was not saved (" + store().last_error() + ")");
        output_lost = true;
    }
    if (opts_.dump_store) std::fputs(store().dump().c_str(), stdout);
    if (opts_.tour) {
        std::string entered, per_scene, seen;
        for (const auto& [level, e] : tour_entered_)
            entered += (entered.empty() ? "" : ", ") + std::to_string(level) + " " + e.first + " x" + std::to_string(e.second);
        for (const auto& [scene, n] : events_in_scene_)
            per_scene += (per_scene.empty() ? "" : ", ") + scene + "=" + std::to_string(n);
        for (const std::string& scene : scenes_seen_) seen += (seen.empty() ? "" : ", ") + scene;
        std::printf("monkey tour: %ld events sent, %d launches, levels entered %zu of %d, %zu distinct scenes "
                    "visited, longest input-off %.2f s%s; levels: %s; events per scene: %s; scenes visited: %s\n",
                    monkey_sent_, launches_, tour_entered_.size(), Autoplay::kLevels, scenes_seen_.size(),
                    longest_input_off_, failed_ ? ", FAILED" : "", entered.c_str(), per_scene.c_str(), seen.c_str());
        std::fflush(stdout);
    } else if (opts_.monkey > 0) {
        std::printf("monkey: %ld events sent, %d launches, %zu distinct scenes visited, longest input-off %.2f s%s\n",
                    monkey_sent_, launches_, scenes_seen_.size(), longest_input_off_, failed_ ? ", FAILED" : "");
        std::fflush(stdout);
    }
    if (autoplay_ && !opts_.tour && !failed_) {
        std::printf("autoplay: %s after %d cycle%s; peak rss %ld KiB\n",
                    cycles_done_ >= opts_.cycles ? "the story played through" : "stopped", cycles_done_,
                    cycles_done_ == 1 ? "" : "s", status_kib("VmHWM"));
        std::fflush(stdout);
    }
    // A stop request outranks failures: SIGTERM, 15, gives 143 even if output was lost.
    if (stopped_by) return 128 + stopped_by;
    // A failing run never returns 0: a nonzero status from the game, such as 3, is kept, and 0
    // becomes 1.
    if (failed_ || output_lost) return status_ ? status_ : 1;
    return status_;
}

}  // namespace engine
