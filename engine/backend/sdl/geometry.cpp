/*
 * Fits a window to a design's aspect ratio and maps window points into design space, using pure
 * functions without state.
 */
#include "engine/backend/sdl/geometry.h"

#include <algorithm>
#include <cmath>

namespace engine {

PixelSize fit_window(PixelSize available, Size design) {
    if (available.w <= 0 || available.h <= 0 || design.width <= 0 || design.height <= 0)
        return {int(design.width), int(design.height)};
    const double aspect = double(design.width) / design.height;
    int h = available.h;
    // Full height is tried first: 1000x900 available for a 768x1024 design gives w = 675. The 1e-9
    // keeps a product a hair under a whole number from losing a pixel.
    int w = int(std::floor(h * aspect + 1e-9));
    if (w > available.w) {
        w = available.w;
        h = int(std::floor(w / aspect + 1e-9));
    }
    return {std::max(1, w), std::max(1, h)};
}

Vec2 window_to_view(float x, float y, PixelSize window, Size design) {
    if (window.w <= 0 || window.h <= 0) return {0, 0};
    const float vx = x * design.width / float(window.w);
    const float vy = y * design.height / float(window.h);
    return {std::clamp(vx, 0.0f, design.width), std::clamp(vy, 0.0f, design.height)};
}

}  // namespace engine
