/*
 * Plays the game's story without a player by running a queue of steps, one of which is at the
 * front at a time. A step plays script commands, polls a condition until it holds or times out, or
 * runs a callback. Callbacks mostly queue the steps that follow, so the route through title,
 * selection, loading and level grows as scenes arrive. What the game does comes back through the
 * trace observer, which records scenes and counts fanfares and camera clicks for the conditions to
 * read. begin() must set all this up before frame() has anything to do, and the first failure
 * empties the queue.
 */
#include "engine/backend/headless/autoplay.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/core/director.h"
#include "engine/render/frame.h"
#include "engine/render/image_io.h"
#include "engine/system/log.h"
#include "engine/system/store.h"
#include "engine/system/trace.h"

namespace engine {

namespace {

// Where a player touches between levels (design units of the running screen).
constexpr float kPlayButton[] = {384, 150};   // title screen
constexpr float kLevelCard[] = {384, 512};    // level selection
constexpr float kNextArrow[] = {700, 512};    // level selection
constexpr float kRewardYes[] = {258, 366};    // the reward popup's yes button
constexpr float kNextButton[] = {700, 1000};  // the panel's pulsing next button
// Game-time waits, in seconds.
constexpr double kTitleSettle = 2.9;       // the title's buttons pop in after it is entered
constexpr double kSelectionSettle = 2.6;   // the page turn, then the card slides in
constexpr double kArrowSlide = 1.5;        // the card slides out and in again
constexpr double kPopupOpens = 0.9;        // the card's press feedback, then the popup
constexpr double kVideoStarts = 1.3;       // the yes button waits 1.2 s before the video
constexpr double kUnlockSettles = 1.0;     // the popup closes, the card turns white
constexpr double kStandInSettle = 2.0;     // a level without its scene yet, before back
constexpr double kCompletionGrace = 8.0;   // the completion may follow the last touch late
constexpr double kUnlockTimeout = 15.0;
constexpr double kSceneTimeout = 8.0;
constexpr double kLoadingTimeout = 20.0;   // the loading screen into a level's scene
constexpr double kPausePaced = 2.5;        // each completion, in the window
constexpr double kPhotoPaced = 6.0;        // the photo at the end, in the window
constexpr double kPhotoHeadless = 1.5;     // the photo's burst settles

constexpr const char* kBetweenLevels[] = {"MainScreen", "Level_Screen", "Loading_Screen"};
constexpr const char* kFanfare = "View_Complete_Sfx.mp3";
constexpr const char* kCameraClick = "camera_click.mp3";
// Scripts written before levels were numbered in their names.
constexpr std::pair<int, const char*> kOlderScriptNames[] = {{4, "spa_bride.script"}, {5, "spa_groom.script"}};

ScriptCommand command(ScriptCommand::Kind kind, double a = 0, double b = 0) {
    ScriptCommand c{};
    c.kind = kind;
    c.a = a;
    c.b = b;
    return c;
}
ScriptCommand tap(const float (&p)[2]) { return command(ScriptCommand::tap, p[0], p[1]); }
// Callers pass "target time minus now", which is negative once the target has passed; the clamp
// turns that into no wait at all.
ScriptCommand wait(double seconds) {
    ScriptCommand c = command(ScriptCommand::wait);
    c.seconds = std::max(0.0, seconds);
    return c;
}
ScriptCommand screenshot(std::string name) {
    ScriptCommand c = command(ScriptCommand::screenshot);
    c.text = std::move(name);
    return c;
}

// The exact comparison works because these coordinates are whole numbers, which float and double
// both hold without rounding.
bool at(const ScriptCommand& c, const float (&p)[2]) {
    return c.kind == ScriptCommand::tap && c.a == p[0] && c.b == p[1];
}
bool touches(const ScriptCommand& c) {
    return c.kind == ScriptCommand::tap || c.kind == ScriptCommand::down || c.kind == ScriptCommand::drag;
}

// Pads to two digits, 3 becoming "03", so that the pictures sort by level in a folder.
std::string two_digits(int level) {
    char s[8];
    std::snprintf(s, sizeof s, "%02d", level);
    return s;
}

// False means the file could not be opened, and text is then left alone. An empty file still
// counts as read.
bool read_file(const std::string& path, std::string& text) {
    std::ifstream in(path);
    if (!in) return false;
    std::stringstream ss;
    ss << in.rdbuf();
    text = ss.str();
    return true;
}

// Box filter: each small pixel is the mean of the block of the frame it covers.
Framebuffer scaled_down(const Framebuffer& src, int width) {
    // The picture is only ever shrunk, since a width above the source's falls back to the
    // source's. The height keeps the proportions, rounded down: 768 x 1024 at width 256 gives 256
    // x 341.
    const int w = std::min(width, src.width());
    const int h = std::max(1, src.height() * w / src.width());
    Framebuffer out(w, h);
    for (int y = 0; y < h; ++y) {
        const int y0 = y * src.height() / h, y1 = std::max(y0 + 1, (y + 1) * src.height() / h);
        for (int x = 0; x < w; ++x) {
            // Integer bounds make neighbouring blocks meet without gaps: from 768 to 256 pixels, x
            // = 1 covers columns 3 to 5. The max keeps a block at least one pixel wide, so n below
            // is never zero.
            const int x0 = x * src.width() / w, x1 = std::max(x0 + 1, (x + 1) * src.width() / w);
            unsigned long sum[4] = {0, 0, 0, 0};
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx) {
                    const std::uint32_t p = src.at(sx, sy);
                    for (int k = 0; k < 4; ++k) sum[k] += (p >> (8 * k)) & 0xFF;
                }
            const auto n = static_cast<unsigned long>((x1 - x0) * (y1 - y0));
            std::uint32_t p = 0;
            // Adding n / 2 rounds to the nearest value instead of down: a sum of 10 over 4 pixels
            // gives 12 / 4 = 3. Each byte of the pixel is averaged on its own, so the channel
            // order does not matter.
            for (int k = 0; k < 4; ++k) p |= std::uint32_t((sum[k] + n / 2) / n) << (8 * k);
            out.at(x, y) = p;
        }
    }
    return out;
}

}  // namespace

