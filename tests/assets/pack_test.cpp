// The generated pack as a player meets it: every image at its manifest size, drawn (not a
// flat fill), the members of a series told apart; every sound decodes through SDL_mixer to
// a clip that is heard and lasts a sensible time, and the music loops quietly.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cctype>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include "engine/render/image_io.h"
#include "engine/render/manifest.h"
#include "tools/assetgen/assetgen.h"

namespace {

using engine::Framebuffer;
using engine::ManifestEntry;

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

const std::vector<ManifestEntry>& rows() {
    static const std::vector<ManifestEntry> all = [] {
        // As the generator reads it: a row naming a drawing or recipe wins over a bare one.
        std::vector<ManifestEntry> v;
        std::map<std::string, std::size_t> seen;
        auto drawn = [](const ManifestEntry& x) { return assetgen::is_art(x) || !x.extras.empty(); };
        for (auto& e : engine::parse_manifest(read_file(std::string(SAGA_PACK_DIR) + "/manifest")).entries) {
            auto [it, fresh] = seen.emplace(e.name, v.size());
            if (fresh) v.push_back(e);
            else if (drawn(e) && !drawn(v[it->second])) v[it->second] = e;
        }
        return v;
    }();
    return all;
}

Framebuffer load(const std::string& name) {
    Framebuffer fb;
    std::string why;
    EXPECT_TRUE(engine::decode_image(read_file(std::string(SAGA_PACK_DIR) + "/" + name), fb, why)) << name << ": " << why;
    return fb;
}

// "Dating_carpet_10.png" -> "Dating_carpet_": the series a numbered image belongs to.
std::string series_of(const std::string& name) {
    std::string stem = name.substr(0, name.find_last_of('.'));
    std::size_t d = stem.size();
    while (d > 0 && std::isdigit(static_cast<unsigned char>(stem[d - 1]))) --d;
    return d == stem.size() ? "" : stem.substr(0, d) + name.substr(name.find_last_of('.'));
}

TEST(PackImages, EveryImageHasItsManifestSizeAndIsDrawn) {
    ASSERT_GT(rows().size(), 100u) << "the pack's manifest was not found or is nearly empty";
    int checked = 0;
    for (const ManifestEntry& e : rows()) {
        if (e.kind != "image") continue;
        Framebuffer fb = load(e.name);
        ASSERT_EQ(fb.width(), e.width) << e.name;
        ASSERT_EQ(fb.height(), e.height) << e.name;
        std::set<std::uint32_t> colours;
        for (int y = 0; y < fb.height() && colours.size() < 3; ++y)
            for (int x = 0; x < fb.width(); ++x) colours.insert(fb.at(x, y));
        // A row asking for a fully transparent image wants nothing shown ("no item" slots).
        if (e.colour.a != 0 || assetgen::is_art(e)) {
            EXPECT_GE(colours.size(), 2u) << e.name << " is one flat colour";
        }
        ++checked;
    }
    EXPECT_GT(checked, 100);
}

TEST(PackImages, NoTwoImagesOfASeriesAreAlike) {
    std::map<std::string, std::vector<std::string>> series;
    for (const ManifestEntry& e : rows())
        if (e.kind == "image" && !series_of(e.name).empty()) series[series_of(e.name)].push_back(e.name);
    int compared = 0;
    for (auto& [stem, names] : series) {
        if (names.size() < 2) continue;
        std::vector<Framebuffer> images;
        for (auto& n : names) images.push_back(load(n));
        for (std::size_t a = 0; a < images.size(); ++a)
            for (std::size_t b = a + 1; b < images.size(); ++b) {
                const Framebuffer &x = images[a], &y = images[b];
                const bool same = x.width() == y.width() && x.height() == y.height() &&
                                  std::equal(x.data(), x.data() + std::size_t(x.width()) * x.height(), y.data());
                EXPECT_FALSE(same) << names[a] << " and " << names[b] << " are the same picture";
                ++compared;
            }
    }
    EXPECT_GT(compared, 50) << "the carpets, level cards, dust and hairs are series";
}

#ifndef SAGA_LABEL_ASSETS_ON
TEST(PackImages, DrawingsCarryNoFileNames) {
    // The pack holds exactly the drawing; the name is printed only in a labelled build.
    int checked = 0;
    for (const ManifestEntry& e : rows()) {
        if (!assetgen::is_art(e) || e.width * e.height > 200 * 200) continue;
        const Framebuffer want = assetgen::paint_art(e, std::string(SAGA_SOURCE_DIR) + "/assets/art");
        Framebuffer labelled = want;
        assetgen::draw_label(labelled, e);
        const Framebuffer got = load(e.name);
        ASSERT_EQ(got.width(), want.width());
        EXPECT_TRUE(std::equal(got.data(), got.data() + std::size_t(got.width()) * got.height(), want.data())) << e.name;
        if (e.width >= 60 && e.height >= 60) {
            EXPECT_FALSE(std::equal(labelled.data(), labelled.data() + std::size_t(e.width) * e.height, want.data())) << e.name;
        }
        ++checked;
    }
    EXPECT_GT(checked, 40);
}
#endif

class PackSounds : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
        ASSERT_EQ(Mix_OpenAudio(22050, AUDIO_S16SYS, 1, 1024), 0) << Mix_GetError();
        int channels = 0;
        Uint16 format = 0;
        Mix_QuerySpec(&rate_, &format, &channels);
        ASSERT_EQ(format, AUDIO_S16SYS);
        ASSERT_EQ(channels, 1);
    }
    static void TearDownTestSuite() {
        Mix_CloseAudio();
        SDL_Quit();
    }
    struct Clip {
        double seconds = 0, rms = 0, head_peak = 0, tail_peak = 0;
    };
    static Clip decode(const std::string& name) {
        Clip c;
        Mix_Chunk* chunk = Mix_LoadWAV((std::string(SAGA_PACK_DIR) + "/" + name).c_str());
        EXPECT_NE(chunk, nullptr) << name << ": " << Mix_GetError();
        if (!chunk) return c;
        const auto* s = reinterpret_cast<const Sint16*>(chunk->abuf);
        const std::size_t n = chunk->alen / 2;
        const std::size_t head = std::min<std::size_t>(n / 4, std::size_t(rate_ / 2000)), tail = std::min<std::size_t>(n / 4, std::size_t(rate_ / 50));
        double sum = 0;
        for (std::size_t i = 0; i < n; ++i) sum += double(s[i]) * s[i];
        for (std::size_t i = 0; i < head; ++i) c.head_peak = std::max(c.head_peak, std::fabs(s[i] / 32768.0));
        for (std::size_t i = 0; i < tail; ++i) c.tail_peak = std::max(c.tail_peak, std::fabs(s[n - 1 - i] / 32768.0));
        c.seconds = double(n) / rate_;
        c.rms = n ? std::sqrt(sum / n) / 32768.0 : 0;
        Mix_FreeChunk(chunk);
        return c;
    }
    static inline int rate_ = 0;
};

