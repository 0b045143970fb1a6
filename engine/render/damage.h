// Which parts of the screen a frame changes. The tracker walks the scene on show and compares
// each node's drawn state (world transform, shown opacity, look, content) with what it saw the
// frame before; a node that differs adds where it was and where it is now, a node taken away
// adds where it was. The rectangles are merged into a few, and a frame is drawn again only
// inside them (render_frame_parts), which gives exactly the pixels of a whole redraw.
//
// The walk keeps its record in the nodes themselves, so one tracker serves a process.
#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/render/framebuffer.h"
#include "engine/render/renderer.h"

namespace engine {

class Node;

class DamageTracker {
public:
    // At most this many rectangles come out of a frame; more are merged into neighbours.
    static constexpr std::size_t kMaxRects = 6;
    // Damage over more than this share of the frame redraws the whole frame. Measured on
    // levels 1, 4 and 7 (bench/damage_bench): half the frame in parts costs 0.5-0.8 of a whole
    // redraw, three quarters 0.6-0.9, since the tree is walked once per rectangle.
    static constexpr double kWholeShare = 0.6;

    // Walks `root`'s tree as drawn into a width x height framebuffer, `to_pixels` mapping the
    // design space into the framebuffer's pixels (y up). `whole` asks for the whole frame (a
    // new scene, a transition, the first frame) and still refreshes the record.
    void collect(Node* root, const Affine& to_pixels, int width, int height, bool whole);
    // Where the frame changed; after a whole frame, the frame itself. Empty when nothing that
    // shows changed.
    const std::vector<PixelRect>& rects() const { return rects_; }
    bool whole() const { return whole_; }
    // Where an opaque node replaces every pixel, the largest few, from the same walk.
    const std::vector<PixelRect>& covers() const { return covers_; }

private:
    void walk(Node* n, const Affine& parent_world, std::uint8_t incoming, bool plain);
    void add(PixelRect r);
    void merge();

    std::vector<PixelRect> rects_, covers_;
    Affine to_pixels_;
    int width_ = 0, height_ = 0;
    bool whole_ = false;
};

// The rectangles of framebuffer pixels where opaque nodes of root's tree replace everything
// drawn under them, the largest few.
std::vector<PixelRect> opaque_covers(Node* root, const Affine& to_pixels, int width, int height);

// Whether r lies inside one of the covers.
bool covered(const PixelRect& r, const std::vector<PixelRect>& covers);

}  // namespace engine
