// Hand-made image files for the loader's hostile-input tests.
#pragma once

#include <cstdint>
#include <string>

namespace hostile {

// A valid greyscale PNG of the given size, every pixel 0 (tiny on disk, whatever its size).
std::string zero_png(std::uint32_t width, std::uint32_t height);
// A binary PPM with 16-bit samples and a matching (short) body.
std::string ppm16(int width, int height);
// An 18-byte TGA header declaring a 32-bit true-colour image and no pixels at all.
std::string tga_header(int width, int height);
// A JPEG start: SOI and a baseline frame header declaring the size, nothing more.
std::string jpeg_header(int width, int height);

}  // namespace hostile
