/*
 * Checks the way from text to input: a script or a command line is parsed, and a parsed script is
 * then played into a running scene. Both parsers fill an object the caller passes in and return a
 * result that tests false on success and otherwise holds the message, so ASSERT_FALSE on it means
 * the input was accepted. The last test joins the pieces: parse_script fills a command list,
 * ScriptPlayer loads it, and each frame is one step of the player followed by one tick of the
 * harness. A touch listener on the scene records what arrives.
 */
#include <gtest/gtest.h>

#include "engine/backend/headless/options.h"
#include "engine/backend/headless/harness.h"
#include "engine/backend/headless/script.h"
#include "engine/backend/headless/script_player.h"
#include "engine/backend/headless/session.h"
#include "engine/core/director.h"

using namespace engine;

TEST(Script, ParsesEveryCommand) {
    std::vector<ScriptCommand> cmds;
    auto err = parse_script("# start\nwait 2.5\ntap 384 512  # play\ndown 1 2\nmove 3 4\nup 5 6\n"
                            "drag 1 2 3 4 0.5\nback\nscreenshot a.png\nhost callSetRewardedVideoCompleted true\n\n",
                            "s", cmds);
    ASSERT_FALSE(err) << *err;
    // Ten lines hold text but only nine are commands: the opening comment line and the blank last
    // line add no entry, and the note after the tap is dropped.
    ASSERT_EQ(cmds.size(), 9u);
    EXPECT_EQ(cmds[0].kind, ScriptCommand::wait);
    EXPECT_DOUBLE_EQ(cmds[0].seconds, 2.5);
    EXPECT_EQ(cmds[5].kind, ScriptCommand::drag);
    // The drag's fourth number, its end y; the 0.5 after it is the duration.
    EXPECT_DOUBLE_EQ(cmds[5].d, 4);
    EXPECT_EQ(cmds[8].text, "callSetRewardedVideoCompleted");
    EXPECT_EQ(cmds[8].value, "true");
}

TEST(Script, MalformedLinesNameTheLine) {
    // Covers an unknown word, too few and too many arguments, a negative time and text in place of
    // a number. NaN needs its own entry because it compares false with everything, so a plain
    // "less than zero" test would let it through.
    const char* bad[] = {"jump 1 2", "tap 1", "tap 1 2 3", "wait", "wait -1", "drag 1 2 3 4", "tap x y",
                         "screenshot", "back now", "wait nan"};
    for (const char* line : bad) {
        SCOPED_TRACE(line);
        std::vector<ScriptCommand> cmds;
        auto err = parse_script(std::string("wait 1\n") + line + "\n", "f.txt", cmds);
        ASSERT_TRUE(err);
        // rfind from position 0 can only match at the very start, which makes this a prefix test.
        EXPECT_EQ(err->rfind("f.txt:2: ", 0), 0u) << *err;
    }
}

TEST(Options, GoodAndBadCommandLines) {
    struct Case {
        std::vector<const char*> args;
        bool ok;
    } cases[] = {
        {{"--headless", "--seconds", "3", "--dump-store"}, true},
        {{"--monkey", "20000", "--seed", "7", "--host-video", "close"}, true},
        {{"--frobnicate"}, false},
        {{"--seconds"}, false},
        {{"--seconds", "soon"}, false},
        {{"--monkey", "0"}, false},
        // Each number at the ends of the range its message gives, and just outside.
        {{"--seed", "0"}, true},
        {{"--seed", "-1"}, false},
        {{"--seed", "1.5"}, false},
        {{"--seconds", "0"}, true},
        {{"--seconds", "86400"}, true},
        {{"--seconds", "-0.5"}, false},
        {{"--monkey", "1"}, true},
        {{"--monkey-tour", "1"}, true},
        {{"--monkey-tour", "0"}, false},
        {{"--autoplay", "--cycles", "1"}, true},
        {{"--autoplay", "--cycles", "0"}, false},
        {{"--autoplay", "--screenshots", "d", "--screenshot-width", "1"}, true},
        {{"--autoplay", "--screenshot-width", "0"}, false},
        {{"--host-video", "maybe"}, false},
    };
    for (auto& c : cases) {
        // Slot 0 is the program name, as in main, so the options under test start at index 1.
        std::vector<char*> argv{const_cast<char*>("shaadi-saga")};
        for (auto* a : c.args) argv.push_back(const_cast<char*>(a));
        RunOptions o;
        auto err = parse_options(int(argv.size()), argv.data(), o);
        EXPECT_EQ(!err, c.ok) << (err ? *err : "") << " for " << c.args.back();
        // A refusal names the option refused (the first, or the one after --autoplay).
        if (err) EXPECT_NE(err->find(c.args[c.args.size() > 1 && c.args[0] == std::string("--autoplay")]), std::string::npos) << *err;
    }
    RunOptions o;
    // Six entries, the program name and five words; there is no closing null pointer as in main's
    // argv, so the count passed below must match.
    const char* argv[] = {"x", "--headless", "--seconds", "3", "--seed", "9"};
    ASSERT_FALSE(parse_options(6, const_cast<char**>(argv), o));
    EXPECT_TRUE(o.headless);
    EXPECT_DOUBLE_EQ(o.seconds, 3);
    EXPECT_EQ(o.seed, 9u);
    // The same options object is used again and still holds seed 9, so reading 0 afterwards shows
    // that an explicit zero is stored.
    const char* zero[] = {"x", "--seed", "0"};
    ASSERT_FALSE(parse_options(3, const_cast<char**>(zero), o));
    EXPECT_EQ(o.seed, 0u);
    EXPECT_TRUE(o.seed_given);
}

