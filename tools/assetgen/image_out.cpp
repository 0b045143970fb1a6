// The pack's image files. A `.jpg` row is an opaque background and is written as baseline
// JPEG; everything else is PNG in the smallest form that keeps every pixel: a palette when the
// picture has at most 256 colours, RGB when it is opaque, else RGBA, each row with the filter
// that leaves the least to compress, and zlib at its strongest. The decoder reads all of these
// back into the same straight RGBA that a plain RGBA file would give.
#include <stb_image_write.h>
#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/pixel.h"
#include "tools/assetgen/assetgen.h"

namespace assetgen {
namespace {

void put32(std::string& out, std::uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(char((v >> s) & 0xff));
}

void chunk(std::string& out, const char* type, const std::string& body) {
    put32(out, std::uint32_t(body.size()));
    const std::size_t start = out.size();
    out.append(type, 4);
    out += body;
    const auto* p = reinterpret_cast<const Bytef*>(out.data() + start);
    put32(out, std::uint32_t(crc32(0, p, uInt(out.size() - start))));
}

std::vector<std::uint8_t> straight_rgba(const engine::Framebuffer& fb) {
    std::vector<std::uint8_t> px(std::size_t(fb.width()) * fb.height() * 4);
    const std::uint32_t* src = fb.data();
    for (std::size_t i = 0, n = std::size_t(fb.width()) * fb.height(); i < n; ++i) {
        const engine::Color4B c = engine::unpremultiply(src[i]);
        px[4 * i] = c.r;
        px[4 * i + 1] = c.g;
        px[4 * i + 2] = c.b;
        px[4 * i + 3] = c.a;
    }
    return px;
}

bool opaque(const std::vector<std::uint8_t>& rgba) {
    for (std::size_t i = 3; i < rgba.size(); i += 4)
        if (rgba[i] != 255) return false;
    return true;
}

// One filtered row (filter byte first) per scanline; `bpp` bytes a pixel. Paletted rows stay
// unfiltered, as filtering indices only scatters them.
std::string filtered(const std::vector<std::uint8_t>& raw, int width, int height, int bpp, bool palette) {
    const std::size_t stride = std::size_t(width) * bpp;
    std::string out;
    out.reserve((stride + 1) * height);
    std::vector<std::uint8_t> zero(stride, 0), trial(stride), best(stride);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* cur = raw.data() + stride * y;
        const std::uint8_t* up = y ? cur - stride : zero.data();
        int best_filter = 0;
        long best_cost = -1;
        for (int f = 0; f < (palette ? 1 : 5); ++f) {
            long cost = 0;
            for (std::size_t x = 0; x < stride; ++x) {
                const int a = x >= std::size_t(bpp) ? cur[x - bpp] : 0, b = up[x], c = x >= std::size_t(bpp) ? up[x - bpp] : 0;
                int pred = 0;
                if (f == 1) pred = a;
                else if (f == 2) pred = b;
                else if (f == 3) pred = (a + b) >> 1;
                else if (f == 4) {
                    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
                    pred = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
                }
                const std::uint8_t v = std::uint8_t(cur[x] - pred);
                trial[x] = v;
                // Small signed residues compress best.
                cost += v < 128 ? v : 256 - v;
            }
            if (best_cost < 0 || cost < best_cost) {
                best_cost = cost;
                best_filter = f;
                best.swap(trial);
            }
        }
        out.push_back(char(best_filter));
        out.append(reinterpret_cast<const char*>(best.data()), stride);
    }
    return out;
}

bool deflate_all(const std::string& in, std::string& out) {
    z_stream z{};
    if (deflateInit2(&z, 9, Z_DEFLATED, 15, 9, Z_DEFAULT_STRATEGY) != Z_OK) return false;
    out.resize(deflateBound(&z, uLong(in.size())));
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    z.avail_in = uInt(in.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    const int rc = deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return rc == Z_STREAM_END;
}

bool write_bytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    return bool(out);
}

}  // namespace

