/*
 * Builds image files in memory that declare any size at little cost. The PNG is complete: its
 * pixel rows are written as a zlib stream through a bit writer, then wrapped in chunks with length
 * and checksum. The PPM carries its whole body, while the TGA and JPEG stop after the header.
 * Sizes are written as given, without a check.
 */
#include "hostile_images.h"

#include <array>
#include <vector>

namespace hostile {

namespace {

// The CRC-32 that PNG uses, a byte at a time. The table is built on the first call and kept.
std::uint32_t crc32(const std::string& bytes) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : bytes) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void put_be32(std::string& out, std::uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out += char((v >> s) & 0xFF);
}

void chunk(std::string& png, const char* type, const std::string& data) {
    // The length counts the data alone, whereas the checksum also covers the four type bytes.
    put_be32(png, std::uint32_t(data.size()));
    const std::string body = std::string(type, 4) + data;
    png += body;
    put_be32(png, crc32(body));
}

// Deflate bits go least significant first; Huffman codes are sent from their top bit.
struct BitWriter {
    std::string out;
    std::uint32_t acc = 0;
    int bits = 0;
    // Writes the lowest bit first: value 1 with count 2 sends 1, then 0.
    void put(std::uint32_t value, int count) {
        for (int i = 0; i < count; ++i) {
            acc |= ((value >> i) & 1u) << bits;
            if (++bits == 8) {
                out += char(acc);
                acc = 0;
                bits = 0;
            }
        }
    }
    void code(std::uint32_t code, int length) {
        for (int i = length - 1; i >= 0; --i) put((code >> i) & 1u, 1);
    }
    void finish() {
        // The unused high bits of the last byte stay 0.
        if (bits) out += char(acc);
        acc = 0;
        bits = 0;
    }
};

// A zlib stream of `n` zero bytes: one literal, then copies of 258 bytes at distance 1.
std::string zlib_zeros(std::uint64_t n) {
    BitWriter w;
    w.out = "\x78\x01";
    w.put(1, 1);  // last block
    w.put(1, 2);  // fixed Huffman codes
    auto literal_zero = [&] { w.code(0x30, 8); };
    std::uint64_t left = n;
    // A copy at distance 1 repeats the byte before it, so one literal must come first. For n = 600
    // that leaves 599: two copies take 516 and the last 83 go out as literals.
    if (left) {
        literal_zero();
        --left;
    }
    for (; left >= 258; left -= 258) {
        w.code(0xC5, 8);  // length 258 (symbol 285)
        w.code(0, 5);     // distance 1
    }
    for (; left; --left) literal_zero();
    w.code(0, 7);  // end of block
    w.finish();
    // Zero bytes leave Adler's low sum at 1 and add 1 each to the high sum, which is therefore n
    // modulo 65521. For n = 600 the result is 0x02580001.
    const std::uint32_t adler = std::uint32_t((n % 65521) << 16) | 1u;
    put_be32(w.out, adler);
    return w.out;
}

}  // namespace

std::string zero_png(std::uint32_t width, std::uint32_t height) {
    std::string png = "\x89PNG\r\n\x1a\n";
    std::string ihdr;
    put_be32(ihdr, width);
    put_be32(ihdr, height);
    // The length is given because the literal holds zero bytes, which would end it early.
    ihdr += std::string("\x08\x00\x00\x00\x00", 5);  // 8-bit grey, no interlace
    chunk(png, "IHDR", ihdr);
    // Each row starts with a filter byte, hence width + 1. The 64-bit product cannot wrap for any
    // 32-bit size.
    chunk(png, "IDAT", zlib_zeros(std::uint64_t(height) * (std::uint64_t(width) + 1)));
    chunk(png, "IEND", "");
    return png;
}

std::string ppm16(int width, int height) {
    std::string ppm = "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n65535\n";
    // Three samples of two bytes make 6 bytes a pixel, so 64 x 64 needs 24576.
    ppm += std::string(std::size_t(width) * height * 6, '\x7f');
    return ppm;
}

std::string tga_header(int width, int height) {
    std::string tga(18, '\0');
    tga[2] = 2;  // uncompressed true colour
    // TGA stores sizes low byte first: 16384 is 0x4000 and becomes 00 40.
    tga[12] = char(width & 0xFF);
    tga[13] = char(width >> 8);
    tga[14] = char(height & 0xFF);
    tga[15] = char(height >> 8);
    tga[16] = 32;
    tga[17] = 0x28;
    return tga;
}

std::string jpeg_header(int width, int height) {
    std::string j = "\xFF\xD8";
    // SOF0: length 17, 8-bit, height, width, 3 components.
    j += std::string("\xFF\xC0\x00\x11\x08", 5);
    // JPEG puts the high byte first, and the height before the width.
    j += char(height >> 8);
    j += char(height & 0xFF);
    j += char(width >> 8);
    j += char(width & 0xFF);
    j += std::string("\x03\x01\x22\x00\x02\x11\x01\x03\x11\x01", 10);
    return j;
}

}  // namespace hostile
