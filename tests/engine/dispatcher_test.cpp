/*
 * Sends touches and back-key presses into a scene and compares the exact order in which listeners
 * hear them. The helper listener() makes a node whose handlers append to a shared log, with
 * claiming and swallowing chosen by the test; touch() plays a full press, move and lift. A touch
 * is offered front to back when it begins, and the listeners that claim it there get the rest of
 * it. Input is delivered at once, without a tick, so the log can be read right after the call.
 * Later tests build their own listeners to remove nodes mid-touch or to record positions.
 */
#include <gtest/gtest.h>

#include "engine/backend/headless/harness.h"
#include "engine/core/director.h"

using namespace engine;

namespace {

// Nodes of one scene that record which handlers ran, in order.
struct DispatchFixture : ::testing::Test {
    Harness h;
    Scene* scene = nullptr;
    std::vector<std::string> log;

    void SetUp() override {
        scene = Scene::create();
        director().run_with_scene(scene);
    }
    // The claim flag is what the began handler returns, while swallow has an effect only together
    // with a claim. The node also gets a key listener, so one call covers both kinds of input.
    Node* listener(const std::string& name, int z, bool claim, bool swallow, Node* parent = nullptr) {
        Node* n = Node::create();
        (parent ? parent : scene)->add_child(n, z);
        TouchListener l;
        l.swallow = swallow;
        // The name and the claim flag are captured by value because the handlers outlive this
        // call.
        l.on_began = [this, name, claim](Touch&, Event&) {
            log.push_back(name + ":began");
            return claim;
        };
        l.on_moved = [this, name](Touch&, Event&) { log.push_back(name + ":moved"); };
        l.on_ended = [this, name](Touch&, Event&) { log.push_back(name + ":ended"); };
        director().dispatcher().add_touch_listener(l, n);
        KeyListener k;
        k.on_released = [this, name](KeyCode, Event&) { log.push_back(name + ":key"); };
        director().dispatcher().add_key_listener(k, n);
        return n;
    }
    // The move and the lift share a point, since the log records names and not positions.
    void touch() {
        h.down_view({10, 10});
        h.move_view({12, 12});
        h.up_view({12, 12});
    }
};

}  // namespace

TEST_F(DispatchFixture, FrontToBackAndOnlyClaimersHearTheRest) {
    // The nodes are added out of z order on purpose, so the result depends on z and not on the
    // order of registration.
    listener("back", 0, true, false);
    listener("front", 5, true, false);
    listener("middle", 1, false, false);
    touch();
    EXPECT_EQ(log, (std::vector<std::string>{"front:began", "middle:began", "back:began", "front:moved", "back:moved",
                                             "front:ended", "back:ended"}));
}

TEST_F(DispatchFixture, ASwallowingClaimerStopsTheTouch) {
    listener("back", 0, true, false);
    listener("front", 5, true, true);
    touch();
    EXPECT_EQ(log, (std::vector<std::string>{"front:began", "front:moved", "front:ended"}));
}

TEST_F(DispatchFixture, ASwallowingListenerThatDoesNotClaimLetsTheTouchThrough) {
    listener("back", 0, true, false);
    // Swallow is set but the claim is refused, so the touch must go on to the node behind.
    listener("front", 5, false, true);
    touch();
    EXPECT_EQ(log, (std::vector<std::string>{"front:began", "back:began", "back:moved", "back:ended"}));
}

TEST_F(DispatchFixture, EqualZLaterAddedIsInFrontAndChildrenFollowTheirParent) {
    Node* a = listener("a", 0, false, false);
    listener("b", 0, false, false);
    // The child is added last yet stays behind b, because it is ordered within its parent's place.
    // It is still in front of the parent itself.
    listener("a.child", 0, false, false, a);
    touch();
    EXPECT_EQ(log, (std::vector<std::string>{"b:began", "a.child:began", "a:began"}));
}

TEST_F(DispatchFixture, TheSwitchBlocksTouchesAndKeys) {
    listener("n", 0, true, false);
    director().dispatcher().set_enabled(false);
    touch();
    h.back();
    EXPECT_TRUE(log.empty());
    director().dispatcher().set_enabled(true);
    h.back();
    touch();
    EXPECT_EQ(log.front(), "n:key");
    // One key release plus began, moved and ended make four; anything logged while the switch was
    // off would raise the count.
    EXPECT_EQ(log.size(), 4u);
}