std::string encode_png(const engine::Framebuffer& fb) {
    const int w = fb.width(), h = fb.height();
    const std::vector<std::uint8_t> rgba = straight_rgba(fb);
    const std::size_t n = std::size_t(w) * h;

    // A palette when there are few colours; the index order is first use, which keeps runs.
    std::unordered_map<std::uint32_t, int> index;
    std::vector<std::uint32_t> colours;
    for (std::size_t i = 0; i < n && colours.size() <= 256; ++i) {
        std::uint32_t c;
        std::memcpy(&c, &rgba[4 * i], 4);
        if (index.emplace(c, int(colours.size())).second) colours.push_back(c);
    }
    const bool palette = colours.size() <= 256;
    const bool rgb = !palette && opaque(rgba);

    std::vector<std::uint8_t> raw;
    int bpp = 4, colour_type = 6;
    if (palette) {
        bpp = 1;
        colour_type = 3;
        raw.resize(n);
        for (std::size_t i = 0; i < n; ++i) {
            std::uint32_t c;
            std::memcpy(&c, &rgba[4 * i], 4);
            raw[i] = std::uint8_t(index[c]);
        }
    } else if (rgb) {
        bpp = 3;
        colour_type = 2;
        raw.resize(n * 3);
        for (std::size_t i = 0; i < n; ++i) std::copy_n(&rgba[4 * i], 3, &raw[3 * i]);
    } else {
        raw = rgba;
    }

    std::string png("\x89PNG\r\n\x1a\n", 8), ihdr;
    put32(ihdr, std::uint32_t(w));
    put32(ihdr, std::uint32_t(h));
    ihdr += std::string{char(8), char(colour_type), 0, 0, 0};
    chunk(png, "IHDR", ihdr);
    if (palette) {
        std::string plte, trns;
        for (std::uint32_t c : colours) {
            plte += std::string{char(c & 0xff), char((c >> 8) & 0xff), char((c >> 16) & 0xff)};
            trns.push_back(char(c >> 24));
        }
        chunk(png, "PLTE", plte);
        // Alpha entries only as far as the last colour that is not opaque.
        while (!trns.empty() && std::uint8_t(trns.back()) == 255) trns.pop_back();
        if (!trns.empty()) chunk(png, "tRNS", trns);
    }
    std::string idat;
    if (!deflate_all(filtered(raw, w, h, bpp, palette), idat)) return {};
    chunk(png, "IDAT", idat);
    chunk(png, "IEND", "");
    return png;
}

std::string encode_jpeg(const engine::Framebuffer& fb, int quality) {
    const std::vector<std::uint8_t> rgba = straight_rgba(fb);
    std::vector<std::uint8_t> rgb(std::size_t(fb.width()) * fb.height() * 3);
    for (std::size_t i = 0; i * 3 < rgb.size(); ++i) std::copy_n(&rgba[4 * i], 3, &rgb[3 * i]);
    std::string out;
    auto sink = [](void* ctx, void* data, int size) { static_cast<std::string*>(ctx)->append(static_cast<char*>(data), std::size_t(size)); };
    if (!stbi_write_jpg_to_func(sink, &out, fb.width(), fb.height(), 3, rgb.data(), quality)) return {};
    return out;
}

bool write_image(const engine::Framebuffer& fb, const std::string& path, std::string& why) {
    if (fb.empty()) {
        why = "empty image";
        return false;
    }
    auto ends_with = [&](const char* ext) {
        const std::size_t k = std::char_traits<char>::length(ext);
        return path.size() >= k && std::equal(path.end() - std::ptrdiff_t(k), path.end(), ext,
                                              [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
    };
    std::string bytes;
    if (ends_with(".jpg") || ends_with(".jpeg")) {
        // A JPEG has no alpha: a background that is not opaque would show black where it is clear.
        if (!opaque(straight_rgba(fb))) {
            why = "a .jpg image must be opaque";
            return false;
        }
        bytes = encode_jpeg(fb, kJpegQuality);
    } else {
        bytes = encode_png(fb);
    }
    if (bytes.empty()) {
        why = "cannot encode " + path;
        return false;
    }
    if (!write_bytes(path, bytes)) {
        why = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace assetgen
