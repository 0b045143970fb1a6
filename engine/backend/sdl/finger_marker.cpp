/*
 * Draws a translucent disc with a darker ring straight into the frame's pixels where the scripted
 * finger is. One strength, 0 to 1, scales both layers; paint() remembers the last one, and
 * changed() reads it to ask for one more frame that wipes the marker.
 */
#include "engine/backend/sdl/finger_marker.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float kRadius = 26, kRing = 6, kEdge = 1.5f;
constexpr std::uint8_t kFill[3] = {255, 255, 255}, kOutline[3] = {40, 40, 60};
constexpr float kFillAlpha = 0.35f, kRingAlpha = 0.9f;

void blend(std::uint32_t& px, const std::uint8_t (&rgb)[3], float a) {
    // The top byte, alpha, is kept; with a in 0..1 each channel stays within a byte: 100 towards
    // 255 at 0.35 gives 154.
    std::uint32_t out = px & 0xFF000000u;
    for (int k = 0; k < 3; ++k) {
        const float d = float((px >> (8 * k)) & 0xFF);
        out |= std::uint32_t(std::lround(d + (float(rgb[k]) - d) * a)) << (8 * k);
    }
    px = out;
}
}  // namespace

float FingerMarker::strength(const ScriptPlayer::Finger& f, double now) {
    if (f.touches == 0) return 0;
    if (f.down) return 1;
    // Game time: lifted 0.1 s ago gives 0.75.
    const double since = now - f.lifted_at;
    if (f.lifted_at < 0 || since >= kFadeSeconds || since < 0) return 0;
    return float(1 - since / kFadeSeconds);
}

bool FingerMarker::changed(const ScriptPlayer::Finger* f, double now) const {
    const float s = f ? strength(*f, now) : 0;
    return s > 0 || painted_strength_ > 0;
}

void FingerMarker::paint(std::uint32_t* pixels, int width, int height, const ScriptPlayer::Finger* f, double now,
                         float scale) {
    // Stored before the early return, so a call with no finger resets it and changed() can turn
    // false.
    painted_strength_ = f ? strength(*f, now) : 0;
    if (painted_strength_ <= 0) return;
    painted_at_ = f->point;
    const Vec2 at = painted_at_ * scale;
    const float radius = kRadius * scale, ring = kRing * scale;
    const float r_out = radius + kEdge;
    // Clamped to the frame; a marker wholly outside leaves an empty range.
    const int x0 = std::max(0, int(at.x - r_out)), x1 = std::min(width - 1, int(at.x + r_out) + 1);
    const int y0 = std::max(0, int(at.y - r_out)), y1 = std::min(height - 1, int(at.y + r_out) + 1);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const float d = std::hypot(float(x) + 0.5f - at.x, float(y) + 0.5f - at.y);
            std::uint32_t& px = pixels[std::size_t(y) * width + x];
            // Soft edges: coverage falls off over kEdge pixels.
            const float inside = std::clamp((radius - d) / kEdge + 0.5f, 0.0f, 1.0f);
            // At scale 1 the ring spans distances 20 to 26, with coverage one half at either
            // border.
            const float in_ring = std::clamp((d - (radius - ring)) / kEdge + 0.5f, 0.0f, 1.0f) * inside;
            if (inside <= 0) continue;
            blend(px, kFill, (inside - in_ring) * kFillAlpha * painted_strength_);
            blend(px, kOutline, in_ring * kRingAlpha * painted_strength_);
        }
}

}  // namespace engine
