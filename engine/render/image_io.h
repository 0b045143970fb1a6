// Image files in and out: decoding PNG and JPEG (by content, not by name) into premultiplied
// framebuffers, and writing framebuffers as PNG.
#pragma once

#include <string>

#include "engine/render/framebuffer.h"

namespace engine {

// Images larger than these are refused before decoding (the pack's largest is 768 x 1024).
constexpr int kMaxImageSide = 8192;
constexpr long long kMaxImagePixels = 4096LL * 4096;
constexpr long long kMaxImageFileBytes = 64LL << 20;

// Decodes PNG or JPEG bytes (other formats are refused, whatever the file is called); on failure returns false and says why in `error`.
bool decode_image(const std::string& bytes, Framebuffer& out, std::string& error);
bool read_png(const std::string& path, Framebuffer& out, std::string* error = nullptr);
// Writes straight (un-premultiplied) RGBA. Returns false when the file cannot be written
// whole (it cannot be created, or the disk takes less than all of it) and says why in `error`.
bool write_png(const Framebuffer& fb, const std::string& path, std::string* error = nullptr);
// The same for rows of straight RGBA bytes, `width` * 4 bytes each.
bool write_png_rgba(const unsigned char* rgba, int width, int height, const std::string& path,
                    std::string* error = nullptr);
// Faster, larger files: for generated placeholder art.
void set_png_write_fast(bool fast);

}  // namespace engine
