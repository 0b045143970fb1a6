// How the autoplay cuts a level's own part out of a played script, and how it finds the scripts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <utility>
#include <vector>

#include "app/AppDelegate.h"
#include "engine/backend/headless/autoplay.h"
#include "engine/backend/headless/session.h"
#include "engine/system/trace.h"
#include "engine/backend/headless/script.h"
#include "tests/support/own_dir.h"

namespace {

using engine::ScriptCommand;

// The result of parse_script is empty on success. Reading *err in the message works because gtest
// evaluates it only when the check fails.
std::vector<ScriptCommand> parse(const std::string& text) {
    std::vector<ScriptCommand> out;
    auto err = engine::parse_script(text, "case", out);
    EXPECT_FALSE(err) << *err;
    return out;
}

// The part as text: one word a command with its first numbers, e.g. "tap 10 20".
std::string show(const std::vector<ScriptCommand>& part) {
    std::string s;
    for (const auto& c : part) {
        // Indexed by the command's kind, so the order must follow the ScriptCommand enum. A kind
        // added there needs its name here, or the lookup gives the wrong word or runs past the
        // end.
        static const char* names[] = {"wait", "tap", "down", "move", "up", "drag", "back", "screenshot", "host"};
        s += names[c.kind];
        // Tenths of a second, so that wait 3.8 shows as 38 and stays a whole number.
        if (c.kind == ScriptCommand::wait) s += " " + std::to_string(int(c.seconds * 10));
        // The first coordinate is enough to tell the touches apart; the remaining kinds show just
        // their name.
        if (c.kind == ScriptCommand::tap || c.kind == ScriptCommand::down || c.kind == ScriptCommand::drag)
            s += " " + std::to_string(int(c.a));
        s += ";";
    }
    return s;
}

TEST(LevelPart, CutsBetweenTheCardAndTheLevelsEnd) {
    // In these scripts a tap at 384 512 opens a card and one at 700 1000 is the next button. In
    // the first case the part begins after the card tap: wait 3.8 becomes wait 38, a.png is
    // dropped, tap 85 100 becomes tap 85, wait 1 becomes wait 10, and l1_complete.png ends it. In
    // the locked case two card taps come before the end and the later one counts, so the 8 second
    // wait is left out.
    struct Case {
        const char* what;
        const char* script;
        const char* part;
    } cases[] = {
        {"from the card tap to the complete picture, the author's pictures left out",
         "wait 5\ntap 384 150\nwait 4\ntap 384 512\nwait 3.8\nscreenshot a.png\ntap 85 100\nwait 1\n"
         "screenshot l1_complete.png\ntap 700 1000\nwait 2\n",
         "wait 38;tap 85;wait 10;"},
        {"a locked card: the part starts after the tap that opens the level, not the one that opens the popup",
         "tap 384 150\ntap 384 512\nwait 0.9\ntap 258 366\nwait 8\ntap 384 512\nwait 5\ndrag 100 80 300 300 0.5\n"
         "tap 700 1000\n",
         "wait 50;drag 100;"},
        {"without a complete picture the next button ends the part",
         "tap 384 512\nwait 2\ndown 10 10\nup 20 20\ntap 700 1000\nback\n", "wait 20;down 10;up;"},
        {"a level played on after its first completion ends at the first",
         "tap 384 512\nwait 1\ntap 5 5\nscreenshot x_complete.png\ntap 6 6\nscreenshot x_complete_again.png\n"
         "tap 700 1000\n",
         "wait 10;tap 5;"},
        {"a level without a next button (the photo) ends at its complete picture; back after it is dropped",
         "tap 384 512\nwait 5\ntap 650 20\nwait 1.5\nscreenshot l15_complete.png\nback\n", "wait 50;tap 650;wait 15;"},
        {"a script that never opens a level has no part", "tap 384 150\nwait 4\ntap 700 512\n", ""},
        {"a card tap only after the level's end does not count", "wait 1\ntap 700 1000\ntap 384 512\ntap 1 1\n", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(show(engine::level_part(parse(c.script))), c.part) << c.what;
}

class LevelPlans : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = test_support::Own_Dir();
    }
    // Removes the scripts along with the store and trace that a played story writes beside them.
    void TearDown() override { std::filesystem::remove_all(dir_); }
    void write(const std::string& name, const std::string& text) { std::ofstream(dir_ / name) << text; }
    std::filesystem::path dir_;
};

TEST_F(LevelPlans, FindsNumberedAndOlderNamesAndLeavesGaps) {
    write("level1.script", "tap 384 512\nwait 1\ntap 1 1\n");
    // This name carries no number, yet it has to load as level 4.
    write("spa_bride.script", "tap 384 512\nwait 1\ntap 4 4\n");
    write("level7.script", "tap 384 512\nwait 1\ndrag 7 7 8 8 0.2\n");
    std::map<int, engine::LevelPlan> plans;
    EXPECT_EQ(engine::load_level_plans(dir_.string(), plans), "");
    ASSERT_EQ(plans.size(), 3u);
    EXPECT_EQ(plans.at(4).file, (dir_ / "spa_bride.script").string());
    EXPECT_EQ(show(plans.at(7).commands), "wait 10;drag 7;");
    // A level without a script stays out of the map instead of getting an empty plan.
    EXPECT_FALSE(plans.count(2));
}

TEST_F(LevelPlans, ReportsScriptsItCannotPlay) {
    std::map<int, engine::LevelPlan> plans;
    EXPECT_NE(engine::load_level_plans(dir_.string(), plans).find("no level scripts"), std::string::npos);
    write("level2.script", "tap 384 512\nwiggle 3\n");
    EXPECT_NE(engine::load_level_plans(dir_.string(), plans).find("level2.script:2:"), std::string::npos);
    // This parses and opens a level, but after the card tap there are only a wait and a
    // screenshot, so nothing would be played.
    write("level2.script", "tap 384 512\nwait 3\nscreenshot only.png\n");
    EXPECT_NE(engine::load_level_plans(dir_.string(), plans).find("no touches"), std::string::npos);
}

// A level counts as completed only by a completion fanfare that plays after it started: with
// none, or with only the fanfare of the level before, the story fails on that level and the
// run exits non-zero.
TEST_F(LevelPlans, ALevelCompletesOnlyByAFanfareOfItsOwn) {
    const std::string level1 = SAGA_SOURCE_DIR "/scripts/level1.script";
    const std::string idle = "tap 384 512\nwait 1\ntap 20 20\n";  // opens the level, does nothing in it
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> scripts;  // name, text ("" copies level 1's)
        std::vector<std::string> completed;                        // levels the trace reports complete
        int failed_level;
    } cases[] = {
        {"no fanfare at all", {{"level1.script", idle}}, {}, 1},
        {"only the fanfare of the level before", {{"level1.script", ""}, {"level2.script", idle}}, {"1"}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both cases have a level1.script, and copy_file throws if its target exists, so the
        // folder is emptied between them. That also drops the earlier store and trace.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        for (const auto& [name, text] : c.scripts) {
            if (text.empty()) std::filesystem::copy_file(level1, dir_ / name);
            else write(name, text);
        }
        engine::RunOptions o;
        o.headless = true;
        o.autoplay = true;
        o.autoplay_scripts = dir_.string();
        o.store = (dir_ / "store.txt").string();
        o.trace = (dir_ / "trace.jsonl").string();
        // Each case as in a fresh process.
        engine::Session session(o, [] {
            auto app = std::make_unique<AppDelegate>("complete");
            app->reset_process_state();
            return app;
        });
        ASSERT_EQ(session.boot(), 0);
        // At most 36000 frames of 1/60 second, which is 600 seconds of game time, so a stuck story
        // fails the next check instead of hanging the test.
        for (int f = 0; f < 60 * 600 && !session.done(); ++f) session.frame(1.0f / 60);
        ASSERT_TRUE(session.done());
        EXPECT_EQ(session.finish(), 1);
        // Closed before the file is read back, so that no line is still waiting to be written.
        engine::trace().close();
        // The trace's autoplay lines: {"t":…,"type":"autoplay","level":N,"event":"…"}.
        std::vector<std::string> completed;
        bool failed_started = false;
        std::ifstream trace(dir_ / "trace.jsonl");
        for (std::string line; std::getline(trace, line);) {
            if (line.find("\"type\":\"autoplay\"") == std::string::npos) continue;
            const std::size_t at = line.find("\"level\":");
            if (at == std::string::npos) continue;
            // Adding 8 skips the word level with its quotes and colon, and the digits run up to
            // the next other character: "level":12, gives 12.
            const std::string level = line.substr(at + 8, line.find_first_not_of("0123456789", at + 8) - (at + 8));
            if (line.find("\"event\":\"complete\"") != std::string::npos) completed.push_back(level);
            // Shows that the run got as far as the failing level and did not stop before it.
            if (line.find("\"event\":\"start\"") != std::string::npos && level == std::to_string(c.failed_level))
                failed_started = true;
        }
        // The whole list is compared, so a repeated or extra completion fails too.
        EXPECT_EQ(completed, c.completed);
        EXPECT_TRUE(failed_started) << "the failing level was played";
    }
}

// Runs the loader on the real scripts, so one that does not parse or has no touches fails the
// first check with the loader's own message.
TEST(LevelPlansOfTheGame, EveryLevelHasAPlanWithTouches) {
    std::map<int, engine::LevelPlan> plans;
    ASSERT_EQ(engine::load_level_plans(SAGA_SOURCE_DIR "/scripts", plans), "");
    for (const auto& [level, plan] : plans) {
        EXPECT_GE(level, 1);
        EXPECT_LE(level, engine::Autoplay::kLevels);
        EXPECT_FALSE(plan.commands.empty()) << plan.file;
    }
}

}  // namespace
