#include "engine/render/image_io.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

#include <stb_image.h>
#include <stb_image_write.h>

namespace engine {

bool decode_image(const std::string& bytes, Framebuffer& out, std::string& error) {
    if (bytes.empty()) {
        error = "empty file";
        return false;
    }
    if (bytes.size() > std::size_t(kMaxImageFileBytes)) {
        error = "file too large";
        return false;
    }
    const auto* in = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int length = int(bytes.size());
    int w = 0, h = 0, comp = 0;
    // The header's size is checked before anything is decoded: a few bytes can declare an
    // image of gigabytes.
    if (!stbi_info_from_memory(in, length, &w, &h, &comp)) {
        const char* why = stbi_failure_reason();
        error = why ? why : "not a PNG or JPEG image";
        return false;
    }
    if (w <= 0 || h <= 0 || w > kMaxImageSide || h > kMaxImageSide ||
        std::int64_t(w) * std::int64_t(h) > kMaxImagePixels) {
        error = "declared size " + std::to_string(w) + "x" + std::to_string(h) + " is over the limit of " +
                std::to_string(kMaxImagePixels) + " pixels";
        return false;
    }
    stbi_uc* data = stbi_load_from_memory(in, length, &w, &h, &comp, 4);
    if (!data) {
        const char* why = stbi_failure_reason();
        error = why ? why : "cannot decode";
        return false;
    }
    out.resize(w, h);
    const stbi_uc* p = data;
    std::uint32_t* dst = out.data();
    for (std::size_t i = 0, n = std::size_t(w) * h; i < n; ++i, p += 4)
        dst[i] = premultiply(p[0], p[1], p[2], p[3]);
    stbi_image_free(data);
    return true;
}

bool read_png(const std::string& path, Framebuffer& out, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    std::string why;
    if (!in) {
        if (error) *error = "cannot open " + path;
        return false;
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    bool ok = decode_image(bytes, out, why);
    if (!ok && error) *error = why;
    return ok;
}

bool write_png(const Framebuffer& fb, const std::string& path) {
    if (fb.empty()) return false;
    std::vector<unsigned char> straight(std::size_t(fb.width()) * fb.height() * 4);
    unsigned char* q = straight.data();
    const std::uint32_t* src = fb.data();
    for (std::size_t i = 0, n = std::size_t(fb.width()) * fb.height(); i < n; ++i, q += 4) {
        Color4B c = unpremultiply(src[i]);
        q[0] = c.r; q[1] = c.g; q[2] = c.b; q[3] = c.a;
    }
    return stbi_write_png(path.c_str(), fb.width(), fb.height(), 4, straight.data(), fb.width() * 4) != 0;
}

void set_png_write_fast(bool fast) { stbi_write_png_compression_level = fast ? 1 : 8; }

}  // namespace engine