// Cuts out what happens inside the level: everything after the last tap on the level card that
// comes before the end mark. The end is the first tap on the next button or the first screenshot
// with "complete" in its name, or else the end of the script. Thus play, card, wait 3, tap A, next
// becomes wait 3, tap A. Without a card tap before the end the result is empty.
std::vector<ScriptCommand> level_part(const std::vector<ScriptCommand>& script) {
    std::size_t end = script.size();
    for (std::size_t i = 0; i < script.size(); ++i) {
        const ScriptCommand& c = script[i];
        if (at(c, kNextButton) ||
            (c.kind == ScriptCommand::screenshot && c.text.find("complete") != std::string::npos)) {
            end = i;
            break;
        }
    }
    // Searching backwards from the end finds the last card tap, so for a level that was locked the
    // tap that only opened the reward popup is left out.
    std::size_t begin = end;
    while (begin > 0 && !at(script[begin - 1], kLevelCard)) --begin;
    if (begin == 0) return {};
    std::vector<ScriptCommand> part;
    // The script's own screenshots are dropped; play_level() puts in its own.
    for (std::size_t i = begin; i < end; ++i)
        if (script[i].kind != ScriptCommand::screenshot) part.push_back(script[i]);
    return part;
}

// Returns an empty string on success and a message otherwise. A level with no readable file is
// simply left out of the plans, but a script that does not parse or has no touches stops the
// loading at once, with the levels read before it still in plans.
std::string load_level_plans(const std::string& dir, std::map<int, LevelPlan>& plans) {
    plans.clear();
    for (int level = 1; level <= Autoplay::kLevels; ++level) {
        std::vector<std::string> names = {"level" + std::to_string(level) + ".script"};
        for (auto [n, older] : kOlderScriptNames)
            if (n == level) names.emplace_back(older);
        // The numbered name is tried first, and the first file that opens is used even if an older
        // name exists as well.
        for (const std::string& name : names) {
            const std::string path = dir + "/" + name;
            std::string text;
            if (!read_file(path, text)) continue;
            std::vector<ScriptCommand> script;
            if (auto err = parse_script(text, path, script)) return *err;
            LevelPlan plan{level, path, level_part(script)};
            // play_level() picks the first and the middle touch by index, so a plan without
            // touches must not get past here.
            if (std::none_of(plan.commands.begin(), plan.commands.end(), touches))
                return path + ": no touches between the level card and the level's end";
            plans[level] = std::move(plan);
            break;
        }
    }
    if (plans.empty()) return "no level scripts in " + dir;
    return "";
}

