/*
 * Queues pointer and back-key events and replays them to the dispatcher in order. pointer()
 * filters against the touch in progress and appends; deliver() pops from the front, passing moves
 * and keys along but stopping after a down, up or cancel.
 */
#include "engine/backend/web/input_queue.h"

namespace engine {

void InputQueue::pointer(Phase phase, int pointer_id, Vec2 p) {
    switch (phase) {
        case Phase::down:
            if (touching_) return;
            touching_ = true;
            pointer_id_ = pointer_id;
            break;
        case Phase::move:
            // Motion that does not move is noise to the game.
            if (!touching_ || pointer_id != pointer_id_ || p == last_) return;
            break;
        case Phase::up:
        case Phase::cancel:
            if (!touching_ || pointer_id != pointer_id_) return;
            // This changes when the event is queued, not delivered, so a new down can already line
            // up behind this one.
            touching_ = false;
            break;
        default: return;
    }
    last_ = p;
    events_.push_back({phase, p});
}

void InputQueue::back(bool pressed) { events_.push_back({pressed ? Phase::back_down : Phase::back_up, {}}); }

void InputQueue::cancel() {
    if (!touching_) return;
    touching_ = false;
    events_.push_back({Phase::cancel, last_});
}

void InputQueue::deliver(EventDispatcher& d) {
    // Down, move, move, up queued together take two calls: the first sends the down, the second
    // both moves and the up.
    while (!events_.empty()) {
        const Event e = events_.front();
        events_.pop_front();
        switch (e.phase) {
            case Phase::down: d.touch_began(0, e.p); return;
            case Phase::move: d.touch_moved(0, e.p); break;
            case Phase::up: d.touch_ended(0, e.p); return;
            case Phase::cancel: d.touch_cancelled(0, e.p); return;
            case Phase::back_down: d.key_pressed(KeyCode::back); break;
            case Phase::back_up: d.key_released(KeyCode::back); break;
        }
    }
}

}  // namespace engine
