// Bubble points: invisible markers at fixed positions whose boxes are the hit areas on which
// a scene counts progress, each optionally with a water drop that drips in place. Progress
// marks live in Point_Marks sets, one per use that counts, so tools never share marks.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/math.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

// A hit area relative to the centre of a marker's box: (mid x + dx, mid y + dy, w, h), or
// to its top-right corner: (max x + dx, max y + dy, w, h).
struct Point_Area {
    float dx, dy, w, h;
    bool from_top_right = false;
};

// A visible marker that pulses for ever between two sizes, each bubble at its own pace: it
// grows to a scale drawn in [grow_min, grow_max], shrinks to one in [shrink_min, shrink_max],
// each step taking a time drawn in [seconds_min, seconds_max]; all four drawn once.
struct Marker_Pulse {
    float grow_min, grow_max;
    float shrink_min, shrink_max;
    float seconds_min, seconds_max;
};

struct Bubble_Style {
    const char* marker_image;
    int marker_z;
    float marker_scale;
    const char* drop_image;  // nullptr: no drops
    int drop_z;
    float drip_distance;  // how far a drop runs down before it starts again
    float drip_min_seconds, drip_max_seconds;
    std::uint8_t marker_opacity = 0;      // 0: an invisible hit area only
    const Marker_Pulse* pulse = nullptr;  // nullptr: the marker keeps its size
};

class Point_Marks {
public:
    void Resize(std::size_t n) { marked_.assign(n, false); count_ = 0; }
    bool Marked(std::size_t i) const { return marked_[i]; }
    // True when the point was not marked before.
    bool Mark(std::size_t i);
    void Clear();
    int Count() const { return count_; }
    std::size_t Size() const { return marked_.size(); }

private:
    std::vector<bool> marked_;
    int count_ = 0;
};

class Bubble_Points {
public:
    // Markers are created hidden and transparent; drops hidden, dripping for the scene's life.
    void Create(engine::Node* parent, std::span<const engine::Vec2> positions, const Bubble_Style& style);

    std::size_t Size() const { return markers_.size(); }
    engine::Sprite* Marker(std::size_t i) const { return markers_[i]; }
    engine::Sprite* Drop(std::size_t i) const { return drops_[i]; }
    bool Has_Drops() const { return !drops_.empty(); }

    // The marker's box, fixed once the points are placed.
    const engine::Rect& Box(std::size_t i) const { return boxes_[i]; }
    engine::Rect Area(std::size_t i, Point_Area a) const;

    // Marks every point whose area meets `brush`; returns how many were newly marked.
    int Mark_Under(const engine::Rect& brush, Point_Area a, Point_Marks& marks) const;
    // Marks every point whose whole marker box meets `brush`.
    int Mark_Boxes_Under(const engine::Rect& brush, Point_Marks& marks) const;

    void Hide_All();

    // Marks kept in the markers' own tags (kDefaultTag untouched), for scenes whose tools
    // pass a point on from one state to the next. Every point tagged `from` whose area meets
    // `brush` becomes `to`; returns how many did.
    int Retag_Under(const engine::Rect& brush, Point_Area a, int from, int to) const;
    void Set_Tags(int tag) const;
    int Count_Tagged(int tag) const;

private:
    std::vector<engine::Sprite*> markers_;
    std::vector<engine::Sprite*> drops_;
    std::vector<engine::Rect> boxes_;
};