Autoplay::Autoplay(std::map<int, LevelPlan> plans, Options opts, Covered covered, SaveFrame save)
    : plans_(std::move(plans)), opts_(std::move(opts)), covered_(std::move(covered)), save_(std::move(save)) {}

// The observer set in begin() captures this, so it has to be removed before the object goes away.
Autoplay::~Autoplay() { trace().set_observer(nullptr); }

// The commands wait in their own step and reach player_ only when frame() gets to it, so several
// calls in a row play one after another instead of replacing each other.
void Autoplay::play(std::vector<ScriptCommand> commands) {
    Step s;
    s.kind = Step::play;
    s.commands = std::move(commands);
    steps_.push_back(std::move(s));
}

// The timeout counts from the moment the step reaches the front of the queue, not from this call;
// when it runs out, why becomes the failure.
void Autoplay::until(std::function<bool()> done, double timeout, std::string why) {
    Step s;
    s.kind = Step::until;
    s.done = std::move(done);
    s.timeout = timeout;
    s.why = std::move(why);
    steps_.push_back(std::move(s));
}

void Autoplay::then(std::function<void()> action) {
    Step s;
    s.kind = Step::act;
    s.action = std::move(action);
    steps_.push_back(std::move(s));
}

void Autoplay::await_scene(std::vector<std::string> names, double timeout, std::string why,
                           std::function<void(const std::string&, double)> next) {
    // Counted from now: the touch that leads there is queued before this wait and may change
    // the scene in the very frame it is sent.
    auto from = std::make_shared<std::size_t>(scenes_.size());
    // Shared by the two steps queued below: the polling one writes the scene it found and the
    // callback reads it.
    auto found = std::make_shared<std::pair<std::string, double>>();
    until(
        [this, from, found, names] {
            // Scenes are checked in the order they were entered, so the earliest match is taken
            // even if others have followed within the same frame. Scenes that do not match are
            // passed over, and an empty list of names accepts the first scene to come.
            for (std::size_t i = *from; i < scenes_.size(); ++i) {
                if (names.empty()) {
                    *found = scenes_[i];
                    return true;
                }
                for (const std::string& n : names) {
                    // A name ending in a colon matches as a prefix: "Interim:" accepts any scene
                    // whose name starts with it. Other names must match in full.
                    const bool prefix = !n.empty() && n.back() == ':';
                    if (prefix ? scenes_[i].first.rfind(n, 0) == 0 : scenes_[i].first == n) {
                        *found = scenes_[i];
                        return true;
                    }
                }
            }
            return false;
        },
        timeout, std::move(why));
    then([found, next] { next(found->first, found->second); });
}

bool Autoplay::between_levels(const std::string& scene) {
    return std::any_of(std::begin(kBetweenLevels), std::end(kBetweenLevels),
                       [&](const char* n) { return scene == n; });
}

// A route_ of 0 means the whole story; route() sets a level from 1 to kLevels, and choose() and
// open_card() branch on this.
void Autoplay::start() {
    route_ = 0;
    lead_ = 0;
    begin();
}

void Autoplay::route(int level, int lead) {
    route_ = std::clamp(level, 1, kLevels);
    lead_ = std::max(0, lead);
    begin();
}

