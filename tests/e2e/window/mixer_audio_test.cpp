#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "engine/backend/sdl/mixer_audio.h"
#include "engine/system/sound_file.h"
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
    m.wait_for_loads();
    const int ch = m.channel_of(1);
    ASSERT_GE(ch, 0);
    EXPECT_TRUE(m.effect_sounding(1));
    EXPECT_EQ(Mix_Volume(ch, -1), MIX_MAX_VOLUME / 4);
    // A change of the effects volume reaches effects already playing.
    m.set_effects_volume(1);
    EXPECT_EQ(Mix_Volume(ch, -1), MIX_MAX_VOLUME / 2);
}

TEST_F(MixerFixture, StopByIdStopsOnlyThatEffectAndStopAllStopsEvery) {
    MixerAudio m;
    ASSERT_TRUE(m.open());
    m.play_effect(1, tone, true, 1, 0, 1);
    m.play_effect(2, other, true, 1, -1, 1);
    m.play_effect(3, tone, false, 1, 1, 1);
    m.wait_for_loads();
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
    m.stop_effect(2);
    EXPECT_TRUE(m.effect_sounding(4));
}

TEST_F(MixerFixture, SoundsAreLoadedOncePerPath) {
    MixerAudio m;
    ASSERT_TRUE(m.open());
    for (unsigned id = 1; id <= 3; ++id) m.play_effect(id, tone, false, 1, 0, 1);
    m.play_effect(4, other, false, 1, 0, 1);
    m.wait_for_loads();
    EXPECT_EQ(m.cached_chunks(), 2u);
    for (unsigned id = 1; id <= 4; ++id) EXPECT_TRUE(m.effect_sounding(id)) << id;
}

