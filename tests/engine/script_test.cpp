#include <gtest/gtest.h>

#include "engine/backend/headless/options.h"
#include "engine/backend/headless/harness.h"
#include "engine/backend/headless/script.h"
#include "engine/backend/headless/script_player.h"
#include "engine/core/director.h"

using namespace engine;

TEST(Script, ParsesEveryCommand) {
    std::vector<ScriptCommand> cmds;
    auto err = parse_script("# start\nwait 2.5\ntap 384 512  # play\ndown 1 2\nmove 3 4\nup 5 6\n"
                            "drag 1 2 3 4 0.5\nback\nscreenshot a.png\nhost callSetRewardedVideoCompleted true\n\n",
                            "s", cmds);
    ASSERT_FALSE(err) << *err;
    ASSERT_EQ(cmds.size(), 9u);
    EXPECT_EQ(cmds[0].kind, ScriptCommand::wait);
    EXPECT_DOUBLE_EQ(cmds[0].seconds, 2.5);
    EXPECT_EQ(cmds[5].kind, ScriptCommand::drag);
    EXPECT_DOUBLE_EQ(cmds[5].d, 4);
    EXPECT_EQ(cmds[8].text, "callSetRewardedVideoCompleted");
    EXPECT_EQ(cmds[8].value, "true");
}

TEST(Script, MalformedLinesNameTheLine) {
    const char* bad[] = {"jump 1 2", "tap 1", "tap 1 2 3", "wait", "wait -1", "drag 1 2 3 4", "tap x y",
                         "screenshot", "back now", "wait nan"};
    for (const char* line : bad) {
        SCOPED_TRACE(line);
        std::vector<ScriptCommand> cmds;
        auto err = parse_script(std::string("wait 1\n") + line + "\n", "f.txt", cmds);
        ASSERT_TRUE(err);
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
        std::vector<char*> argv{const_cast<char*>("shaadi-saga")};
        for (auto* a : c.args) argv.push_back(const_cast<char*>(a));
        RunOptions o;
        auto err = parse_options(int(argv.size()), argv.data(), o);
        EXPECT_EQ(!err, c.ok) << (err ? *err : "") << " for " << c.args.back();
        // A refusal names the option refused (the first, or the one after --autoplay).
        if (err) EXPECT_NE(err->find(c.args[c.args.size() > 1 && c.args[0] == std::string("--autoplay")]), std::string::npos) << *err;
    }
    RunOptions o;
    const char* argv[] = {"x", "--headless", "--seconds", "3", "--seed", "9"};
    ASSERT_FALSE(parse_options(6, const_cast<char**>(argv), o));
    EXPECT_TRUE(o.headless);
    EXPECT_DOUBLE_EQ(o.seconds, 3);
    EXPECT_EQ(o.seed, 9u);
    const char* zero[] = {"x", "--seed", "0"};
    ASSERT_FALSE(parse_options(3, const_cast<char**>(zero), o));
    EXPECT_EQ(o.seed, 0u);
    EXPECT_TRUE(o.seed_given);
}

// A scripted drag is a finger: down at its start, one move a frame in even steps with the
// last one on its end point, then the lift there.
TEST(Script, ADragMovesInEvenStepsOntoItsEndBeforeTheFingerLifts) {
    Harness h;
    struct Seen {
        char what;
        Vec2 at;
    };
    std::vector<Seen> seen;
    Scene* s = Scene::create();
    TouchListener l;
    l.on_began = [&](Touch& t, Event&) {
        seen.push_back({'d', t.location()});
        return true;
    };
    l.on_moved = [&](Touch& t, Event&) { seen.push_back({'m', t.location()}); };
    l.on_ended = [&](Touch& t, Event&) { seen.push_back({'u', t.location()}); };
    director().dispatcher().add_touch_listener(std::move(l), s);
    director().run_with_scene(s);
    h.tick();

    std::vector<ScriptCommand> cmds;
    ASSERT_FALSE(parse_script("drag 100 200 400 500 0.1\n", "s", cmds));
    ScriptPlayer player;
    player.load(cmds);
    for (int f = 0; f < 30 && !player.finished(); ++f) {
        player.step(nullptr);
        h.tick();
    }
    ASSERT_TRUE(player.finished());
    ASSERT_EQ(seen.size(), 8u) << "down, six moves (0.1 s), up";
    EXPECT_EQ(seen.front().what, 'd');
    EXPECT_EQ(seen.back().what, 'u');
    const Vec2 from = seen.front().at, to = seen.back().at;
    EXPECT_GT(from.distance(to), 300.0f);
    for (int i = 1; i <= 6; ++i) {
        EXPECT_EQ(seen[i].what, 'm');
        const Vec2 want = from + (to - from) * (float(i) / 6.0f);
        EXPECT_LT(seen[i].at.distance(want), 0.01f) << "move " << i;
    }
}
