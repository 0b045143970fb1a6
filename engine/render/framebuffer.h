// A block of premultiplied RGBA8 pixels, row 0 at the top. The screen, every texture and
// every render-to-texture canvas is one of these.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/pixel.h"

namespace engine {

class Framebuffer {
public:
    Framebuffer() = default;
    Framebuffer(int width, int height, std::uint32_t fill = 0);

    int width() const { return w_; }
    int height() const { return h_; }
    bool empty() const { return w_ == 0 || h_ == 0; }
    // Reallocates to a new size, filled with one pixel value.
    void resize(int width, int height, std::uint32_t fill = 0);
    void clear(std::uint32_t pixel = 0);
    // Clears to a straight colour (premultiplied on the way in).
    void clear(Color4B c) { clear(premultiply(c)); }

    std::uint32_t* row(int y) { return pixels_.data() + std::size_t(y) * w_; }
    const std::uint32_t* row(int y) const { return pixels_.data() + std::size_t(y) * w_; }
    std::uint32_t& at(int x, int y) { return pixels_[std::size_t(y) * w_ + x]; }
    std::uint32_t at(int x, int y) const { return pixels_[std::size_t(y) * w_ + x]; }
    // The stored (premultiplied) components of a pixel.
    Color4B pixel(int x, int y) const { return unpack(at(x, y)); }
    std::uint32_t* data() { return pixels_.data(); }
    const std::uint32_t* data() const { return pixels_.data(); }
    std::size_t size_bytes() const { return pixels_.size() * sizeof(std::uint32_t); }

private:
    int w_ = 0, h_ = 0;
    std::vector<std::uint32_t> pixels_;
};

}  // namespace engine
