// From the moment a scene's replacement begins (the back key, a panel button), the scene
// being left starts no sound, no host call and no scene change, although its actions and
// timers still run while it fades or turns away. Every level is played by its own script
// from the level selection, and left a few frames before one of its own timers would start
// something; the locked dress of level 10 is left between its yes and the video.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/Level_Router.h"
#include "bridge/Host_Callbacks.h"
#include "common/Activity_Scene.h"
#include "common/Category_Panel.h"
#include "common/Reward_Popup.h"
#include "common/Setting_Panal.h"
#include "engine/backend/headless/autoplay.h"
#include "engine/backend/headless/harness.h"
#include "engine/backend/headless/script_player.h"
#include "engine/core/director.h"
#include "engine/render/sprite.h"
#include "engine/system/store.h"
#include "engine/system/trace.h"
#include "engine/ui/menu.h"
#include "engine/ui/menu_item.h"
#include "engine/ui/scroll_view.h"
#include "game/globals.h"
#include "game/progress_keys.h"
#include "scenes/dressup/Dressup.h"

namespace {

using engine::director;
using engine::Node;
using engine::ScriptCommand;
using engine::Vec2;

enum class Way { back, home, level, replay };
constexpr const char* kWayNames[] = {"back", "home", "level", "replay"};

constexpr Vec2 kLevelCard{384, 512};
constexpr double kSelectionSettle = 3.0;  // the card slides in and input comes back
// The press comes this many frames before the timer's moment: enough for a tap's two frames
// and the leave to begin, well inside the fade (1 s) or the press feedback and page turn.
constexpr int kNearest = 4, kFarthest = 30;
constexpr int kTailFrames = 180;  // timers may still run once the script has ended

// Something a scene starts: a sound ("sound", its file), a host call ("host_call", its
// method) or a scene change ("scene", the scene entered).
struct Start {
    std::string type, name;
    bool pop = false;
    bool operator==(const Start&) const = default;
};

std::optional<Start> Start_Of(const engine::TraceEvent& e) {
    if (e.type == "sound") return Start{e.type, e.get("file")};
    if (e.type == "host_call") return Start{e.type, e.get("method")};
    if (e.type == "scene") return Start{e.type, e.get("name"), e.get("how") == "pop"};
    return std::nullopt;
}

std::vector<Start> Starts_Since(std::size_t from) {
    std::vector<Start> out;
    const auto& events = engine::trace().events();
    for (std::size_t i = from; i < events.size(); ++i)
        if (auto s = Start_Of(events[i])) out.push_back(*s);
    return out;
}

// What one frame of a played level looked like before its input, and what the scene's own
// work started during its tick.
struct Frame {
    bool can_leave[4] = {};  // the way out takes a press now
    bool touched = false;    // the script sent input this frame
    std::vector<Start> started;
};

Vec2 Centre_In_View(const Node* n) {
    const engine::Size s = n->content_size();
    const Vec2 w = n->convert_to_world_space({s.width / 2, s.height / 2});
    return {w.x, director().win_size().height - w.y};
}

void Tap_Node(engine::Harness& h, const Node* n) {
    const Vec2 at = Centre_In_View(n);
    h.down_view(at);
    h.tick();
    h.up_view(at);
    h.tick();
}

Activity_Scene* Level_Layer() {
    engine::Scene* s = director().running_scene();
    if (!s || s->children().empty() || director().transition()) return nullptr;
    const std::string name = engine::scene_class_name(s);
    for (const char* between : {"Level_Screen", "MainScreen", "Loading_Screen"})
        if (name == between) return nullptr;
    return dynamic_cast<Activity_Scene*>(s->children().front());
}

engine::MenuItem* Panel_Item(const Activity_Scene& layer, Way way) {
    if (!layer.Panel) return nullptr;
    switch (way) {
        case Way::home: return layer.Panel->Home_Item;
        case Way::level: return layer.Panel->Level_Item;
        case Way::replay: return layer.Panel->Replay_Item;
        case Way::back: break;
    }
    return nullptr;
}

bool Takes_A_Press(const Activity_Scene& layer, Way way) {
    if (!director().dispatcher().enabled()) return false;
    if (way == Way::back) return true;
    engine::MenuItem* item = Panel_Item(layer, way);
    if (!item || !item->visible() || !item->parent()) return false;
    const auto* menu = dynamic_cast<const engine::Menu*>(item->parent());
    return menu && menu->visible() && menu->is_enabled() && item->is_enabled();
}

// The locked dress of level 10: the dress category, a locked dress, the popup's yes. The
// rewarded video is asked for 1.2 s after the yes.
void Yes_To_A_Locked_Dress(engine::Harness& h) {
    auto* view = h.layer<Dressup>();
    ASSERT_NE(view, nullptr) << h.scene_name();
    ASSERT_TRUE(director().dispatcher().enabled());
    Tap_Node(h, view->Category_Button[Dressup::kDress]);
    for (int i = 0; i < 600 && (view->Side.Busy() || view->Side.Strip->is_auto_scrolling()); ++i) h.tick();
    ASSERT_EQ(view->Current_Category(), Dressup::kDress);
    // The list opens somewhere along its length: one of the locked dresses is in view.
    const engine::Rect shown = view->Side.Strip->world_view_rect();
    const Node* locked = nullptr;
    for (int n = 1; n <= Category_Panel::kItems && !locked; ++n) {
        const Node* item = view->Side.Items[n];
        const engine::Size s = item->content_size();
        if (view->Side.Is_Locked(n) && shown.contains(item->convert_to_world_space({s.width / 2, s.height / 2})))
            locked = item;
    }
    ASSERT_NE(locked, nullptr) << "no locked dress in view";
    Tap_Node(h, locked);
    h.advance(0.8);
    ASSERT_TRUE(Open_Reward) << "the locked dress offers the video";
    Tap_Node(h, view->Popup->Yes_Button);
}

// How a row reaches its moments: the level's own script, then, for level 10's locked dress,
// a few taps found from the scene's nodes.
struct Lead {
    int level;
    const char* name;
    void (*then)(engine::Harness&) = nullptr;
    double then_after = 0;  // seconds of the script before `then`
};

const std::map<int, engine::LevelPlan>& Plans() {
    static const std::map<int, engine::LevelPlan> plans = [] {
        std::map<int, engine::LevelPlan> p;
        const std::string why = engine::load_level_plans(SAGA_SOURCE_DIR "/scripts", p);
        EXPECT_EQ(why, "");
        return p;
    }();
    return plans;
}

// One playing of a lead from the level selection: frame by frame, recording; or up to a
// frame, where a way out is pressed instead of the script's next input.
class Play {
public:
    explicit Play(const Lead& lead) : lead_(lead) {
        reset_globals();
        First_Time = 1;
        host_callbacks::register_all();
        progress::write_unlock_defaults();
        engine::store().set_bool(progress::level_open_key(lead.level), true);
        Selected_Level = lead.level;
        director().run_with_scene(router::level_route(0)->make());
        h_.advance(kSelectionSettle);
        std::vector<ScriptCommand> commands;
        ScriptCommand tap{ScriptCommand::tap};
        tap.a = kLevelCard.x;
        tap.b = kLevelCard.y;
        commands.push_back(tap);
        if (lead.then) {
            ScriptCommand wait{ScriptCommand::wait};
            wait.seconds = lead.then_after;
            commands.push_back(wait);
        } else {
            const auto& plans = Plans();
            const auto plan = plans.find(lead.level);
            if (plan != plans.end())
                commands.insert(commands.end(), plan->second.commands.begin(), plan->second.commands.end());
        }
        player_.load(std::move(commands));
    }
    ~Play() { reset_globals(); }

