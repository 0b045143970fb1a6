// The sound files the game plays, checked before any decoder sees them: only the two
// formats the game ships (PCM WAV, MPEG layer III), each by its content whatever the file's
// name, with caps on the file's size and on the length of sound it decodes to.
#pragma once

#include <cstddef>
#include <string>

namespace engine {

struct SoundLimits {
    std::size_t max_bytes;
    double max_seconds;
};
// Effects are decoded whole into memory; music is streamed as it plays.
constexpr SoundLimits kEffectLimits{2u << 20, 60.0};
constexpr SoundLimits kMusicLimits{16u << 20, 30 * 60.0};

struct SoundFile {
    enum Kind { wav, mp3 } kind = wav;
    std::string bytes;
    double seconds = 0;  // of sound, as the file's own headers count it
};

// Checks bytes already in memory; returns why they are refused, or "".
std::string check_sound(const std::string& bytes, double max_seconds, SoundFile& out);
// Reads a file (refused by its size before reading, opened without blocking on a FIFO) and
// checks it; returns why it is refused, or "".
std::string read_sound(const std::string& path, const SoundLimits& limits, SoundFile& out);

}  // namespace engine