void Autoplay::begin() {
    arrived_scene_.clear();
    leading_ = false;
    lead_reached_ = 0;
    steps_.clear();
    step_started_ = false;
    // Loading an empty script drops whatever an earlier run left in the player. scenes_ is emptied
    // before the first await_scene() below, which notes its size as the place to start looking.
    player_.load({});
    scenes_.clear();
    fanfares_ = photos_ = fanfares_at_start_ = 0;
    card_tapped_at_ = -1;
    completed_ = skipped_ = 0;
    finished_ = false;
    failure_.clear();
    trace().set_observer([this](const TraceEvent& e) { on_event(e); });
    await_scene({"MainScreen"}, kSceneTimeout, "the title screen never came", [this](const std::string&, double t) {
        // The wait is measured from the scene's entry time t, not from now: a title entered at 0.5
        // and noticed at 0.6 leaves 2.8 of the 2.9 seconds.
        play({wait(t + kTitleSettle - director().time()), tap(kPlayButton)});
        await_scene({"Level_Screen"}, kSceneTimeout, "the play button did not lead to the level selection",
                    [this](const std::string&, double t) { on_selection(1, t); });
    });
}

void Autoplay::on_event(const TraceEvent& e) {
    if (e.type == "scene") {
        scenes_.emplace_back(e.get("name"), e.t);
        // Measures how long the card takes to open the loading screen, for on_loading() to use
        // later. The -1 means that no tap is being timed, so a loading screen reached by the next
        // button does not change the figure.
        if (card_tapped_at_ >= 0 && scenes_.back().first == "Loading_Screen") {
            card_to_loading_ = e.t - card_tapped_at_;
            card_tapped_at_ = -1;
        }
    } else if (e.type == "sound") {
        const std::string file = e.get("file");
        if (file == kFanfare) ++fanfares_;
        if (file == kCameraClick) ++photos_;
    }
}

// Keeps the first reason only. The copy must come before the clear, because why may be a reference
// into the very step that is being removed.
void Autoplay::fail(const std::string& why) {
    if (failure_.empty()) failure_ = why;
    steps_.clear();
}

// Without a screenshot folder this does nothing. A positive width renders a frame here and shrinks
// it; otherwise the save_ callback writes the picture. A picture that cannot be saved is reported
// but does not stop the story.
void Autoplay::shoot(const std::string& name) {
    if (opts_.screenshots.empty()) return;
    const std::string path = opts_.screenshots + "/" + name;
    bool ok = false;
    if (opts_.screenshot_width > 0) {
        Framebuffer fb;
        render_frame(fb);
        ok = write_png(scaled_down(fb, opts_.screenshot_width), path);
    } else {
        ok = save_ && save_(path);
    }
    if (!ok) report("autoplay: could not save the picture %s", path.c_str());
}

// upper_bound finds the first key strictly above level: with plans for 1, 2 and 5 this is true for
// 2 and false for 5.
bool Autoplay::later_plan(int level) const { return plans_.upper_bound(level) != plans_.end(); }

// Expects the selection to be showing the card of this level, since choose() taps whatever card is
// in the middle.
void Autoplay::on_selection(int level, double entered) {
    play({wait(entered + kSelectionSettle - director().time())});
    then([this, level] { choose(level); });
}

void Autoplay::choose(int level) {
    // A route pages on until its level is reached, whether or not that level has a plan. The story
    // pages past each level without a plan, counting it as skipped, and ends when no later plan is
    // left.
    if (route_ > 0 ? level < route_ : !has_plan(level)) {
        if (route_ == 0) {
            ++skipped_;
            trace().emit("autoplay", {{"level", level}, {"event", "skipped"}});
            if (!later_plan(level)) return finish_story();
        }
        play({tap(kNextArrow), wait(kArrowSlide)});
        // The level goes up by one for each tap on the arrow, which keeps the number in step with
        // the card on show.
        then([this, level] { choose(level + 1); });
        return;
    }
    const std::string key = "Level_Open[" + std::to_string(level) + "]";
    // A locked level's card opens the reward popup instead of the level. After the unlock the card
    // is tapped a second time, by open_card().
    if (!store().get_bool(key)) {
        play({tap(kLevelCard), wait(kPopupOpens), tap(kRewardYes), wait(kVideoStarts)});
        until([key] { return store().get_bool(key); }, kUnlockTimeout,
              "level " + std::to_string(level) + " stayed locked: the rewarded video was not watched to the end");
        then([level] { trace().emit("autoplay", {{"level", level}, {"event", "unlocked"}}); });
        play({wait(kUnlockSettles)});
    }
    then([this, level] { open_card(level); });
}

