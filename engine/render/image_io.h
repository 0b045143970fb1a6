// Image files in and out: decoding PNG and JPEG (by content, not by name) into premultiplied
// framebuffers, and writing framebuffers as PNG.
#pragma once

#include <string>

#include "engine/render/framebuffer.h"

namespace engine {

// Decodes PNG or JPEG bytes; on failure returns false and says why in `error`.
bool decode_image(const std::string& bytes, Framebuffer& out, std::string& error);
bool read_png(const std::string& path, Framebuffer& out, std::string* error = nullptr);
// Writes straight (un-premultiplied) RGBA. Returns false when the file cannot be written.
bool write_png(const Framebuffer& fb, const std::string& path);
// Faster, larger files: for generated placeholder art.
void set_png_write_fast(bool fast);

}  // namespace engine
