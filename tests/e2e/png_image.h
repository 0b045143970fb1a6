// A PNG read whole as RGBA for the end-to-end check tools (stb, as the game itself uses).
#pragma once

#include <stb_image.h>

#include <cstddef>
#include <cstdio>
#include <memory>

namespace e2e {

struct Image {
    int w = 0, h = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> px{nullptr, stbi_image_free};
    const unsigned char* at(int x, int y) const { return px.get() + (std::size_t(y) * w + x) * 4; }
};

// Reads PATH; on failure says why on stderr, prefixed with TOOL.
inline bool load(const char* tool, const char* path, Image& img) {
    int n = 0;
    img.px.reset(stbi_load(path, &img.w, &img.h, &n, 4));
    if (!img.px) std::fprintf(stderr, "%s: cannot read %s: %s\n", tool, path, stbi_failure_reason());
    return bool(img.px);
}

}  // namespace e2e
