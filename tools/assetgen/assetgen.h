// The asset pack generator: one image, particle description or sound per manifest row.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/render/framebuffer.h"
#include "engine/render/manifest.h"

namespace assetgen {

// A row whose shape column names a drawing ("spa/soap" -> assets/art/spa/soap.svg).
bool is_art(const engine::ManifestEntry& e);
// The drawing of an art row at `scale` times the row's size. Throws TemplateError.
engine::Framebuffer paint_art(const engine::ManifestEntry& e, const std::string& art_dir, int scale = 1);
// The same in two steps: the row's drawing with its parameters and parts filled in, then
// that SVG drawn at `scale` times the row's size.
std::string art_svg(const engine::ManifestEntry& e, const std::string& art_dir);
engine::Framebuffer render_art(const engine::ManifestEntry& e, const std::string& svg, int scale);
engine::Framebuffer render_svg(const std::string& svg, int width, int height, const std::string& where);

// A row not yet drawn: a plain shape in the row's colour, transparent outside it.
// Unknown shapes draw as rectangles.
engine::Framebuffer paint_image(const engine::ManifestEntry& e, int scale = 1);
bool known_shape(const std::string& shape);
// Prints the file name over an image (a debugging aid, off by default).
void draw_label(engine::Framebuffer& fb, const engine::ManifestEntry& e);

// The pack's image files: JPEG for a `.jpg` name (the image must be opaque), else the smallest
// lossless PNG. False, with the reason in `why`, when the file cannot be made or written.
bool write_image(const engine::Framebuffer& fb, const std::string& path, std::string& why);
std::string encode_png(const engine::Framebuffer& fb);
std::string encode_jpeg(const engine::Framebuffer& fb, int quality);
// Opaque backgrounds are large and smooth: at this quality the banding of 8x8 blocks is not seen.
constexpr int kJpegQuality = 88;

// A particle description (XML property list) for a burst in the row's colour.
std::string particle_plist(const engine::ManifestEntry& e);

// One PNG with every image at a readable size and its name under it.
bool write_contact_sheet(const std::vector<std::pair<std::string, engine::Framebuffer>>& images,
                         const std::string& path);

}  // namespace assetgen