    bool over() const { return frames_ >= kTailFrames + script_frames_ && player_.finished(); }

    // The next frame as the lead plays it.
    Frame Step() {
        Frame f;
        if (Activity_Scene* layer = Level_Layer())
            for (int w = 0; w < 4; ++w) f.can_leave[w] = Takes_A_Press(*layer, Way(w));
        if (!player_.finished()) {
            const auto before = player_.finger();
            player_.step([](const std::string&) {});
            const auto& after = player_.finger();
            f.touched = after.touches != before.touches || after.down != before.down ||
                        after.point.x != before.point.x || after.point.y != before.point.y || after.down;
            ++script_frames_;
            if (player_.finished() && lead_.then) {
                lead_.then(h_);
                lead_.then = nullptr;
            }
        }
        const std::size_t from = engine::trace().events().size();
        h_.tick();
        f.started = Starts_Since(from);
        ++frames_;
        return f;
    }

    // Presses the way out instead of the next frame's input; returns the layer being left.
    engine::RefPtr<Node> Press(Way way) {
        Activity_Scene* layer = Level_Layer();
        EXPECT_NE(layer, nullptr) << "no level scene in front";
        if (!layer) return {};
        engine::RefPtr<Node> left(layer);
        if (way == Way::back) {
            h_.back();
            h_.tick();
        } else {
            Tap_Node(h_, Panel_Item(*layer, way));
        }
        return left;
    }