void Autoplay::open_card(int level) {
    // The steps queued from here start within the same frame, so the current time stands for the
    // time of the tap.
    card_tapped_at_ = director().time();
    if (route_ > 0) return enter(level);
    play_level(level, {tap(kLevelCard)}, 0);
}

// Follows one card to the first scene after its loading screen and, if asked, some way into the
// level. Once these steps are done the queue is empty and finished_ stays false, since only
// finish_story() sets it.
void Autoplay::enter(int level) {
    route_tapped_at_ = director().time();
    play({tap(kLevelCard)});
    const std::string name = "level " + std::to_string(level);
    await_scene({"Loading_Screen"}, kSceneTimeout, "the card of " + name + " did not open its loading screen",
                [this, name, level](const std::string&, double) {
                    await_scene({}, kLoadingTimeout, "the loading screen of " + name + " led nowhere",
                                [this, name, level](const std::string& scene, double) {
                                    if (between_levels(scene)) return fail("the loading screen of " + name + " led to " + scene);
                                    arrived_scene_ = scene;
                                    if (lead_ > 0 && has_plan(level)) lead_in(level);
                                });
                });
}

// Plays the level's script only until lead_ more scenes have followed the one arrived at. The
// caller must have checked that the level has a plan, because at() throws without one.
void Autoplay::lead_in(int level) {
    leading_ = true;
    std::vector<ScriptCommand> commands = plans_.at(level).commands;
    // The author's first wait counts from the tap on the card.
    if (!commands.empty() && commands.front().kind == ScriptCommand::wait)
        commands.front().seconds = std::max(0.0, commands.front().seconds - (director().time() - route_tapped_at_));
    // Taken after the arrival, so the level's first scene is not counted: with lead_ at 2, the
    // play stops at the second scene after it.
    const std::size_t from = scenes_.size();
    play(std::move(commands));
    // back() is the step that play() has just queued, so nothing may be queued between the two.
    steps_.back().enough = [this, from] {
        int followed = 0;
        for (std::size_t i = from; i < scenes_.size(); ++i) {
            if (between_levels(scenes_[i].first)) return true;  // the level is over
            ++followed;
        }
        lead_reached_ = followed;
        return followed >= lead_;
    };
    // Runs whether the play was cut short or its script ran out, so leading_ does not stay set.
    then([this] { leading_ = false; });
}

void Autoplay::on_loading(int level, double entered) {
    if (!has_plan(level)) {
        // A level whose scene or script is not there yet: back to the selection, then on.
        await_scene({"Interim:", "Level_Screen"}, kSceneTimeout, "the loading screen of level " +
                    std::to_string(level) + " led nowhere", [this, level](const std::string& name, double t) {
            // Returning to the selection with the same level lets choose() see that it has no
            // plan, count it as skipped and page on.
            if (name == "Level_Screen") return on_selection(level, t);
            play({wait(t + kStandInSettle - director().time()), command(ScriptCommand::back)});
            await_scene({"Level_Screen"}, kSceneTimeout, "back did not lead to the level selection",
                        [this, level](const std::string&, double t2) { on_selection(level, t2); });
        });
        return;
    }
    // The author's first wait counts from the tap on the card, which opens the loading
    // screen card_to_loading_ later; the next button opens it sooner.
    play_level(level, {}, director().time() - (entered - card_to_loading_));
}

// already is the time that has passed since the tap the script counts from, and it is taken off
// the first wait: 10 seconds with 0.6 already gone leaves 9.4. A script that does not begin with a
// wait is played as it is.
void Autoplay::play_level(int level, std::vector<ScriptCommand> lead_in, double already) {
    std::vector<ScriptCommand> commands = plans_.at(level).commands;
    if (!commands.empty() && commands.front().kind == ScriptCommand::wait)
        commands.front().seconds = std::max(0.0, commands.front().seconds - already);
    std::vector<std::size_t> touch_at;
    for (std::size_t i = 0; i < commands.size(); ++i)
        if (touches(commands[i])) touch_at.push_back(i);
    const std::string prefix = "level" + two_digits(level) + "_";
    // The later position is filled first, so that the index of the first touch still holds for the
    // second insertion. With 5 touches the middle picture comes before the third; with a single
    // touch both come before it, start first.
    commands.insert(commands.begin() + std::ptrdiff_t(touch_at[touch_at.size() / 2]), screenshot(prefix + "mid.png"));
    commands.insert(commands.begin() + std::ptrdiff_t(touch_at.front()), screenshot(prefix + "start.png"));
    commands.insert(commands.begin(), lead_in.begin(), lead_in.end());
    then([this, level] {
        // Noted before the touches begin, so that a fanfare heard while they are still playing
        // counts as this level's completion.
        fanfares_at_start_ = fanfares_;
        trace().emit("autoplay", {{"level", level}, {"event", "start"}});
    });
    play(std::move(commands));
    then([this, level] { level_ends(level); });
}

