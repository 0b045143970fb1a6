// The autoplay's finger drawn over the window's frame, so that a person watching sees every
// touch: a ring while the finger is down, fading for a moment after it is lifted.
#pragma once

#include <cstdint>

#include "engine/backend/headless/script_player.h"

namespace engine {

class FingerMarker {
public:
    static constexpr double kFadeSeconds = 0.4;
    // How strongly the marker shows at game time now (0: not at all).
    static float strength(const ScriptPlayer::Finger& f, double now);
    // Whether the frame must be drawn again for the marker (it shows, or just stopped showing).
    bool changed(const ScriptPlayer::Finger* f, double now) const;
    // Paints it over pixels (R G B A bytes, width x height, row 0 at the top) holding `scale`
    // pixels per window point.
    void paint(std::uint32_t* pixels, int width, int height, const ScriptPlayer::Finger* f, double now,
               float scale = 1);

private:
    float painted_strength_ = 0;
    Vec2 painted_at_;
};

}  // namespace engine
