/*
 * Places markers, remembers their boxes and counts which of them a brush has reached. Create has
 * to run first; the hit tests then read the stored boxes, not the live sprites. Progress is kept
 * either in a Point_Marks set supplied by the caller or in the markers' tags, and both ways report
 * only the points changed by that call, so a caller can add the results up.
 */
#include "common/Bubble_Points.h"

#include "engine/action/action.h"
#include "engine/render/sprite.h"
#include "engine/system/random.h"

using namespace engine;

namespace {

// A uniform fraction in [0, 1] from one 32-bit draw of the shared generator.
float Fraction() {
    const auto r = static_cast<std::uint32_t>(engine::random().generator()());
    // Divided as double, which holds every 32-bit value exactly; a draw of 4294967295 gives 1, so
    // Between can reach its upper end.
    return float(double(r) / 4294967295.0);
}

float Between(float lo, float hi) { return lo + (hi - lo) * Fraction(); }

void Pulse(Sprite* marker, const Marker_Pulse& p) {
    // Drawing into locals fixes the order of the four draws; as function arguments their order
    // would be left open by C++.
    const float grow_time = Between(p.seconds_min, p.seconds_max);
    const float shrink_time = Between(p.seconds_min, p.seconds_max);
    const float grown = Between(p.grow_min, p.grow_max);
    const float shrunk = Between(p.shrink_min, p.shrink_max);
    marker->run_action(repeat_forever(seq(scale_to(grow_time, grown), scale_to(shrink_time, shrunk))));
}

}  // namespace

// Needs i below Size(), which is not checked. A repeated mark returns false and leaves count_
// alone, so count_ equals the number of set flags.
bool Point_Marks::Mark(std::size_t i) {
    if (marked_[i]) return false;
    marked_[i] = true;
    ++count_;
    return true;
}

void Point_Marks::Clear() {
    // Keeps the number of points; only Resize changes it.
    marked_.assign(marked_.size(), false);
    count_ = 0;
}

// Meant for one call per object: a second would overwrite the pointers while the earlier sprites
// stay on their parent.
void Bubble_Points::Create(Node* parent, std::span<const Vec2> positions, const Bubble_Style& style) {
    const std::size_t n = positions.size();
    markers_.resize(n);
    boxes_.resize(n);
    if (style.drop_image) drops_.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        markers_[i] = Sprite::create(style.marker_image);
        markers_[i]->set_scale(style.marker_scale);
        markers_[i]->set_visible(false);
        markers_[i]->set_opacity(style.marker_opacity);
        parent->add_child(markers_[i], style.marker_z);
        if (style.pulse) Pulse(markers_[i], *style.pulse);
    }
    // All drops after all markers: at equal z every drop draws over every marker.
    for (std::size_t i = 0; i < drops_.size(); ++i) {
        drops_[i] = Sprite::create(style.drop_image);
        drops_[i]->set_visible(false);
        parent->add_child(drops_[i], style.drop_z);
    }
    for (std::size_t i = 0; i < n; ++i) {
        markers_[i]->set_position(positions[i]);
        // Taken after scale and position are set. Later pulsing or moving of the marker does not
        // change its hit area.
        boxes_[i] = markers_[i]->bounding_box();
    }
    for (std::size_t i = 0; i < drops_.size(); ++i) {
        Sprite* d = drops_[i];
        // Each drop drips at its own pace, drawn once.
        const float pace = Between(style.drip_min_seconds, style.drip_max_seconds);
        d->set_position(markers_[i]->position());
        // The two moves cancel out, so each round starts at the marker again: with a distance of
        // 30 the drop runs down 30, shrinks to nothing and jumps back up 30 unseen.
        d->run_action(repeat_forever(seq(scale_to(0.2f, 1.0f), move_by(pace, {0, -style.drip_distance}),
                                         scale_to(0, 0.0f), move_by(0, {0, style.drip_distance}))));
    }
}

// dx and dy lead to the area's lower-left corner, not its centre. For a box from x 60 to 100, dx
// -20 and w 40 give 60 to 100 from the centre, but 80 to 120 from the top-right corner.
Rect Bubble_Points::Area(std::size_t i, Point_Area a) const {
    const Rect& b = boxes_[i];
    if (a.from_top_right) return {b.max_x() + a.dx, b.max_y() + a.dy, a.w, a.h};
    return {b.mid_x() + a.dx, b.mid_y() + a.dy, a.w, a.h};
}

int Bubble_Points::Retag_Under(const Rect& brush, Point_Area a, int from, int to) const {
    int changed = 0;
    for (std::size_t i = 0; i < boxes_.size(); ++i) {
        // The tag test drops points that are in another state, so a brush resting on a point
        // counts it once as long as `from` and `to` differ.
        if (markers_[i]->tag() != from || !Area(i, a).intersects(brush)) continue;
        markers_[i]->set_tag(to);
        ++changed;
    }
    return changed;
}

void Bubble_Points::Set_Tags(int tag) const {
    for (Sprite* m : markers_) m->set_tag(tag);
}

int Bubble_Points::Count_Tagged(int tag) const {
    int n = 0;
    for (const Sprite* m : markers_) n += m->tag() == tag;
    return n;
}

// `marks` must have been resized to at least Size() points, since the index is not checked.
int Bubble_Points::Mark_Under(const Rect& brush, Point_Area a, Point_Marks& marks) const {
    int fresh = 0;
    for (std::size_t i = 0; i < boxes_.size(); ++i)
        if (!marks.Marked(i) && Area(i, a).intersects(brush) && marks.Mark(i)) ++fresh;
    return fresh;
}

int Bubble_Points::Mark_Boxes_Under(const Rect& brush, Point_Marks& marks) const {
    int fresh = 0;
    for (std::size_t i = 0; i < boxes_.size(); ++i)
        if (!marks.Marked(i) && boxes_[i].intersects(brush) && marks.Mark(i)) ++fresh;
    return fresh;
}

// Changes visibility only; the boxes stay, so brushes still find the points.
void Bubble_Points::Hide_All() {
    for (Sprite* m : markers_) m->set_visible(false);
    for (Sprite* d : drops_) d->set_visible(false);
}
