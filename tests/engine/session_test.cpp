#include <gtest/gtest.h>

#include <cstdio>

#include "engine/backend/headless/session.h"
#include "engine/core/director.h"
#include "engine/system/store.h"
#include "tests/support/own_dir.h"

using namespace engine;

namespace {

// A game that closes itself one second after each launch, as a child pressing back on the
// title screen would make it.
class QuittingApp : public Application {
public:
    bool did_finish_launching() override {
        Scene* s = Scene::create();
        s->schedule_once([] { director().end(0); }, 1.0f, "quit");
        director().run_with_scene(s);
        return true;
    }
};

}  // namespace

TEST(Session, TheMonkeyRelaunchesAGameThatEndsItselfAndKeepsItsPace) {
    RunOptions o;
    o.headless = true;
    o.monkey = 100;
    o.seed = 5;
    o.store = (test_support::Own_Dir() / "store.txt").string();
    Session session(o, [] { return std::make_unique<QuittingApp>(); });
    ASSERT_EQ(session.boot(), 0);
    // Ten seconds of play: about ten launches, each one a second of fresh game time.
    for (int i = 0; i < 600 && !session.done(); ++i) session.frame(1.0f / 60);
    EXPECT_GE(session.launches(), 8);
    // Events come every 0.05 .. 0.95 s; a relaunch must not make the monkey wait for the
    // time it had reached in the launch before.
    EXPECT_GE(session.monkey_events_sent(), 12);
    EXPECT_EQ(session.finish(), 0);
    std::remove(o.store.c_str());
    std::remove((o.store + ".old").c_str());
    reset_engine_state();
}