TEST_F(MixerFixture, AnUnreadableSoundIsSilentWithOneLogLine) {
    const std::string bad = (dir / "Broken.mp3").string();
    std::ofstream(bad) << "this is not a sound";
    MixerAudio m;
    ASSERT_TRUE(m.open());
    m.play_effect(1, bad, false, 1, 0, 1);
    m.play_effect(2, bad, true, 1, 0, 1);
    m.play_effect(3, (dir / "Gone.wav").string(), false, 1, 0, 1);
    m.wait_for_loads();
    EXPECT_FALSE(m.effect_sounding(1));
    EXPECT_FALSE(m.effect_sounding(2));
    EXPECT_FALSE(m.effect_sounding(3));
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

// Without a sound card the game says so in one line of its own, with nothing of ALSA's
// before it.
TEST_F(MixerFixture, WithoutASoundCardOneLineIsPrinted) {
    const std::string saved = std::getenv("SDL_AUDIODRIVER") ? std::getenv("SDL_AUDIODRIVER") : "";
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    ::testing::internal::CaptureStderr();
    bool opened = false;
    {
        MixerAudio m;
        opened = m.open();
    }
    const std::string said = ::testing::internal::GetCapturedStderr();
    setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    if (opened) GTEST_SKIP() << "this machine has a sound card";
    EXPECT_EQ(said.find("ALSA lib"), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_EQ(said.rfind("no audio device", 0), 0u) << said;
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

namespace {

// MPEG-2.5 layer III frames at 8 kHz and 8 kbit/s, silent: 72 bytes for 0.072 s of sound each.
std::string mp3_frames(double seconds) {
    std::string frame(72, '\0');
    frame[0] = char(0xFF), frame[1] = char(0xE3), frame[2] = char(0x18), frame[3] = char(0xC0);
    std::string out;
    for (double t = 0; t < seconds; t += 0.072) out += frame;
    return out;
}

std::string wav_at(std::uint32_t rate, std::uint32_t data_bytes) {
    std::string w = "RIFF....WAVEfmt ";
    auto u32 = [&](std::uint32_t v) { w.append(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { w.append(reinterpret_cast<const char*>(&v), 2); };
    u32(16), u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
    w += "data";
    u32(data_bytes);
    w.append(data_bytes, '\x10');
    return w;
}

}  // namespace

// Files no packaged sound is, as music and as effects: each is refused before any decoder
// sees it (a synthesiser for MIDI, a resampler for a 1 Hz WAV, a decoder for hours of sound),
// with one line naming it, and nothing plays.
TEST_F(MixerFixture, SoundsTheGameDoesNotShipAreRefusedBeforeDecoding) {
    struct Case {
        const char* name;
        std::string bytes;
        std::size_t sparse_bytes;  // > 0: a file this large, mostly holes
        const char* why;
    } cases[] = {
        {"Midi.mp3", std::string("MThd\0\0\0\6\0\0\0\1\0\x60MTrk\0\0\0\4\0\xFF\x2F\0"), 0, "neither WAV nor MP3"},
        {"Id3ThenMidi.mp3", std::string("ID3\3\0\0\0\0\0\0MThd\0\0\0\6\0\0\0\1\0\x60"), 0, "neither WAV nor MP3"},
        {"OneHertz.wav", wav_at(1, 4000), 0, "at 1 Hz"},
        {"Huge.mp3", mp3_frames(1), std::size_t(40) << 20, "bytes, more than"},
        {"Hours.mp3", mp3_frames(31 * 60), 0, "s of sound, more than"},
        {"MpegThenJunk.mp3", mp3_frames(1) + std::string(4000, 'x'), 0, "something else at byte"},
    };
    MixerAudio m;
    ASSERT_TRUE(m.open());
    unsigned id = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = (dir / c.name).string();
        {
            std::ofstream(path, std::ios::binary) << c.bytes;
        }
        if (c.sparse_bytes) {
            ASSERT_EQ(::truncate(path.c_str(), off_t(c.sparse_bytes)), 0);
        }
        trace().clear();
        m.play_music(path, true);
        EXPECT_FALSE(m.music_playing());
        m.play_effect(id, path, false, 1, 0, 1);
        m.wait_for_loads();
        EXPECT_FALSE(m.effect_sounding(id++));
        const std::string name = c.name;
        EXPECT_EQ(log_lines_naming(name), 2) << "once as music, once as an effect";
        EXPECT_EQ(log_lines_naming(c.why), 2) << "the reason is given";
    }
    // An effect may be shorter than music: a minute and a half plays as music only.
    const std::string long_piece = (dir / "Long.mp3").string();
    std::ofstream(long_piece, std::ios::binary) << mp3_frames(90);
    trace().clear();
    m.play_effect(id, long_piece, false, 1, 0, 1);
    m.wait_for_loads();
    EXPECT_FALSE(m.effect_sounding(id));
    EXPECT_EQ(log_lines_naming("s of sound, more than the 60 s"), 1);
    // A FIFO in place of a sound is refused without waiting for a writer.
    const std::string fifo = (dir / "Fifo.mp3").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    m.play_music(fifo, true);
    m.play_effect(id + 1, fifo, false, 1, 0, 1);
    m.wait_for_loads();
    EXPECT_EQ(log_lines_naming("not a regular file"), 2);
}

// The check refuses none of the sounds the game ships, each within the caps of its use.
TEST(SoundFile, EveryPackagedSoundPassesTheCheck) {
    int checked = 0;
    for (const auto& e : fs::directory_iterator(SAGA_PACK_DIR)) {
        const std::string ext = e.path().extension().string();
        if (ext != ".mp3" && ext != ".wav") continue;
        SCOPED_TRACE(e.path().filename().string());
        const bool music = e.path().filename() == "Bg_Music.mp3";
        SoundFile f;
        EXPECT_EQ(read_sound(e.path().string(), music ? kMusicLimits : kEffectLimits, f), "");
        EXPECT_GT(f.seconds, 0.05);
        ++checked;
    }
    EXPECT_GE(checked, 10);
}
