/*
 * Allocates and fills pixel storage.
 */
#include "engine/render/framebuffer.h"

#include <algorithm>

namespace engine {

Framebuffer::Framebuffer(int width, int height, std::uint32_t fill) { resize(width, height, fill); }

void Framebuffer::resize(int width, int height, std::uint32_t fill) {
    // Negative sizes become zero, giving an empty buffer.
    w_ = std::max(0, width);
    h_ = std::max(0, height);
    // assign overwrites every element, so no old pixels survive a resize.
    pixels_.assign(std::size_t(w_) * h_, fill);
}

void Framebuffer::clear(std::uint32_t pixel) { std::fill(pixels_.begin(), pixels_.end(), pixel); }

}  // namespace engine
