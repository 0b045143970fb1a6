// A window-sized render-to-texture canvas over a character: it holds a capture of how the
// character looked, and an erasing brush clears it along the finger's path so that the new
// look beneath shows through.
#pragma once

#include <initializer_list>
#include <optional>

#include "engine/core/math.h"

namespace engine {
class Canvas;
class Node;
class Sprite;
}  // namespace engine

class Face_Canvas {
public:
    // Added to `layer` at z, at the centre of the window. The brush is `brush_image` at
    // `brush_scale` (drawn once at that size), stamped with the erasing blend (zero, one
    // minus source alpha).
    static Face_Canvas Create(engine::Node* layer, int z, const char* brush_image, float brush_scale);

    // Draws `node` (with its children, as they are now) over what the canvas holds. The
    // layer is drawn unsquashed for the capture, so canvas pixels line up with layer space.
    void Capture(engine::Node* node);
    // Several nodes in one batch, in the order given.
    void Capture(std::initializer_list<engine::Node*> nodes);
    // Throws away what the canvas holds and captures the nodes afresh (a new look to work on).
    void Recapture(std::initializer_list<engine::Node*> nodes);
    // Erases along the segment between two window points, one stamp per point of travel,
    // each moved by `offset`; a segment of 1 point or less stamps nothing. Returns the last
    // stamp's point in the layer's space (nothing when it stamped nothing).
    std::optional<engine::Vec2> Erase_Line(engine::Vec2 location, engine::Vec2 previous, engine::Vec2 offset = {});
    // Transparent everywhere: the whole look beneath shows.
    void Clear();

    // Back at the centre of the window, or out of sight.
    void Centre();
    void Park();

    engine::Canvas* Canvas() const { return canvas_; }
    // The longest line a finger can draw on the 768 x 1024 window is 1280 points.
    static constexpr float kMaxStampsPerMove = 1280.0f;
    engine::Sprite* Brush() const { return brush_; }

private:
    engine::Node* layer_ = nullptr;
    engine::Canvas* canvas_ = nullptr;
    engine::Sprite* brush_ = nullptr;
};
