// The pack's image writer: each PNG form it picks reads back to exactly the pixels a plain RGBA
// file would give, JPEG is written for opaque pictures only, and the pack's files hold what
// their names say.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/render/image_io.h"
#include "engine/render/manifest.h"
#include "engine/render/pixel.h"
#include "tools/assetgen/assetgen.h"

namespace {

using engine::Framebuffer;

// Binary mode keeps the bytes unchanged on any platform. A file that cannot be opened gives an
// empty string, so the caller's own check fails.
std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// What a plain RGBA PNG gives back: the premultiplied colour of the straight one.
std::uint32_t round_trip(std::uint32_t p) {
    // Rounding to 8 bits loses a little on translucent pixels, whatever the file form. The
    // expected value takes the same loss, so it is not blamed on the encoder.
    const engine::Color4B c = engine::unpremultiply(p);
    return engine::premultiply(c.r, c.g, c.b, c.a);
}

// Before the colour type come the 8-byte signature, chunk length and type (4 + 4), width and
// height (4 + 4) and bit depth (1), which makes it byte 25. Shorter data gives -1, which no
// fixture expects.
int colour_type(const std::string& png) { return png.size() > 25 ? static_cast<unsigned char>(png[25]) : -1; }

struct Fixture {
    const char* what;
    int colour_type;
    std::uint32_t (*pixel)(int x, int y);
};

// Each pixel function forces one form. The first makes three values: clear, and one colour at
// alpha 255 or 128. In the second, x * 7 wraps but still differs in every column, and y * 5
// differs in every row, so 67 by 41 gives 2747 colours against a palette's 256.
const Fixture kForms[] = {
    {"few colours, some clear: a palette with alpha", 3,
     [](int x, int y) -> std::uint32_t { return (x + y) % 3 == 0 ? 0u : engine::premultiply(200, 40, 90, (x % 2) ? 255 : 128); }},
    {"many colours, opaque: RGB", 2,
     [](int x, int y) -> std::uint32_t { return engine::premultiply(std::uint8_t(x * 7), std::uint8_t(y * 5), std::uint8_t(x ^ y), 255); }},
    {"many colours, translucent: RGBA", 6,
     [](int x, int y) -> std::uint32_t {
         // Alpha is at most 66 * 3 + 40 = 238, so no pixel here is opaque.
         return engine::premultiply(std::uint8_t(x * 7), std::uint8_t(y * 5), std::uint8_t(x + y), std::uint8_t(x * 3 + y));
     }},
};

TEST(ImageOut, EachPngFormReadsBackAsThePlainRgbaFileWould) {
    for (const Fixture& f : kForms) {
        Framebuffer fb(67, 41);
        for (int y = 0; y < fb.height(); ++y)
            for (int x = 0; x < fb.width(); ++x) fb.at(x, y) = f.pixel(x, y);
        const std::string png = assetgen::encode_png(fb);
        EXPECT_EQ(colour_type(png), f.colour_type) << f.what;
        Framebuffer back;
        std::string why;
        ASSERT_TRUE(engine::decode_image(png, back, why)) << f.what << ": " << why;
        ASSERT_EQ(back.width(), fb.width());
        ASSERT_EQ(back.height(), fb.height());
        int differ = 0;
        for (int y = 0; y < fb.height(); ++y)
            for (int x = 0; x < fb.width(); ++x) differ += back.at(x, y) != round_trip(fb.at(x, y));
        EXPECT_EQ(differ, 0) << f.what;
    }
}

TEST(ImageOut, JpegIsForOpaquePicturesOnly) {
    const std::string dir = std::string(SAGA_TEST_OUT_DIR) + "/image_out";
    std::filesystem::create_directories(dir);
    // At this size x * 4 and y * 5 stay below 256, so the picture is a smooth gradient; a wrap
    // would add hard edges that JPEG blurs.
    Framebuffer fb(64, 48);
    for (int y = 0; y < fb.height(); ++y)
        for (int x = 0; x < fb.width(); ++x) fb.at(x, y) = engine::premultiply(std::uint8_t(x * 4), std::uint8_t(y * 5), 120, 255);
    std::string why;
    ASSERT_TRUE(assetgen::write_image(fb, dir + "/opaque.jpg", why)) << why;
    const std::string bytes = read_file(dir + "/opaque.jpg");
    ASSERT_GE(bytes.size(), 3u);
    EXPECT_EQ(bytes.substr(0, 3), std::string("\xff\xd8\xff")) << "a .jpg file must hold JPEG";
    Framebuffer back;
    ASSERT_TRUE(engine::decode_image(bytes, back, why)) << why;
    // The largest difference in any of a pixel's three low bytes. They become int before
    // subtracting, as an unsigned 10 - 12 would wrap.
    int worst = 0;
    for (int y = 0; y < fb.height(); ++y)
        for (int x = 0; x < fb.width(); ++x)
            for (int c = 0; c < 3; ++c)
                worst = std::max(worst, std::abs(int((back.at(x, y) >> (8 * c)) & 0xff) - int((fb.at(x, y) >> (8 * c)) & 0xff)));
    EXPECT_LE(worst, 24) << "the JPEG is too far from the picture";

    // One pixel at alpha 200 is enough to have the whole picture refused.
    fb.at(5, 5) = engine::premultiply(10, 10, 10, 200);
    EXPECT_FALSE(assetgen::write_image(fb, dir + "/clear.jpg", why));
    EXPECT_NE(why.find("opaque"), std::string::npos) << why;
}

TEST(ImageOut, ThePacksFilesHoldWhatTheirNamesSay) {
    int jpegs = 0, pngs = 0;
    for (const auto& e : engine::parse_manifest(read_file(std::string(SAGA_PACK_DIR) + "/manifest")).entries) {
        if (e.kind != "image") continue;
        const std::string head = read_file(std::string(SAGA_PACK_DIR) + "/" + e.name).substr(0, 8);
        // The length test comes first: on a shorter name, size() - 4 would wrap and compare would
        // throw.
        const bool jpg = e.name.size() > 4 && e.name.compare(e.name.size() - 4, 4, ".jpg") == 0;
        if (jpg) {
            EXPECT_EQ(head.substr(0, 3), std::string("\xff\xd8\xff")) << e.name << " is not JPEG";
            ++jpegs;
        } else {
            EXPECT_EQ(head, std::string("\x89PNG\r\n\x1a\n", 8)) << e.name << " is not PNG";
            ++pngs;
        }
    }
    // Without these counts an empty or unread manifest would pass with nothing checked.
    EXPECT_GT(jpegs, 0);
    EXPECT_GT(pngs, 100);
}

}  // namespace