    engine::Harness& h() { return h_; }

private:
    engine::Harness h_;
    engine::ScriptPlayer player_;
    Lead lead_;
    int frames_ = 0, script_frames_ = 0;
};

// A frame at which the way out may be pressed, and what one of the scene's timers starts a
// few frames later (no input in between). Scene changes first, then host calls, then sounds
// that answer the player's play (a praise, a whoosh) rather than the tools' entrance.
struct Moment {
    int press = -1, at = -1;
    Start start;
};

std::optional<Moment> Find_Moment(const std::vector<Frame>& frames, Way way) {
    int played = 0;
    while (played < int(frames.size()) && !(frames[played].touched && frames[played].can_leave[int(Way::back)])) ++played;
    struct Pass {
        const char* type;
        bool after_play;
    };
    for (const Pass pass : {Pass{"scene", false}, Pass{"host_call", false}, Pass{"sound", true}, Pass{"sound", false}})
        for (int at = pass.after_play ? played : 0; at < int(frames.size()); ++at)
            for (const Start& s : frames[at].started) {
                if (s.type != pass.type) continue;
                // The back key drops the pushed scenes with the one it leaves: nothing is left
                // to pop, with or without the rule.
                if (s.pop && way == Way::back) continue;
                bool untouched = true;
                for (int k = std::max(0, at - kNearest + 1); k <= at; ++k) untouched = untouched && !frames[k].touched;
                if (!untouched) continue;
                for (int press = at - kNearest; press >= std::max(0, at - kFarthest); --press) {
                    if (frames[press].touched) break;
                    if (frames[press].can_leave[int(way)]) return Moment{press, at, s};
                }
            }
    return std::nullopt;
}

std::string Destination(int level, Way way) {
    switch (way) {
        case Way::back:
        case Way::level: return "Level_Screen";
        case Way::home: return "MainScreen";
        case Way::replay: return router::level_route(level)->scene_class;
    }
    return "";
}

constexpr Lead kLeads[] = {
    {1, "level1"},   {2, "level2"},   {3, "level3"},   {4, "level4"},
    {5, "level5"},   {6, "level6"},   {7, "level7"},   {8, "level8"},
    {9, "level9"},   {10, "level10"}, {11, "level11"}, {12, "level12"},
    {13, "level13"}, {14, "level14"}, {15, "level15"},
    {10, "level10_locked_dress", &Yes_To_A_Locked_Dress, 8.0},
};

// The lead played through once, recorded (shared by the four ways out).
const std::vector<Frame>& Recorded(const Lead& lead) {
    static std::map<std::string, std::vector<Frame>> recorded;
    auto [it, added] = recorded.try_emplace(lead.name);
    if (added) {
        Play play(lead);
        while (!play.over()) it->second.push_back(play.Step());
    }
    return it->second;
}

struct Row {
    Lead lead;
    Way way;
};

void PrintTo(const Row& row, std::ostream* os) { *os << row.lead.name << " " << kWayNames[int(row.way)]; }
void PrintTo(const Start& s, std::ostream* os) { *os << s.type << " " << s.name; }

class LeavingRule : public ::testing::TestWithParam<Row> {};

TEST_P(LeavingRule, TheSceneBeingLeftStartsNothingNew) {
    const Row row = GetParam();
    const std::vector<Frame>& frames = Recorded(row.lead);
    const std::optional<Moment> m = Find_Moment(frames, row.way);
    ASSERT_TRUE(m) << "no timer of the scene starts anything a few frames after a moment it can be left";
    if (row.lead.then) {
        ASSERT_EQ(m->start, (Start{"host_call", "ShowRewardedVideo"}));
    }

    Play play(row.lead);
    for (int i = 0; i < m->press; ++i) play.Step();
    SCOPED_TRACE(::testing::Message() << "pressed at " << play.h().time() << " s, " << (m->at - m->press)
                                      << " frames before the scene would start " << m->start.type << " "
                                      << m->start.name);
    const std::size_t from = engine::trace().events().size();
    const engine::RefPtr<Node> left = play.Press(row.way);
    ASSERT_TRUE(left);
    const int pressed_frames = row.way == Way::back ? 1 : 2;
    play.h().tick(m->at - m->press - pressed_frames);
    // The scene being left still works at that frame: only the rule keeps it from starting.
    EXPECT_TRUE(left->is_running()) << "the scene was already gone";
    const std::size_t before_the_moment = engine::trace().events().size();
    play.h().tick();
    const std::vector<Start> at_the_moment = Starts_Since(before_the_moment);
    EXPECT_EQ(std::count(at_the_moment.begin(), at_the_moment.end(), m->start), 0) << "the scene being left started it";

    play.h().advance(2.5);
    EXPECT_EQ(play.h().scene_name(), Destination(row.lead.level, row.way));
    std::vector<std::string> scenes, host_calls;
    for (const Start& s : Starts_Since(from)) {
        if (s.type == "scene") scenes.push_back(s.name);
        if (s.type == "host_call") host_calls.push_back(s.name);
    }
    EXPECT_EQ(scenes, std::vector<std::string>{Destination(row.lead.level, row.way)});
    EXPECT_EQ(host_calls, std::vector<std::string>{});
    if (row.lead.then) {
        EXPECT_FALSE(Show_Reward_Ad) << "no video was asked for";
    }
}

std::vector<Row> Rows() {
    std::vector<Row> rows;
    for (const Lead& lead : kLeads)
        for (Way way : {Way::back, Way::home, Way::level, Way::replay}) rows.push_back({lead, way});
    return rows;
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, LeavingRule, ::testing::ValuesIn(Rows()), [](const auto& info) {
    return std::string(info.param.lead.name) + "_" + kWayNames[int(info.param.way)];
});

}  // namespace
