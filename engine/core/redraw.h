// A count of changes that can alter the picture. Setters of drawn state bump it when a value
// really changes and the node can show (see Node::can_show); a window compares it between
// frames and skips redrawing, uploading and presenting a picture that cannot have changed.
// A bump too many costs one redraw; a missed one shows a stale frame, so every drawn property
// goes through `Node::set_drawn` or `Node::mark_look`.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// A rectangle of framebuffer pixels, half-open, rows from the top.
struct ScreenRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    constexpr bool operator==(const ScreenRect&) const = default;
};

namespace detail {
inline std::uint64_t redraw_count = 0;
// Where nodes taken off the screen were last drawn; the damage tracker takes them each frame.
inline std::vector<ScreenRect> vacated;
}  // namespace detail

inline void note_redraw() { ++detail::redraw_count; }
inline std::uint64_t redraw_count() { return detail::redraw_count; }

}  // namespace engine