// Scripted gestures reach the game as a finger would, one step a frame: a tap is down then
// up on the next frame; a drag is down at its start, one move a frame in even steps with the
// last one on its end point, then the lift there.
TEST(Script, GesturesReachTheGameAsAFingerWould) {
    struct Case {
        const char* script;
        std::string kinds;         // d down, m move, u up, in the order the game gets them
        // In the drag, 0.1 s makes six moves, so 300 units on each axis become steps of 50: x runs
        // 150, 200 and so on to 400, and the lift repeats (400, 500).
        std::vector<Vec2> points;  // design points of each, through the squash
    } cases[] = {
        {"tap 100 200\n", "du", {{100, 200}, {100, 200}}},
        {"down 10 20\nmove 30 40\nup 50 60\n", "dmu", {{10, 20}, {30, 40}, {50, 60}}},
        {"drag 100 200 400 500 0.1\n", "dmmmmmmu",
         {{100, 200}, {150, 250}, {200, 300}, {250, 350}, {300, 400}, {350, 450}, {400, 500}, {400, 500}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        Harness h;
        std::string kinds;
        std::vector<Vec2> at;
        Scene* s = Scene::create();
        TouchListener l;
        l.on_began = [&](Touch& t, Event&) {
            kinds += 'd', at.push_back(t.location());
            return true;
        };
        l.on_moved = [&](Touch& t, Event&) { kinds += 'm', at.push_back(t.location()); };
        l.on_ended = [&](Touch& t, Event&) { kinds += 'u', at.push_back(t.location()); };
        director().dispatcher().add_touch_listener(std::move(l), s);
        director().run_with_scene(s);
        h.tick();

        std::vector<ScriptCommand> cmds;
        ASSERT_FALSE(parse_script(c.script, "s", cmds));
        ScriptPlayer player;
        player.load(cmds);
        // The longest script needs eight events, so 30 frames are ample, and a player that never
        // finishes fails the check below instead of hanging the suite.
        for (int f = 0; f < 30 && !player.finished(); ++f) {
            player.step(nullptr);
            h.tick();
            // After frame f at most f + 1 events may have come: a tap that sent down and up
            // together would give 2 at frame 0, where 1 is allowed.
            EXPECT_LE(at.size(), std::size_t(f + 1)) << "one step a frame";
        }
        ASSERT_TRUE(player.finished());
        EXPECT_EQ(kinds, c.kinds);
        // Must stop the test on a mismatch, since the loop below indexes the expected points by
        // the recorded count.
        ASSERT_EQ(at.size(), c.points.size());
        for (std::size_t i = 0; i < at.size(); ++i) {
            // The expected point takes the same trip through view coordinates as a real touch, so
            // both sides carry the same mapping and the tolerance only has to absorb rounding.
            const Vec2 want = Touch(0, design_to_view(c.points[i])).location();
            EXPECT_LT(at[i].distance(want), 0.01f) << i;
        }
    }
}