TEST_F(DispatchFixture, ListenersDieWithTheirNodeAndAreSilentOffScene) {
    Node* gone = listener("gone", 0, true, false);
    Node* detached = listener("detached", 0, true, false);
    // Removal gives up the scene's reference, so the node needs this one to stay alive off the
    // scene.
    detached->retain();
    detached->remove_from_parent(false);  // off the scene, listener kept
    gone->remove_from_parent();           // cleanup drops its listeners
    touch();
    h.back();
    EXPECT_TRUE(log.empty());
    // The listener of the removed node is dropped at once, while the detached node still has its
    // own registered though it hears nothing.
    EXPECT_EQ(director().dispatcher().touch_listener_count(), 1u);
    detached->release();
    // The count is read after a tick, which gives the dispatcher a chance to clear out listeners
    // of freed nodes.
    h.tick();
    EXPECT_EQ(director().dispatcher().touch_listener_count(), 0u);
}

TEST_F(DispatchFixture, AHandlerRemovingItsOwnNodeMidTouchIsSafe) {
    Node* n = Node::create();
    scene->add_child(n);
    TouchListener l;
    l.on_began = [n](Touch&, Event&) {
        // This destroys the node that owns the handler now running, so the dispatcher has to keep
        // the handler alive until it returns.
        n->remove_from_parent();
        return true;
    };
    director().dispatcher().add_touch_listener(l, n);
    // It lies behind at z -1, which shows that the walk goes on to later listeners after the
    // removal.
    listener("other", -1, true, false);
    touch();
    h.tick();
    EXPECT_EQ(log, (std::vector<std::string>{"other:began", "other:moved", "other:ended"}));
}

TEST_F(DispatchFixture, TouchLocationsAreInWindowPointsYUp) {
    Node* n = Node::create();
    scene->add_child(n);
    Vec2 got;
    TouchListener l;
    l.on_began = [&](Touch& t, Event&) {
        got = t.location();
        return false;
    };
    director().dispatcher().add_touch_listener(l, n);
    h.down_view({100, 24});
    // The view counts y down from the top of a 1024-point window, so 24 becomes 1024 - 24 = 1000.
    EXPECT_EQ(got, Vec2(100, 1000));
}

// Strokes are drawn from the previous point to the current one: each move must see the
// point of the move before it, not its own.
TEST_F(DispatchFixture, EachMoveKnowsThePointBeforeIt) {
    Node* n = Node::create();
    scene->add_child(n);
    std::vector<std::pair<Vec2, Vec2>> seen;  // (previous, current)
    TouchListener l;
    l.on_began = [](Touch&, Event&) { return true; };
    l.on_moved = [&](Touch& t, Event&) { seen.emplace_back(t.previous_location(), t.location()); };
    // The lift is recorded by the same handler, so two moves and one lift give three pairs.
    l.on_ended = l.on_moved;
    director().dispatcher().add_touch_listener(l, n);
    h.down_view({100, 24});
    h.move_view({110, 44});
    h.move_view({130, 84});
    h.up_view({130, 90});
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], std::make_pair(Vec2(100, 1000), Vec2(110, 980)));
    EXPECT_EQ(seen[1], std::make_pair(Vec2(110, 980), Vec2(130, 940)));
    // The lift at view y 90 lies at 934, and its previous point is the last move at 940 rather
    // than the press at 1000.
    EXPECT_EQ(seen[2], std::make_pair(Vec2(130, 940), Vec2(130, 934)));
}

// Input switched off mid-touch (the back key while a tool is carried): the rest of that
// touch reaches nobody, so the tool cannot be dropped during the fade-out.
TEST_F(DispatchFixture, TheSwitchAlsoSilencesATouchThatBeganWhileOn) {
    listener("n", 0, true, false);
    h.down_view({10, 10});
    // The listener has already claimed the touch, so with input left on the move and the lift
    // would both be logged.
    director().dispatcher().set_enabled(false);
    h.move_view({12, 12});
    h.up_view({12, 12});
    EXPECT_EQ(log, (std::vector<std::string>{"n:began"}));
    // Nor does the touch come back to life when input returns.
    director().dispatcher().set_enabled(true);
    // Input is on again here, so silence shows that the earlier claim was dropped and not merely
    // suspended.
    h.move_view({14, 14});
    h.up_view({14, 14});
    EXPECT_EQ(log, (std::vector<std::string>{"n:began"}));
}
