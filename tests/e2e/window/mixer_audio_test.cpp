/*
 * Plays generated WAV tones through MixerAudio and checks the outcome both through its own queries
 * and through SDL_mixer's global volume calls. The fixture writes the sound files and clears the
 * trace before a test, then deletes the directory after it. The tests open a mixer first and then
 * start effects under caller-chosen ids, which they later use to find a channel, stop a sound or
 * ask whether it is sounding. Failures are read from the trace as log events. The last test
 * changes the process environment, so it has to restore the driver before it opens a second mixer.
 */
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/backend/sdl/mixer_audio.h"
#include "engine/system/trace.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A mono 16-bit WAV tone of the given length.
void write_wav(const fs::path& path, double seconds) {
    // Thirty seconds give 661500 samples and 1323000 data bytes, because a mono 16-bit sample
    // takes two bytes.
    const std::uint32_t rate = 22050, n = std::uint32_t(rate * seconds), bytes = n * 2;
    std::ofstream out(path, std::ios::binary);
    // The integers go out in the host's byte order, so the header is valid WAV on a little-endian
    // machine, as RIFF requires.
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    // The sign flips after 25 samples, so a period is 50 samples and the square wave sounds at
    // 22050 / 50 = 441 Hz.
    for (std::uint32_t i = 0; i < n; ++i) u16(std::uint16_t((i / 25) % 2 ? 6000 : -6000));
}

// SetUp clears the trace, so the count covers the running test and not the ones before it.
int log_lines_naming(const std::string& what) {
    int n = 0;
    for (auto& e : trace().of_type("log"))
        if (e.get("text").find(what) != std::string::npos) ++n;
    return n;
}

struct MixerFixture : ::testing::Test {
    fs::path dir;
    std::string tone, other;

    void SetUp() override {
        // The final 0 keeps a driver already chosen in the environment; the dummy driver is just
        // the default.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        trace().clear();
        trace().set_keep_in_memory(true);
        // The process id keeps test runs that go on at the same time out of one another's
        // directory.
        dir = fs::temp_directory_path() / ("saga-mixer-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        // Long enough that nothing ends on its own while a test runs.
        tone = (dir / "tone.wav").string();
        other = (dir / "other.mp3").string();  // a WAV by content, as the packaged sounds may be
        write_wav(tone, 30);
        write_wav(other, 30);
    }
    // A mixer declared in a test body is destroyed before this runs, so it no longer needs the
    // files.
    void TearDown() override { fs::remove_all(dir); }
};

}  // namespace

TEST(MixerPan, CentreKeepsBothSidesAndTheEdgesSilenceOne) {
    int l = 0, r = 0;
    MixerAudio::pan_gains(0, l, r);
    EXPECT_EQ(l, 255);
    EXPECT_EQ(r, 255);
    MixerAudio::pan_gains(-1, l, r);
    EXPECT_EQ(l, 255);
    EXPECT_EQ(r, 0);
    // The side panned away from falls linearly: 255 * (1 - 0.5) = 127.5, which rounds to 128,
    // while the near side stays full.
    MixerAudio::pan_gains(0.5f, l, r);
    EXPECT_EQ(l, 128);
    EXPECT_EQ(r, 255);
    MixerAudio::pan_gains(7, l, r);  // out of range is held at the edge
    EXPECT_EQ(l, 0);
    EXPECT_EQ(r, 255);
}

TEST_F(MixerFixture, AnEffectPlaysAtItsGainTimesTheEffectsVolume) {
    MixerAudio m;
    ASSERT_TRUE(m.open());
    m.set_effects_volume(0.5f);
    m.play_effect(1, tone, false, 1, 0, 0.5f);
    const int ch = m.channel_of(1);
    ASSERT_GE(ch, 0);
    EXPECT_TRUE(m.effect_sounding(1));
    // Gain 0.5 times effects volume 0.5 is a quarter of the 128 maximum, so 32.
    EXPECT_EQ(Mix_Volume(ch, -1), MIX_MAX_VOLUME / 4);
    // A change of the effects volume reaches effects already playing.
    m.set_effects_volume(1);
    // The effect's own gain of 0.5 has to be remembered apart from the shared volume, or this
    // could not come out as 64.
    EXPECT_EQ(Mix_Volume(ch, -1), MIX_MAX_VOLUME / 2);
}

