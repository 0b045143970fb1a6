// The window's arithmetic, kept apart from SDL so it can be checked on its own.
#pragma once

#include "engine/core/math.h"

namespace engine {

// The largest window of the design's aspect ratio that fits in the available area.
PixelSize fit_window(PixelSize available, Size design);

// A point in window coordinates -> window points of the design space (y down). The frame is
// stretched to the whole window (exact fit), so each axis scales on its own; points outside
// the window (a drag that left it) are held at the edge, where a finger would stop.
Vec2 window_to_view(float x, float y, PixelSize window, Size design);

}  // namespace engine
