// Plays script commands as a finger would: touches through the director's input dispatcher,
// one gesture step a frame. The --script player and the autoplay both touch the game this way.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/backend/headless/script.h"
#include "engine/core/math.h"

namespace engine {

class ScriptPlayer {
public:
    using Screenshot = std::function<void(const std::string&)>;

    void load(std::vector<ScriptCommand> commands);
    // This frame's input, before the tick. Commands that take no frame (screenshots, host
    // callbacks) run back to back with the next one.
    void step(const Screenshot& screenshot);
    bool finished() const;
    // Pushes the pending wait back by dt: the clock of the script stands still.
    void hold(double dt);

    const std::vector<ScriptCommand>& commands() const { return commands_; }
    std::size_t position() const { return pc_; }

    // The finger, in window points (y down): where it last touched and whether it is down.
    struct Finger {
        Vec2 point;
        bool down = false;
        double lifted_at = -1;  // game time of the last lift
        unsigned long touches = 0;
    };
    const Finger& finger() const { return finger_; }

private:
    void began(Vec2 p);
    void moved(Vec2 p);
    void ended(Vec2 p);

    std::vector<ScriptCommand> commands_;
    std::size_t pc_ = 0;
    double wait_until_ = -1;
    int drag_frame_ = -1, drag_frames_ = 0;
    bool tap_up_pending_ = false;
    Vec2 tap_point_;
    Finger finger_;
};

}  // namespace engine