TEST_F(MixerFixture, StopByIdStopsOnlyThatEffectAndStopAllStopsEvery) {
    MixerAudio m;
    ASSERT_TRUE(m.open());
    m.play_effect(1, tone, true, 1, 0, 1);
    m.play_effect(2, other, true, 1, -1, 1);
    m.play_effect(3, tone, false, 1, 1, 1);
    EXPECT_NE(m.channel_of(1), m.channel_of(2));
    m.stop_effect(1);
    EXPECT_FALSE(m.effect_sounding(1));
    EXPECT_TRUE(m.effect_sounding(2));
    EXPECT_TRUE(m.effect_sounding(3));
    m.stop_effect(1);   // twice is harmless
    m.stop_effect(99);  // an id never played too
    EXPECT_TRUE(m.effect_sounding(2));
    m.stop_all_effects();
    EXPECT_FALSE(m.effect_sounding(2));
    EXPECT_FALSE(m.effect_sounding(3));
    // A freed channel is used again and belongs to its new effect only.
    m.play_effect(4, tone, false, 1, 0, 1);
    EXPECT_TRUE(m.effect_sounding(4));
    // Effect 4 may now hold the channel that effect 2 had, so a stale id must not reach through to
    // it.
    m.stop_effect(2);
    EXPECT_TRUE(m.effect_sounding(4));
}

TEST_F(MixerFixture, SoundsAreLoadedOncePerPath) {
    MixerAudio m;
    ASSERT_TRUE(m.open());
    // Three ids share one path and add one chunk; the second path makes two.
    for (unsigned id = 1; id <= 3; ++id) m.play_effect(id, tone, false, 1, 0, 1);
    m.play_effect(4, other, false, 1, 0, 1);
    EXPECT_EQ(m.cached_chunks(), 2u);
    for (unsigned id = 1; id <= 4; ++id) EXPECT_TRUE(m.effect_sounding(id)) << id;
}

TEST_F(MixerFixture, AnUnreadableSoundIsSilentWithOneLogLine) {
    const std::string bad = (dir / "Broken.mp3").string();
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // mixer tries to load it.
    std::ofstream(bad) << "this is not a sound";
    MixerAudio m;
    ASSERT_TRUE(m.open());
    m.play_effect(1, bad, false, 1, 0, 1);
    m.play_effect(2, bad, true, 1, 0, 1);
    m.play_effect(3, (dir / "Gone.wav").string(), false, 1, 0, 1);
    EXPECT_FALSE(m.effect_sounding(1));
    EXPECT_FALSE(m.effect_sounding(2));
    EXPECT_FALSE(m.effect_sounding(3));
    // Two plays of the same bad path leave one line, so the failure has to be remembered per path.
    EXPECT_EQ(log_lines_naming("Broken.mp3"), 1);
    EXPECT_EQ(log_lines_naming("Gone.wav"), 1);
    m.play_music(bad, true);
    m.play_music(bad, true);
    EXPECT_FALSE(m.music_playing());
    EXPECT_EQ(log_lines_naming("Broken.mp3"), 2);  // once as an effect, once as music
}

TEST_F(MixerFixture, MusicLoopsAtItsVolumeAndStops) {
    MixerAudio m;
    ASSERT_TRUE(m.open());
    m.set_music_volume(0.2f);
    m.play_music(tone, true);
    EXPECT_TRUE(m.music_playing());
    // 0.2 * 128 = 25.6, which is rounded to 26 and not cut to 25.
    EXPECT_EQ(Mix_VolumeMusic(-1), 26);
    m.set_music_volume(1);
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME);
    // Another piece replaces the first.
    m.play_music(other, true);
    EXPECT_TRUE(m.music_playing());
    m.stop_music();
    EXPECT_FALSE(m.music_playing());
}

TEST_F(MixerFixture, WithoutAnAudioDeviceEverythingIsSilent) {
    // The value is copied into a string because the pointer from getenv may not survive the setenv
    // that follows.
    const std::string saved = std::getenv("SDL_AUDIODRIVER") ? std::getenv("SDL_AUDIODRIVER") : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    {
        // The inner block destroys this mixer before the driver is restored and the next one
        // opens, since SDL's audio state is shared by the process.
        MixerAudio m;
        EXPECT_FALSE(m.open());
        m.play_effect(1, tone, true, 1, 0, 1);
        m.set_effects_volume(0.3f);
        m.stop_effect(1);
        m.play_music(tone, true);
        m.set_music_volume(0.2f);
        m.stop_all_effects();
        m.stop_music();
        EXPECT_FALSE(m.effect_sounding(1));
        EXPECT_FALSE(m.music_playing());
        EXPECT_EQ(m.cached_chunks(), 0u);
    }
    setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    MixerAudio again;
    EXPECT_TRUE(again.open());
}
