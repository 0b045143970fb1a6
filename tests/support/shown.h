// What one node adds to the picture on screen: the running scene drawn as it is and once more
// with the node hidden; the pixels that differ are the ones it shows. Checking that a thing is
// seen this way does not depend on the colours of its art, only on it not being covered.
#pragma once

#include <vector>

#include "engine/core/node.h"
#include "engine/render/framebuffer.h"

namespace test_support {

struct Shown {
    int pixels = 0;              // pixels that change when the node is hidden
    double r = 0, g = 0, b = 0;  // their mean colour in the frame as shown
    // Bounds of those pixels in the frame (columns, rows from the top); empty when none.
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // Mean red over the mean of green and blue: how red what it shows looks.
    double redness() const { return r - (g + b) / 2; }
};

Shown Shown_By(engine::Node* node);
// What several nodes add together (all hidden at once for the second frame).
Shown Shown_By(const std::vector<engine::Node*>& nodes);

// Frame pixels that differ between two frames of the same size.
int Pixels_Differing(const engine::Framebuffer& a, const engine::Framebuffer& b);

}  // namespace test_support
