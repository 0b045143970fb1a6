/*
 * Plays a parsed script against the running game, with step() called once a frame before the
 * director ticks. A command that spans frames leaves state behind (a pending lift, a drag counter
 * or a wait deadline), and step() finishes that before it takes the next command. Touches go
 * through began, moved and ended, which send the event and keep the finger record in line with it.
 */
#include "engine/backend/headless/script_player.h"

#include <algorithm>

#include "engine/backend/headless/session.h"
#include "engine/core/director.h"
#include "engine/system/host.h"
#include "engine/system/log.h"

namespace engine {

// Assigning a fresh player clears half-played gestures and the finger record along with the
// position.
void ScriptPlayer::load(std::vector<ScriptCommand> commands) {
    *this = ScriptPlayer{};
    commands_ = std::move(commands);
}

// The position alone is not enough: pc_ moves past a command as it starts, so a last tap, drag or
// wait may still be under way.
bool ScriptPlayer::finished() const {
    return pc_ >= commands_.size() && wait_until_ < 0 && drag_frame_ < 0 && !tap_up_pending_;
}

void ScriptPlayer::hold(double dt) {
    if (wait_until_ >= 0) wait_until_ += dt;
}

void ScriptPlayer::began(Vec2 p) {
    director().dispatcher().touch_began(0, p);
    finger_.point = p;
    finger_.down = true;
    ++finger_.touches;
}

void ScriptPlayer::moved(Vec2 p) {
    director().dispatcher().touch_moved(0, p);
    finger_.point = p;
}

void ScriptPlayer::ended(Vec2 p) {
    director().dispatcher().touch_ended(0, p);
    finger_.point = p;
    finger_.down = false;
    finger_.lifted_at = director().time();
}

void ScriptPlayer::step(const Screenshot& screenshot) {
    if (tap_up_pending_) {
        ended(tap_point_);
        tap_up_pending_ = false;
        return;
    }
    if (drag_frame_ >= 0) {
        // pc_ already points past the drag being played, hence the step back.
        const ScriptCommand& c = commands_[pc_ - 1];
        const Vec2 from = design_to_view({float(c.a), float(c.b)});
        const Vec2 to = design_to_view({float(c.c), float(c.d)});
        ++drag_frame_;
        // A drag of 0.5 s has 30 frames: the touch, 30 moves ending on the target, then the lift
        // in a step of its own.
        if (drag_frame_ <= drag_frames_) {
            moved(lerp(from, to, float(drag_frame_) / float(drag_frames_)));
        } else {
            ended(to);
            drag_frame_ = -1;
        }
        return;
    }
    if (wait_until_ >= 0) {
        // The tolerance absorbs rounding in summed frame times. When the wait is over, the next
        // command starts in this same step.
        if (director().time() + 1e-6 < wait_until_) return;
        wait_until_ = -1;
    }
    while (pc_ < commands_.size()) {
        const ScriptCommand& c = commands_[pc_++];
        const Vec2 p = design_to_view({float(c.a), float(c.b)});
        switch (c.kind) {
            case ScriptCommand::wait:
                // Even "wait 0" returns here, so it costs one frame.
                wait_until_ = director().time() + c.seconds;
                return;
            case ScriptCommand::tap:
                began(p);
                tap_point_ = p;
                // The lift waits for the next step, so the game ticks once with the finger down.
                tap_up_pending_ = true;
                return;
            case ScriptCommand::down: began(p); return;
            case ScriptCommand::move: moved(p); return;
            case ScriptCommand::up: ended(p); return;
            case ScriptCommand::drag:
                began(p);
                drag_frame_ = 0;
                drag_frames_ = std::max(1, int(std::clamp(c.seconds, 0.0, kMaxScriptSeconds) * 60 + 0.5));
                return;
            case ScriptCommand::back:
                director().dispatcher().key_pressed(KeyCode::back);
                director().dispatcher().key_released(KeyCode::back);
                return;
            case ScriptCommand::screenshot:
                if (screenshot) screenshot(c.text);
                break;
            case ScriptCommand::host:
                // An unknown event is reported and the script carries on.
                if (!raise_host_callback(c.text, c.value)) report("script: no host callback named %s", c.text.c_str());
                break;
        }
    }
}

}  // namespace engine
