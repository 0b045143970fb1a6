/*
 * Checks how browser pointer and key events are queued and handed to the game one frame at a time.
 * Tests push events into the queue, then call frame(), which delivers one batch to the dispatcher,
 * ticks the game and returns what the scene's listeners logged. A press ends its batch, so
 * whatever follows it waits for the next frame, while moves may share a frame with the release or
 * cancel after them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/backend/headless/harness.h"
#include "engine/backend/web/input_queue.h"
#include "engine/core/director.h"

using namespace engine;
using Phase = InputQueue::Phase;

namespace {

struct WebInput : ::testing::Test {
    Harness h;
    InputQueue q;
    std::vector<std::string> log;

    void SetUp() override {
        Scene* scene = Scene::create();
        director().run_with_scene(scene);
        Node* n = Node::create();
        scene->add_child(n);
        TouchListener l;
        // Positions are cut to whole numbers, so the tests use whole coordinates.
        auto where = [](const char* what, Touch& t) {
            const Vec2 p = t.location_in_view();
            return std::string(what) + " " + std::to_string(int(p.x)) + "," + std::to_string(int(p.y));
        };
        // The helper is captured by value because it is a local of SetUp and the listeners run
        // long after that returns.
        l.on_began = [this, where](Touch& t, Event&) {
            log.push_back(where("began", t));
            return true;
        };
        l.on_moved = [this, where](Touch& t, Event&) { log.push_back(where("moved", t)); };
        l.on_ended = [this, where](Touch& t, Event&) { log.push_back(where("ended", t)); };
        l.on_cancelled = [this, where](Touch& t, Event&) { log.push_back(where("cancelled", t)); };
        director().dispatcher().add_touch_listener(l, n);
        KeyListener k;
        k.on_pressed = [this](KeyCode c, Event&) { log.push_back(c == KeyCode::back ? "back down" : "key down"); };
        k.on_released = [this](KeyCode c, Event&) { log.push_back(c == KeyCode::back ? "back up" : "key up"); };
        director().dispatcher().add_key_listener(k, n);
        h.tick();
    }
    // What one frame hands to the game, then its tick.
    std::vector<std::string> frame() {
        // Cleared first, so the result holds the lines of this frame alone.
        log.clear();
        q.deliver(director().dispatcher());
        h.tick();
        return log;
    }
    using Lines = std::vector<std::string>;
};

TEST_F(WebInput, ATapWithinOneFrameIsAPressThenAReleaseAFrameLater) {
    q.pointer(Phase::down, 1, {100, 200});
    q.pointer(Phase::up, 1, {100, 200});
    EXPECT_EQ(frame(), (Lines{"began 100,200"}));
    EXPECT_EQ(frame(), (Lines{"ended 100,200"}));
    // The third frame is empty: a delivered event is not repeated.
    EXPECT_EQ(frame(), Lines{});
}

TEST_F(WebInput, MovesOfAFrameArriveTogetherButNotWithThePressBeforeThem) {
    q.pointer(Phase::down, 1, {10, 10});
    q.pointer(Phase::move, 1, {20, 10});
    q.pointer(Phase::move, 1, {30, 10});
    EXPECT_EQ(frame(), (Lines{"began 10,10"}));
    EXPECT_EQ(frame(), (Lines{"moved 20,10", "moved 30,10"}));
    // A move that does not move is dropped; the release comes after the moves before it.
    q.pointer(Phase::move, 1, {30, 10});
    // Of the two moves only this one changes the position, so it alone is logged, ahead of the
    // release in the same frame.
    q.pointer(Phase::move, 1, {40, 12});
    q.pointer(Phase::up, 1, {40, 12});
    EXPECT_EQ(frame(), (Lines{"moved 40,12", "ended 40,12"}));
}

TEST_F(WebInput, TheFirstPointerDownIsTheTouchOthersAreIgnored) {
    q.pointer(Phase::down, 1, {10, 10});
    // The second press is dropped, not kept for later: pointer 2 needs a new press after pointer 1
    // lifts before it is heard.
    q.pointer(Phase::down, 2, {500, 500});
    q.pointer(Phase::move, 2, {510, 500});
    q.pointer(Phase::up, 2, {510, 500});
    q.pointer(Phase::move, 1, {15, 10});
    EXPECT_EQ(frame(), (Lines{"began 10,10"}));
    EXPECT_EQ(frame(), (Lines{"moved 15,10"}));
    // Once the first lifts, another pointer may start a touch.
    q.pointer(Phase::up, 1, {15, 10});
    // Queued together with the release before it, yet delivered a frame later, so the game sees
    // one touch end before the next begins.
    q.pointer(Phase::down, 2, {600, 600});
    EXPECT_EQ(frame(), (Lines{"ended 15,10"}));
    EXPECT_EQ(frame(), (Lines{"began 600,600"}));
}

TEST_F(WebInput, HidingThePageCancelsTheTouchAndIgnoresItsRelease) {
    q.pointer(Phase::down, 1, {10, 10});
    EXPECT_EQ(frame(), (Lines{"began 10,10"}));
    q.pointer(Phase::move, 1, {12, 10});
    // The move queued earlier still goes out. The cancel then carries the last position, 12,10,
    // and not the 14,10 of the release that follows.
    q.cancel();
    q.pointer(Phase::up, 1, {14, 10});
    EXPECT_EQ(frame(), (Lines{"moved 12,10", "cancelled 12,10"}));
    EXPECT_EQ(frame(), Lines{});
    EXPECT_EQ(q.pending(), 0u);
}

TEST_F(WebInput, BackKeysGoThroughWithTheFramesMoves) {
    // Key events do not end a batch: down, up and the press after them all arrive in one frame,
    // unlike a tap.
    q.back(true);
    q.back(false);
    q.pointer(Phase::down, 1, {10, 10});
    EXPECT_EQ(frame(), (Lines{"back down", "back up", "began 10,10"}));
    // A release or move without a press is noise.
    InputQueue fresh;
    // Nothing is delivered from this queue, so a count of 0 shows that stray events are refused on
    // entry.
    fresh.pointer(Phase::up, 1, {1, 1});
    fresh.pointer(Phase::move, 1, {2, 2});
    EXPECT_EQ(fresh.pending(), 0u);
}

}  // namespace