TEST_F(PackSounds, EverySoundIsHeardForASensibleTime) {
    int checked = 0;
    for (const ManifestEntry& e : rows()) {
        if (e.kind != "sound") continue;
        const std::string bytes = read_file(std::string(SAGA_PACK_DIR) + "/" + e.name);
        ASSERT_GT(bytes.size(), 100u) << e.name;
        if (e.name.size() > 4 && e.name.compare(e.name.size() - 4, 4, ".mp3") == 0) {
            const auto b0 = static_cast<unsigned char>(bytes[0]), b1 = static_cast<unsigned char>(bytes[1]);
            EXPECT_TRUE(bytes.compare(0, 3, "ID3") == 0 || (b0 == 0xff && (b1 & 0xe0) == 0xe0)) << e.name << " is not MP3 data";
        }
        const Clip c = decode(e.name);
        const bool music = e.extra("sfx") == "music";
        EXPECT_GT(c.rms, 0.02) << e.name << " is (nearly) silent";
        EXPECT_GE(c.seconds, music ? 20.0 : 0.05) << e.name;
        EXPECT_LE(c.seconds, music ? 60.0 : 4.0) << e.name;
        ++checked;
    }
    EXPECT_GT(checked, 20);
}

TEST_F(PackSounds, TheMusicLoopsWithoutAClick) {
    const Clip c = decode("Bg_Music.mp3");
    EXPECT_GE(c.seconds, 20.0);
    // The last 20 ms have died away and the first half millisecond is near silence, so the jump from the
    // last sample back to the first is small.
    EXPECT_LT(c.head_peak, 0.05);
    EXPECT_LT(c.tail_peak, 0.05);
}

TEST_F(PackSounds, PraisesAreSpokenWords) {
    for (const ManifestEntry& e : rows()) {
        if (e.kind != "sound" || e.extra("say").empty()) continue;
        const Clip c = decode(e.name);
        // A word or two: longer than any click, shorter than a sentence.
        EXPECT_GT(c.seconds, 0.35) << e.name;
        EXPECT_LT(c.seconds, 2.5) << e.name;
    }
}

}  // namespace

// Fontconfig keeps its font cache for the life of the process, by design.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }
