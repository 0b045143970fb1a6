// web_icons ART_DIR OUTDIR: the browser page's icons (icon-192.png, icon-512.png), the loading
// screen's emblem drawn from its SVG over a round field of the page's theme colour. The field
// fills the square, so the icon also serves where the system masks it to a circle.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "engine/render/manifest.h"
#include "engine/render/pixel.h"
#include "tools/assetgen/assetgen.h"

namespace {

std::uint32_t over(std::uint32_t src, std::uint32_t dst) {
    const std::uint32_t ia = 255 - (src >> 24);
    std::uint32_t out = 0;
    for (int s = 0; s < 32; s += 8) {
        const std::uint32_t c = ((src >> s) & 0xff) + (((dst >> s) & 0xff) * ia + 127) / 255;
        out |= std::min<std::uint32_t>(c, 255) << s;
    }
    return out;
}

engine::Framebuffer icon(int size, const std::string& art_dir) {
    engine::Framebuffer fb(size, size);
    // Theme maroon, lighter towards the middle.
    const double c = (size - 1) / 2.0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const double d = std::hypot(x - c, y - c) / (size / 2.0);
            const double t = std::clamp(1.0 - d, 0.0, 1.0);
            fb.at(x, y) = engine::premultiply(std::uint8_t(140 + 60 * t), std::uint8_t(28 + 40 * t), std::uint8_t(60 + 20 * t), 255);
        }
    // The emblem inside the circle a mask keeps (80 % of the side).
    const int w = size * 72 / 100, h = w * 2 / 3;
    const std::string row = "icon.png image " + std::to_string(w) + " " + std::to_string(h) + " #c02060 app/logo\n";
    const engine::ManifestParse m = engine::parse_manifest(row);
    if (m.entries.size() != 1) throw std::runtime_error("cannot describe the icon's emblem");
    const engine::Framebuffer logo = assetgen::paint_art(m.entries[0], art_dir);
    const int ox = (size - w) / 2, oy = (size - h) / 2;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) fb.at(ox + x, oy + y) = over(logo.at(x, y), fb.at(ox + x, oy + y));
    return fb;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: web_icons ART_DIR OUTDIR\n");
        return 2;
    }
    std::error_code ec;
    std::filesystem::create_directories(argv[2], ec);
    try {
        for (int size : {192, 512}) {
            const std::string path = std::string(argv[2]) + "/icon-" + std::to_string(size) + ".png";
            std::string why;
            if (!assetgen::write_image(icon(size, argv[1]), path, why)) {
                std::fprintf(stderr, "web_icons: %s\n", why.c_str());
                return 1;
            }
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "web_icons: %s\n", e.what());
        return 1;
    }
    return 0;
}
