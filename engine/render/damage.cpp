/*
 * Finds which pixels differ from the frame before and which lie under opaque nodes. collect()
 * resets the tracker, walks the tree, adds the rectangles waiting in detail::vacated and merges
 * the result; walk() compares visible nodes with the record kept in them, then overwrites it. Each
 * walk moves the record on, so a second collect() in the same frame reports only what changed
 * since the first. opaque_covers() looks for covers alone and leaves those records untouched.
 */
#include "engine/render/damage.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/node.h"
#include "engine/core/redraw.h"

namespace engine {

namespace {

constexpr std::size_t kMaxCovers = 4;
// Beyond this many rectangles in one frame the bounding box is as good as merging them.
constexpr std::size_t kMergeLimit = 256;

constexpr float kFar = float(1 << 24);
// Keeps the int casts below defined: huge and infinite values are clamped, and NaN, which fails
// every comparison including v == v, becomes 0.
float near(float v) { return v > kFar ? kFar : v < -kFar ? -kFar : v == v ? v : 0.0f; }

// Multiplies two opacities with 255 as one, rounding to nearest: 128 and 128 give (16384 + 127) /
// 255 = 64, and 255 leaves the other value unchanged.
std::uint8_t times_opacity(std::uint8_t own, std::uint8_t incoming) {
    return static_cast<std::uint8_t>((static_cast<unsigned>(own) * incoming + 127) / 255);
}

long long area(const PixelRect& r) { return r.empty() ? 0 : (long long)(r.x1 - r.x0) * (r.y1 - r.y0); }

// An empty rectangle adds nothing; without the early returns its corners would stretch the union.
PixelRect unite(const PixelRect& a, const PixelRect& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

bool touch(const PixelRect& a, const PixelRect& b) {
    return a.x0 <= b.x1 && b.x0 <= a.x1 && a.y0 <= b.y1 && b.y0 <= a.y1;
}

bool same(const Affine& a, const Affine& b) {
    return a.a == b.a && a.b == b.b && a.c == b.c && a.d == b.d && a.tx == b.tx && a.ty == b.ty;
}

ScreenRect to_screen(const PixelRect& r) { return {r.x0, r.y0, r.x1, r.y1}; }
PixelRect from_screen(const ScreenRect& r) { return {r.x0, r.y0, r.x1, r.y1}; }

// The pixels a world rectangle can touch, with one pixel of slack for bilinear fringes and
// rounding, inside the framebuffer.
PixelRect outer_pixels(const Rect& world, const Affine& to_pixels, int w, int h) {
    const Rect p = to_pixels.apply(world);
    const float fh = float(h);
    // World y runs up and pixel rows run down, so the top comes from max_y: y 100..150 in a frame
    // 1024 high gives rows 873..925, slack included.
    PixelRect r{int(std::floor(near(p.min_x()))) - 1, int(std::floor(near(fh - p.max_y()))) - 1,
                int(std::ceil(near(p.max_x()))) + 1, int(std::ceil(near(fh - p.min_y()))) + 1};
    r = {std::max(r.x0, 0), std::max(r.y0, 0), std::min(r.x1, w), std::min(r.y1, h)};
    return r.empty() ? PixelRect{} : r;
}

// The pixels whose centres lie well inside a world rectangle.
PixelRect inner_pixels(const Rect& world, const Affine& to_pixels, int w, int h) {
    constexpr float kInside = 0.01f;
    const Rect p = to_pixels.apply(world);
    const float fh = float(h);
    // Pixel i has its centre at i + 0.5 and counts only if that lies at least kInside within the
    // edges. From x 10 to 20 pixels 10..19 count; starting at 10.6, pixel 10 is left out.
    PixelRect r{int(std::ceil(near(p.min_x() - 0.5f + kInside))), int(std::ceil(near(fh - p.max_y() - 0.5f + kInside))),
                int(std::floor(near(p.max_x() - 0.5f - kInside))) + 1,
                int(std::floor(near(fh - p.min_y() - 0.5f - kInside))) + 1};
    r = {std::max(r.x0, 0), std::max(r.y0, 0), std::min(r.x1, w), std::min(r.y1, h)};
    return r.empty() ? PixelRect{} : r;
}

void keep_cover(std::vector<PixelRect>& covers, const PixelRect& r) {
    if (r.empty()) return;
    for (const PixelRect& c : covers)
        if (c.x0 <= r.x0 && c.y0 <= r.y0 && c.x1 >= r.x1 && c.y1 >= r.y1) return;
    covers.push_back(r);
    // Largest first, so that going over kMaxCovers drops the smallest.
    std::sort(covers.begin(), covers.end(), [](const PixelRect& a, const PixelRect& b) { return area(a) > area(b); });
    if (covers.size() > kMaxCovers) covers.pop_back();
}

// The cover walk alone, for frames drawn without a tracker.
void find_covers(Node* n, const Affine& parent_world, std::uint8_t incoming, const Affine& to_pixels, int w, int h,
                 std::vector<PixelRect>& covers) {
    if (!n->visible()) return;
    const Affine world = parent_world * n->node_to_parent();
    const std::uint8_t shown = times_opacity(n->opacity(), incoming);
    Rect r;
    if (n->opaque_bounds(world, shown, r)) keep_cover(covers, inner_pixels(r, to_pixels, w, h));
    // Covers below such a node are not looked for at all, whereas walk() still descends there,
    // because changes under it must be found.
    if (!n->draws_children_plainly()) return;
    const std::uint8_t for_children = n->cascades_opacity() ? shown : 255;
    n->sort_children();
    for (Node* c : n->children()) find_covers(c, world, for_children, to_pixels, w, h, covers);
}

// Under rotation or shear a world rectangle no longer maps to a pixel rectangle, so collect() then
// takes the whole frame and no covers are kept.
bool axis_aligned(const Affine& m) { return m.b == 0 && m.c == 0; }

}  // namespace

void DamageTracker::collect(Node* root, const Affine& to_pixels, int width, int height, bool whole) {
    rects_.clear();
    covers_.clear();
    to_pixels_ = to_pixels;
    width_ = width;
    height_ = height;
    whole_ = whole || !axis_aligned(to_pixels);
    // Runs even for a whole frame, when add() drops everything, because the nodes' records must be
    // current for the next comparison. The size and whole_ are set first since add() reads them.
    if (root) walk(root, Affine::identity(), 255, true);
    // Read after the walk, which itself calls vacate() on nodes that have become invisible.
    for (const ScreenRect& v : detail::vacated) add(from_screen(v));
    detail::vacated.clear();
    if (!whole_) merge();
    // Tested again rather than as an else, since merge() may itself decide on a whole frame.
    if (whole_) {
        rects_.clear();
        rects_.push_back({0, 0, width, height});
    }
}

void DamageTracker::add(PixelRect r) {
    r = {std::max(r.x0, 0), std::max(r.y0, 0), std::min(r.x1, width_), std::min(r.y1, height_)};
    if (whole_ || r.empty()) return;
    rects_.push_back(r);
}

void DamageTracker::walk(Node* n, const Affine& parent_world, std::uint8_t incoming, bool plain) {
    Node::Shown& seen = n->shown();
    if (!n->visible()) {
        if (seen.walked) n->vacate();
        return;
    }
    const Affine world = parent_world * n->node_to_parent();
    const std::uint8_t shown = times_opacity(n->opacity(), incoming);
    PixelRect now;
    Rect r;
    // A node that shows nothing keeps an empty rectangle here, so one that has just faded out adds
    // only the place it held before.
    if ((shown > 0 || n->draws_when_clear()) && n->drawn_bounds(world, r))
        now = outer_pixels(r, to_pixels_, width_, height_);
    const std::uint64_t content = n->content_version();
    const bool moved = !seen.walked || seen.look != n->look() || seen.opacity != shown || !same(seen.world, world);
    // take_changed_area() stands before the test of moved, so it is called whenever the content
    // differs, even if its answer then goes unused because the whole node is redrawn.
    Rect part;
    // Only the content changed: where it did, when the node knows (a canvas drawn into).
    const bool in_part = seen.content != content && n->take_changed_area(world, part) && !moved;
    if (in_part) {
        if (part.size.width > 0 && part.size.height > 0) {
            const PixelRect p = outer_pixels(part, to_pixels_, width_, height_);
            add({std::max(p.x0, now.x0), std::max(p.y0, now.y0), std::min(p.x1, now.x1), std::min(p.y1, now.y1)});
        }
    } else if (moved || seen.content != content) {
        // The old place is needed too, so that what lay behind the node is drawn again there.
        if (seen.walked) add(from_screen(seen.rect));
        add(now);
    }
    seen.walked = true;
    seen.rect = to_screen(now);
    seen.world = world;
    seen.opacity = shown;
    seen.look = n->look();
    seen.content = content;
    // plain is true only while every ancestor draws its children plainly; otherwise an opaque node
    // may not replace the pixels under it.
    if (plain && n->opaque_bounds(world, shown, r) && axis_aligned(to_pixels_))
        keep_cover(covers_, inner_pixels(r, to_pixels_, width_, height_));
    const bool children_plain = plain && n->draws_children_plainly();
    // A node that does not cascade starts its children at 255 again, which cuts off the opacity of
    // its own ancestors too.
    const std::uint8_t for_children = n->cascades_opacity() ? shown : 255;
    n->sort_children();
    for (Node* c : n->children()) walk(c, world, for_children, children_plain);
}

void DamageTracker::merge() {
    if (rects_.size() > kMergeLimit) {
        PixelRect all;
        for (const PixelRect& r : rects_) all = unite(all, r);
        rects_.assign(1, all);
    }
    // Touching rectangles become one, until none touch.
    for (bool merged = true; merged;) {
        // Every merge starts the search over, since the grown rectangle may now touch ones already
        // passed.
        merged = false;
        for (std::size_t i = 0; i < rects_.size() && !merged; ++i)
            for (std::size_t j = i + 1; j < rects_.size(); ++j)
                if (touch(rects_[i], rects_[j])) {
                    rects_[i] = unite(rects_[i], rects_[j]);
                    rects_.erase(rects_.begin() + std::ptrdiff_t(j));
                    merged = true;
                    break;
                }
    }
    // Then the pair whose union wastes least, until few enough are left.
    while (rects_.size() > kMaxRects) {
        std::size_t bi = 0, bj = 1;
        long long best = -1;
        for (std::size_t i = 0; i < rects_.size(); ++i)
            for (std::size_t j = i + 1; j < rects_.size(); ++j) {
                // Waste is the area the union adds: two 10 x 10 squares with a gap of 10 between
                // them give 300 - 100 - 100 = 100.
                const long long waste = area(unite(rects_[i], rects_[j])) - area(rects_[i]) - area(rects_[j]);
                if (best < 0 || waste < best) best = waste, bi = i, bj = j;
            }
        rects_[bi] = unite(rects_[bi], rects_[bj]);
        rects_.erase(rects_.begin() + std::ptrdiff_t(bj));
    }
    long long total = 0;
    for (const PixelRect& r : rects_) total += area(r);
    // For 768 x 1024 the limit is 471859.2 pixels, so a total of 471860 already gives up the
    // parts.
    if (double(total) > kWholeShare * double(width_) * double(height_)) whole_ = true;
}

std::vector<PixelRect> opaque_covers(Node* root, const Affine& to_pixels, int width, int height) {
    std::vector<PixelRect> covers;
    if (root && axis_aligned(to_pixels)) find_covers(root, Affine::identity(), 255, to_pixels, width, height, covers);
    return covers;
}

// r must fit inside a single cover; one that spans two adjoining covers counts as not covered.
bool covered(const PixelRect& r, const std::vector<PixelRect>& covers) {
    for (const PixelRect& c : covers)
        if (c.x0 <= r.x0 && c.y0 <= r.y0 && c.x1 >= r.x1 && c.y1 >= r.y1) return true;
    return false;
}

}  // namespace engine
