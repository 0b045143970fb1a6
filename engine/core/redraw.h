// A count of changes to anything that is drawn. Setters of drawn state bump it when a value
// really changes; a window compares it between frames and skips redrawing, uploading and
// presenting a picture that cannot have changed. A bump too many costs one redraw; a missed
// one shows a stale frame, so every drawn property goes through `note_redraw()`.
#pragma once

#include <cstdint>

namespace engine {

namespace detail {
inline std::uint64_t redraw_count = 0;
}

inline void note_redraw() { ++detail::redraw_count; }
inline std::uint64_t redraw_count() { return detail::redraw_count; }

// Assigns and bumps the count when the value differs (NaN always differs, which is safe).
template <class T, class U> inline void set_drawn(T& field, const U& value) {
    if (!(field == value)) {
        field = value;
        note_redraw();
    }
}

}  // namespace engine
