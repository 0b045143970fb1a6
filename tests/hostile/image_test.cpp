// Hostile image files: other formats under our names, and headers declaring huge sizes, are
// refused before any decoding, logged once and replaced by the stand-in.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/director.h"
#include "engine/render/image_io.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/system/log.h"
#include "engine/system/resources.h"
#include "engine/system/trace.h"
#include "hostile_images.h"

using namespace engine;

namespace {

// Hands broken, oversized or foreign image bytes to the decoder and checks that it refuses with a
// reason and leaves the framebuffer empty. Memory is measured by decoding in a forked child: its
// exit status carries the result and wait4 its peak, which is compared with the parent's own. The
// sprite tests go through the normal loading path instead, with a scratch directory ahead of the
// pack on the search path, and read the logged lines from the trace.
struct ChildRun {
    bool decoded = false;
    long peak_rss_kb = 0;
};

// Decodes in a child process, so the peak memory of that decode alone can be read.
ChildRun decode_in_child(const std::string& bytes) {
    // Empties the stdio buffers before the fork, so the child inherits no pending output that
    // could be printed twice.
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        Framebuffer fb;
        std::string why;
        // _exit leaves without running the parent's exit handlers or the rest of the test program.
        // The codes are 0 for decoded and 3 for refused.
        _exit(decode_image(bytes, fb, why) ? 0 : 3);
    }
    int status = 0;
    struct rusage use {};
    ChildRun run;
    // wait4 reports the usage of this one child, where RUSAGE_CHILDREN would give the largest of
    // all children so far. After a failed fork there is nothing to wait for.
    if (pid < 0 || wait4(pid, &status, 0, &use) != pid) {
        ADD_FAILURE() << "cannot run the child";
        return run;
    }
    // A crash and a refusal both leave decoded false; this check tells them apart.
    EXPECT_TRUE(WIFEXITED(status)) << "the decode crashed (status " << status << ")";
    run.decoded = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    run.peak_rss_kb = use.ru_maxrss;
    return run;
}

// The highest memory use of this process so far, not its present use. Linux gives it in kilobytes,
// as it does for the child.
long own_peak_rss_kb() {
    struct rusage use {};
    getrusage(RUSAGE_SELF, &use);
    return use.ru_maxrss;
}

struct Refused {
    const char* what;
    std::string bytes;
    const char* reason;  // part of the decoder's error
};

TEST(HostileImage, OtherFormatsAndHugeDeclaredSizesAreRefusedBeforeDecoding) {
    // The sizes probe different limits. 8193 is one more than the width of 8192 that the next test
    // decodes, and 4097 x 4096 is a single column more than 4096 x 4096. 65535 is the largest side
    // a JPEG header can state.
    const Refused cases[] = {
        {"16-bit PPM", hostile::ppm16(64, 64), "unknown image type"},
        {"18-byte TGA of 16384 x 16384", hostile::tga_header(16384, 16384), "unknown image type"},
        {"PNG of 6000 x 6000", hostile::zero_png(6000, 6000), "over the limit"},
        {"PNG of 4097 x 4096", hostile::zero_png(4097, 4096), "over the limit"},
        {"PNG of 8193 x 1", hostile::zero_png(8193, 1), "over the limit"},
        {"PNG of 2^31 - 1 x 1", hostile::zero_png(0x7FFFFFFF, 1), ""},
        {"JPEG header of 65535 x 65535", hostile::jpeg_header(65535, 65535), "over the limit"},
    };
    for (const Refused& c : cases) {
        Framebuffer fb;
        std::string why;
        EXPECT_FALSE(decode_image(c.bytes, fb, why)) << c.what;
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.what << ": " << why;
        // A refusal must not leave a buffer of the declared size with the caller.
        EXPECT_TRUE(fb.empty()) << c.what;
    }
}

TEST(HostileImage, AllowedSizesStillDecode) {
    // Large, very wide and smallest: the limits must not refuse pictures of these sizes.
    for (auto [w, h] : {std::pair{2048u, 2048u}, std::pair{8192u, 4u}, std::pair{1u, 1u}}) {
        Framebuffer fb;
        std::string why;
        ASSERT_TRUE(decode_image(hostile::zero_png(w, h), fb, why)) << w << "x" << h << ": " << why;
        EXPECT_EQ(fb.width(), int(w));
        EXPECT_EQ(fb.height(), int(h));
        // Grey 0 without an alpha channel becomes opaque black, not a transparent pixel.
        EXPECT_EQ(fb.at(0, 0), pack_rgba(0, 0, 0, 255));
    }
}