void Autoplay::level_ends(int level) {
    // If the fanfare has already sounded during the play, this passes at once; the grace period
    // matters only when it comes after the last touch.
    until([this] { return fanfares_ > fanfares_at_start_; }, kCompletionGrace,
          "level " + std::to_string(level) + " did not complete: its touches ran out first");
    then([this, level] {
        ++completed_;
        trace().emit("autoplay", {{"level", level}, {"event", "complete"}});
        shoot("level" + two_digits(level) + "_complete.png");
        if (opts_.paced) play({wait(kPausePaced)});
        if (level == kLevels || !later_plan(level)) return finish_story();
        play({tap(kNextButton)});
        // The next button leads to the loading screen when the following level is open and to the
        // selection when it is locked, so both are accepted and the story goes on from either.
        await_scene({"Loading_Screen", "Level_Screen"}, kSceneTimeout,
                    "the next button of level " + std::to_string(level) + " led nowhere",
                    [this, level](const std::string& name, double t) {
                        if (name == "Level_Screen") return on_selection(level + 1, t);
                        on_loading(level + 1, t);
                    });
    });
}

void Autoplay::finish_story() {
    // The camera click is counted from the trace. It is required only if the last level has a
    // plan, as a shorter set of plans never gets to the photo.
    if (has_plan(kLevels) && photos_ == 0) return fail("the story ended without the wedding photo");
    play({wait(opts_.paced ? kPhotoPaced : kPhotoHeadless)});
    then([this] {
        trace().emit("autoplay", {{"event", "end"}, {"completed", completed_}, {"skipped", skipped_}});
        finished_ = true;
    });
}

// Called once per frame. Steps that finish at once run one after another in the same call, while a
// play step in progress or a condition not yet met ends it until the next frame.
void Autoplay::frame(float dt) {
    if (finished_ || failed()) return;
    // An advertisement takes every touch: the story's clock waits for it.
    if (covered_ && covered_()) {
        player_.hold(dt);
        // Moving the start along keeps covered time out of the timeout: a 15 second wait begun at
        // 30 and covered for 5 seconds fails after 50, not 45.
        step_began_ += dt;
        return;
    }
    const auto shot = [this](const std::string& name) { shoot(name); };
    while (!steps_.empty() && !failed()) {
        Step& s = steps_.front();
        if (!step_started_) {
            step_started_ = true;
            step_began_ = director().time();
            if (s.kind == Step::play) player_.load(s.commands);
        }
        if (s.kind == Step::play) {
            // A play is cut only while no finger is down, so that a touch or drag in progress gets
            // its release.
            const bool cut = s.enough && !player_.finger().down && s.enough();
            if (!player_.finished() && !cut) {
                player_.step(shot);
                return;
            }
            // Throws away the rest of the script, which would otherwise stay loaded in the player.
            if (cut) player_.load({});
        } else if (s.kind == Step::until) {
            if (!s.done()) {
                // fail() empties the queue and leaves s dangling, so the function must return
                // without touching s again.
                if (director().time() - step_began_ > s.timeout) fail(s.why);
                return;
            }
        } else {
            // The action is moved out and its step removed before the call, because it may queue
            // new steps or clear the queue through fail().
            auto action = std::move(s.action);
            steps_.pop_front();
            step_started_ = false;
            action();
            continue;
        }
        steps_.pop_front();
        step_started_ = false;
    }
}

}  // namespace engine
