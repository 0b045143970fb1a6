// Plays the whole story by touch, from the title screen to the wedding photo: each level's
// part of the script its author played, joined by the way a player goes from level to level
// (the title screen's play button, the level selection with its rewarded-video unlock, the
// pulsing next button). Everything goes through the same input dispatcher as a finger; the
// autoplay only watches the trace (scenes entered, sounds) and the store (which levels are open).
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/backend/headless/script.h"
#include "engine/backend/headless/script_player.h"

namespace engine {

struct TraceEvent;

// The part of a played level script that plays the level itself: after its last tap on the
// level card before the level's end, up to that end (the first screenshot whose name holds
// "complete", else the first tap on the next button, else the end of the script). The
// author's screenshots are left out. Empty when the script never opens a level.
std::vector<ScriptCommand> level_part(const std::vector<ScriptCommand>& script);

struct LevelPlan {
    int level = 0;
    std::string file;
    std::vector<ScriptCommand> commands;
};

// The plans of the levels whose scripts are in dir ("level<N>.script"; levels 4 and 5 are
// also found under their first names). A level without a script is not played. Returns the
// reason when a script cannot be read or holds no level; "" when all is well.
std::string load_level_plans(const std::string& dir, std::map<int, LevelPlan>& plans);

class Autoplay {
public:
    static constexpr int kLevels = 15;

    struct Options {
        std::string screenshots;  // folder for each level's start, mid-way and complete pictures
        int screenshot_width = 0;  // > 0: pictures scaled down to this width
        bool paced = false;        // in the window: pauses a person can follow
    };
    using Covered = std::function<bool()>;
    using SaveFrame = std::function<bool(const std::string&)>;

    Autoplay(std::map<int, LevelPlan> plans, Options opts, Covered covered, SaveFrame save);
    ~Autoplay();
    Autoplay(const Autoplay&) = delete;
    Autoplay& operator=(const Autoplay&) = delete;

    // Begins the story again; call right after the game launched.
    void start();
    // Takes the game from its title screen into the level's own scene (unlocking it with the
    // rewarded video when locked) and stops there, for random play inside one level at a
    // time. With lead > 0 it then plays the level by its plan until that many scenes have
    // followed the first (or the plan runs out), so that random play starts deeper in the
    // level. Call right after the game launched.
    void route(int level, int lead = 0);
    // The route reached its level (and the lead-in is over); the name of the scene the level
    // opened with.
    bool arrived() const { return !arrived_scene_.empty() && !leading_; }
    const std::string& arrived_scene() const { return arrived_scene_; }
    // Scenes that followed the first during the lead-in; fewer than asked for when the plan
    // ran out first.
    int lead_reached() const { return lead_reached_; }
    // The screens between levels: a level is over when one of them runs.
    static bool between_levels(const std::string& scene);
    // This frame's input, before the tick.
    void frame(float dt);

    bool finished() const { return finished_; }
    bool failed() const { return !failure_.empty(); }
    const std::string& failure() const { return failure_; }
    int levels_completed() const { return completed_; }
    int levels_skipped() const { return skipped_; }
    const ScriptPlayer::Finger& finger() const { return player_.finger(); }

private:
    struct Step {
        enum Kind { play, until, act } kind = act;
        std::vector<ScriptCommand> commands;  // play
        std::function<bool()> enough;         // play: ends it early, between two gestures
        std::function<bool()> done;           // until
        double timeout = 0;
        std::string why;
        std::function<void()> action;  // act
    };
    void play(std::vector<ScriptCommand> commands);
    void until(std::function<bool()> done, double timeout, std::string why);
    void then(std::function<void()> action);
    // Waits for one of the scenes (a name, or a prefix ending in ':'; none: any scene), then
    // goes on with it.
    void await_scene(std::vector<std::string> names, double timeout, std::string why,
                     std::function<void(const std::string& name, double at)> next);

    void begin();
    void on_event(const TraceEvent& e);
    void on_selection(int level, double entered);
    void choose(int level);
    void open_card(int level);
    void on_loading(int level, double entered);
    void enter(int level);
    void lead_in(int level);
    void play_level(int level, std::vector<ScriptCommand> lead_in, double already);
    void level_ends(int level);
    void finish_story();
    void fail(const std::string& why);
    void shoot(const std::string& name);
    bool has_plan(int level) const { return plans_.count(level) != 0; }
    bool later_plan(int level) const;

    std::map<int, LevelPlan> plans_;
    Options opts_;
    Covered covered_;
    SaveFrame save_;
    ScriptPlayer player_;
    std::deque<Step> steps_;
    bool step_started_ = false;
    double step_began_ = 0;

    std::vector<std::pair<std::string, double>> scenes_;  // scene events of this run
    int fanfares_ = 0, photos_ = 0, fanfares_at_start_ = 0;
    double card_tapped_at_ = -1;
    double card_to_loading_ = 1.0;  // measured at the first card tap
    int completed_ = 0, skipped_ = 0;
    bool finished_ = false;
    std::string failure_;
    int route_ = 0;  // > 0: only the way into this level
    int lead_ = 0;   // scenes of the level to play through by its plan after arriving
    int lead_reached_ = 0;
    bool leading_ = false;
    double route_tapped_at_ = 0;  // the tap on the level's card
    std::string arrived_scene_;
};

}  // namespace engine
