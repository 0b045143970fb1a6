// Pointer and key events from the page, held until the next frame. The first pointer down is
// the touch; others are ignored until it lifts. A frame takes at most one press, release or
// cancel, so a tap shorter than a frame still reaches the game as a press, then a release a
// frame later, as a finger on a phone's screen does.
#pragma once

#include <deque>

#include "engine/core/math.h"
#include "engine/input/dispatcher.h"

namespace engine {

class InputQueue {
public:
    enum class Phase { down, move, up, cancel, back_down, back_up };
    // x, y in window points of the design space (y down); held at the edges.
    void pointer(Phase phase, int pointer_id, Vec2 p);
    void back(bool pressed);
    // The touch in progress ends as cancelled (the tab was hidden).
    void cancel();
    // Hands this frame's events to the dispatcher.
    void deliver(EventDispatcher& d);
    std::size_t pending() const { return events_.size(); }

private:
    struct Event {
        Phase phase;
        Vec2 p;
    };
    std::deque<Event> events_;
    bool touching_ = false;
    int pointer_id_ = -1;
    Vec2 last_;
};

}  // namespace engine
