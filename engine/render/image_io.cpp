#include "engine/render/image_io.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include <stb_image.h>
#include <stb_image_write.h>

namespace engine {

namespace {
// Some of the decoder's refusals leave no reason (or an empty one) behind.
std::string failure_reason(const char* fallback) {
    const char* why = stbi_failure_reason();
    return why && *why ? why : fallback;
}
std::uint32_t be32(const std::string& b, std::size_t at) {
    return std::uint32_t(std::uint8_t(b[at])) << 24 | std::uint32_t(std::uint8_t(b[at + 1])) << 16 |
           std::uint32_t(std::uint8_t(b[at + 2])) << 8 | std::uint32_t(std::uint8_t(b[at + 3]));
}
unsigned be16(const std::string& b, std::size_t at) { return unsigned(std::uint8_t(b[at])) << 8 | std::uint8_t(b[at + 1]); }

// The decoder trusts a PNG chunk's length (it reserves that much, up to 2 GB, for a file of a
// few bytes) and copies from a null buffer for an empty first data chunk: both are refused.
std::string check_png_chunks(const std::string& b) {
    // A chunk's length and type are what the decoder acts on; its checksum may be cut off.
    for (std::size_t at = 8; at + 8 <= b.size();) {
        const std::uint32_t length = be32(b, at);
        const std::string type = b.substr(at + 4, 4);
        if (length > b.size() - at - 8) return "PNG chunk " + type + " runs past the end of the file";
        if (type == "IDAT" && length == 0) return "empty PNG data chunk";
        if (type == "IEND") break;
        at += 12 + std::size_t(length);
    }
    return "";
}

// The decoder writes past its Huffman table for a JPEG table of more than 256 codes.
std::string check_jpeg_tables(const std::string& b) {
    std::size_t at = 2;
    while (at + 4 <= b.size()) {
        if (std::uint8_t(b[at]) != 0xFF) {  // the decoder skips bytes between segments
            ++at;
            continue;
        }
        const unsigned marker = std::uint8_t(b[at + 1]);
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            at += 2;
            continue;
        }
        if (marker == 0xD9) break;
        const unsigned length = be16(b, at + 2);
        if (length < 2 || at + 2 + length > b.size()) return "JPEG segment runs past the end of the file";
        const std::size_t end = at + 2 + length;
        if (marker == 0xC4) {
            for (std::size_t t = at + 4; t < end;) {
                if (t + 17 > end) return "bad JPEG Huffman table";
                unsigned codes = 0;
                for (int i = 1; i <= 16; ++i) codes += std::uint8_t(b[t + i]);
                if (codes > 256 || t + 17 + codes > end) return "bad JPEG Huffman table";
                t += 17 + codes;
            }
        }
        at = end;
        if (marker == 0xDA) {
            // Entropy-coded data runs to the next marker that is not a stuffed byte or a restart.
            while (at + 1 < b.size()) {
                const unsigned next = std::uint8_t(b[at + 1]);
                if (std::uint8_t(b[at]) == 0xFF && next != 0 && next != 0xFF && !(next >= 0xD0 && next <= 0xD7)) break;
                ++at;
            }
        }
    }
    return "";
}

std::string check_structure(const std::string& b) {
    if (b.size() >= 8 && b.compare(0, 8, "\x89PNG\r\n\x1a\n", 8) == 0) return check_png_chunks(b);
    // The decoder takes fill bytes (0xFF) before a JPEG's start marker too.
    const std::size_t start = b.find_first_not_of('\xFF');
    if (start != 0 && start != std::string::npos && std::uint8_t(b[start]) == 0xD8)
        return check_jpeg_tables(b.substr(start - 1));
    return "";
}

}  // namespace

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
    // Even reading the header trusts what these checks look at.
    if (std::string why = check_structure(bytes); !why.empty()) {
        error = why;
        return false;
    }
    // The header's size is checked before anything is decoded: a few bytes can declare an
    // image of gigabytes.
    if (!stbi_info_from_memory(in, length, &w, &h, &comp)) {
        error = failure_reason("not a PNG or JPEG image");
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
        error = failure_reason("cannot decode");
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

bool write_png_rgba(const unsigned char* rgba, int width, int height, const std::string& path, std::string* error) {
    auto fail = [error](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    // Encoded in memory first: stb's own file writer never checks its writes or the close, so
    // a full disk would pass for a saved picture.
    std::string png;
    const int encoded = stbi_write_png_to_func(
        [](void* out, void* data, int size) { static_cast<std::string*>(out)->append(static_cast<const char*>(data), std::size_t(size)); },
        &png, width, height, 4, rgba, width * 4);
    if (!encoded || png.empty()) return fail("the picture could not be encoded");
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return fail(std::strerror(errno));
    const bool written = std::fwrite(png.data(), 1, png.size(), f) == png.size() && std::fflush(f) == 0;
    const int write_errno = errno;
    const bool closed = std::fclose(f) == 0;
    if (!written) return fail(std::strerror(write_errno));
    if (!closed) return fail(std::strerror(errno));
    return true;
}

bool write_png(const Framebuffer& fb, const std::string& path, std::string* error) {
    if (fb.empty()) {
        if (error) *error = "there is no frame to save";
        return false;
    }
    std::vector<unsigned char> straight(std::size_t(fb.width()) * fb.height() * 4);
    unsigned char* q = straight.data();
    const std::uint32_t* src = fb.data();
    for (std::size_t i = 0, n = std::size_t(fb.width()) * fb.height(); i < n; ++i, q += 4) {
        Color4B c = unpremultiply(src[i]);
        q[0] = c.r; q[1] = c.g; q[2] = c.b; q[3] = c.a;
    }
    return write_png_rgba(straight.data(), fb.width(), fb.height(), path, error);
}

void set_png_write_fast(bool fast) { stbi_write_png_compression_level = fast ? 1 : 8; }

}  // namespace engine