TEST(HostileImage, RefusedDecodesStayWithinAFewMegabytes) {
    // The forked child starts with a copy of this process's memory, so the 64 * 1024 kB allowed
    // below, 64 MB, is counted on top of this base.
    const long base = own_peak_rss_kb();
    const std::pair<const char*, std::string> cases[] = {
        {"tga 16384x16384", hostile::tga_header(16384, 16384)},
        {"png 6000x6000", hostile::zero_png(6000, 6000)},
        {"ppm16 Loading_Bg.jpg", hostile::ppm16(1024, 768)},
    };
    for (const auto& [what, bytes] : cases) {
        const ChildRun run = decode_in_child(bytes);
        EXPECT_FALSE(run.decoded) << what;
        std::printf("peak memory decoding %s: %ld kB (test process before: %ld kB)\n", what, run.peak_rss_kb, base);
        // A decode of the declared size would need at least 144 MB.
        EXPECT_LT(run.peak_rss_kb - base, 64 * 1024) << what;
    }
}

class HostileImageFiles : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::path(SAGA_TEST_OUT_DIR) / ("hostile_images_" + std::to_string(getpid()));
        std::filesystem::create_directories(dir_);
        director().reset();
        // Keeps the expected complaints off the console; the tests read them from the trace
        // instead.
        set_log_quiet(true);
        trace().clear();
        // The scratch directory comes first, so a file written there under a pack name is taken
        // instead of the pack's own.
        resources().set_search_path({dir_.string(), SAGA_PACK_DIR});
    }
    void TearDown() override {
        director().reset();
        AutoreleasePool::instance().drain();
        textures().purge_unused();
        std::filesystem::remove_all(dir_);
    }
    void write(const std::string& name, const std::string& bytes) {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // a sprite loads it.
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
    }
    std::filesystem::path dir_;
};

TEST_F(HostileImageFiles, ARefusedImageLogsOneLineAndShowsTheStandIn) {
    // Names from the pack, so the stand-in takes the manifest's size.
    const std::pair<const char*, std::string> files[] = {
        {"Loading_Bg.jpg", hostile::ppm16(768, 1024)},
        {"Dot_Bg.png", hostile::tga_header(16384, 16384)},
        {"BSV_Character.png", hostile::zero_png(6000, 6000)},
    };
    for (const auto& [name, bytes] : files) {
        write(name, bytes);
        // Cleared for each file, so the line count below belongs to this name alone.
        trace().clear();
        Sprite* a = Sprite::create(name);
        Sprite* b = Sprite::create(name);
        ASSERT_NE(a, nullptr);
        EXPECT_TRUE(a->texture()->is_stand_in()) << name;
        EXPECT_EQ(a->texture(), b->texture()) << name;
        int lines = 0;
        for (auto& e : trace().of_type("log"))
            if (e.get("text").find(name) != std::string::npos) {
                ++lines;
                // The line must begin with this text, not merely contain the name.
                EXPECT_EQ(e.get("text").rfind(std::string("image unreadable: ") + name, 0), 0u) << e.get("text");
            }
        EXPECT_EQ(lines, 1) << name;
        EXPECT_GT(a->content_size().width, 64) << name << " stand-in has the listed size";
    }
}

// A file far larger than any image is refused by its size before any of it is read: one
// line, the stand-in, and the reading costs no memory (a whole read of this one would take
// a gigabyte, twice over).
TEST_F(HostileImageFiles, AHugeImageFileIsRefusedUnread) {
    const std::string name = "Loading_Bg.jpg";
    write(name, "\xFF\xD8\xFF");
    ASSERT_EQ(::truncate((dir_ / name).c_str(), off_t(1) << 30), 0);
    const long base = own_peak_rss_kb();
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        Sprite* s = Sprite::create(name);
        int lines = 0;
        for (auto& e : trace().of_type("log"))
            lines += e.get("text").find(name + " (1073741824 bytes, more than the") != std::string::npos;
        _exit(s && s->texture()->is_stand_in() && lines == 1 ? 0 : 3);
    }
    int status = 0;
    struct rusage use {};
    ASSERT_EQ(wait4(pid, &status, 0, &use), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "not refused with one line naming its size";
    EXPECT_LT(use.ru_maxrss - base, 64 * 1024);
}

}  // namespace

namespace {

// Inputs the image fuzz target found, kept so the faults stay mended: a refusal without a
// reason, a null copy for an empty data chunk, 2 GB reserved for a chunk of a 4 kB file, and a
// JPEG Huffman table written past its end.
TEST(HostileImage, FuzzFoundInputsAreRefusedWithAReason) {
    for (const char* name : {"no_reason.png", "empty_idat.png", "idat_2gb.png", "dht_overflow.jpg", "dht_after_fill.jpg", "idat_cut_off.png"}) {
        std::ifstream in(std::string(SAGA_TEST_DATA_DIR) + "/../hostile/data/" + name, std::ios::binary);
        // A missing data file ends the test, as an unread file would give no bytes and be refused
        // for the wrong reason.
        ASSERT_TRUE(in) << name;
        // The parentheses around the first argument keep the line from being read as a function
        // declaration.
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        Framebuffer fb;
        std::string why;
        EXPECT_FALSE(decode_image(bytes, fb, why)) << name;
        EXPECT_FALSE(why.empty()) << name << ": a refusal says why";
    }
}

}  // namespace
