/*
 * Loads a sound file into memory and decides from its headers alone, without decoding a sample,
 * whether it is accepted and how long it plays. read_sound caps the size and fills out.bytes, then
 * check_sound picks the WAV or the MP3 walk by the leading bytes and applies the length limit.
 * Reasons for refusal travel back as text through each step, and an empty string means accepted.
 */
#include "engine/system/sound_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace engine {

namespace {

// The caller makes sure four bytes exist at this offset. Going through uint8_t keeps bytes above
// 0x7F from sign-extending into the higher ones: 44 AC 00 00 gives 44100.
std::uint32_t le32(const std::string& b, std::size_t at) {
    return std::uint32_t(std::uint8_t(b[at])) | std::uint32_t(std::uint8_t(b[at + 1])) << 8 |
           std::uint32_t(std::uint8_t(b[at + 2])) << 16 | std::uint32_t(std::uint8_t(b[at + 3])) << 24;
}
std::uint16_t le16(const std::string& b, std::size_t at) {
    return std::uint16_t(std::uint8_t(b[at]) | std::uint8_t(b[at + 1]) << 8);
}
// False when the tag would run past the end, so callers may pass an offset beyond the buffer.
bool starts(const std::string& b, std::size_t at, const char* tag) {
    const std::size_t n = std::strlen(tag);
    return b.size() >= at + n && b.compare(at, n, tag) == 0;
}

std::string check_wav(const std::string& b, double& seconds) {
    // Chunks begin after the 12 bytes of RIFF, size and WAVE.
    std::size_t at = 12;
    bool have_format = false;
    unsigned channels = 0, rate = 0, block = 0;
    while (at + 8 <= b.size()) {
        const std::uint32_t size = le32(b, at + 4);
        const std::size_t body = at + 8;
        if (starts(b, at, "fmt ")) {
            if (size < 16 || body + 16 > b.size()) return "a WAV file with a damaged format chunk";
            const unsigned tag = le16(b, body), bits = le16(b, body + 14);
            channels = le16(b, body + 2);
            rate = le32(b, body + 4);
            block = le16(b, body + 12);
            if (tag != 1 && tag != 3) return "a WAV file that is not plain PCM";
            if (channels < 1 || channels > 2) return "a WAV file with " + std::to_string(channels) + " channels";
            if (rate < 8000 || rate > 48000) return "a WAV file at " + std::to_string(rate) + " Hz";
            // The match with channels * bits / 8 also guarantees a nonzero block, which the
            // division in the data branch relies on.
            if ((bits != 8 && bits != 16 && bits != 24 && bits != 32) || block != channels * bits / 8)
                return "a WAV file with a damaged format chunk";
            have_format = true;
        } else if (starts(b, at, "data")) {
            if (!have_format) return "a WAV file with its sound before its format";
            // A length past the end of the file (a stream written without going back) counts
            // only what is there.
            const std::size_t bytes = std::min<std::size_t>(size, b.size() - body);
            // The integer division drops a partial last sample frame. With 16-bit stereo at 44100
            // Hz, block is 4, so 176400 bytes make 44100 frames, or 1 second.
            seconds = double(bytes / block) / rate;
            return "";
        }
        // Chunk bodies are padded to an even length that the size field leaves out: a size of 5
        // moves on by 8 + 5 + 1 = 14 bytes.
        at = body + size + (size & 1);
        if (at < body) break;  // a size that wraps
    }
    return "a WAV file without sound in it";
}

// The frame at `at`, when its header is an MPEG layer III one: its length and samples.
bool mp3_frame(const std::string& b, std::size_t at, std::size_t& length, unsigned& samples, unsigned& rate) {
    if (at + 4 > b.size()) return false;
    const auto h0 = std::uint8_t(b[at]), h1 = std::uint8_t(b[at + 1]), h2 = std::uint8_t(b[at + 2]);
    if (h0 != 0xFF || (h1 & 0xE0) != 0xE0) return false;
    const unsigned version = (h1 >> 3) & 3;  // 0: 2.5, 2: 2, 3: 1
    const unsigned layer = (h1 >> 1) & 3;    // 1: III
    const unsigned bitrate_index = h2 >> 4, rate_index = (h2 >> 2) & 3, padding = (h2 >> 1) & 1;
    // Besides refusing reserved values, this keeps both table lookups below in bounds and the
    // bitrate nonzero, so an accepted frame has a length that moves the caller forward.
    if (version == 1 || layer != 1 || bitrate_index == 0 || bitrate_index == 15 || rate_index == 3) return false;
    static const unsigned kBitrate1[] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
    static const unsigned kBitrate2[] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
    static const unsigned kRate[] = {44100, 48000, 32000};
    const bool mpeg1 = version == 3;
    const unsigned kbps = (mpeg1 ? kBitrate1 : kBitrate2)[bitrate_index];
    // The table holds the MPEG 1 rates; version 2 halves them and 2.5 quarters them, so 44100
    // becomes 22050 or 11025.
    rate = kRate[rate_index] >> (mpeg1 ? 0 : version == 2 ? 1 : 2);
    samples = mpeg1 ? 1152 : 576;
    // Bytes per frame, rounded down: MPEG 1 at 128 kbps and 44100 Hz gives 18432000 / 44100 = 417,
    // or 418 with padding.
    length = (mpeg1 ? 144000 : 72000) * kbps / rate + padding;
    return true;
}

std::string check_mp3(const std::string& b, double& seconds) {
    std::size_t at = 0;
    // ID3v2 tags before the sound.
    while (starts(b, at, "ID3") && at + 10 <= b.size()) {
        std::size_t size = 0;
        // The tag size is four bytes of seven bits each: 00 00 02 01 is 2 * 128 + 1 = 257. It
        // excludes the 10-byte header and the optional footer, which the next line adds.
        for (int i = 6; i < 10; ++i) size = size << 7 | (std::uint8_t(b[at + std::size_t(i)]) & 0x7F);
        at += 10 + size + ((std::uint8_t(b[at + 5]) & 0x10) ? 10 : 0);
    }
    double total = 0;
    std::size_t frames = 0;
    while (at < b.size()) {
        std::size_t length = 0;
        unsigned samples = 0, rate = 0;
        if (!mp3_frame(b, at, length, samples, rate)) {
            // What may follow the sound: a tag, or the cut-off start of a frame.
            if (frames > 0 && (starts(b, at, "TAG") || starts(b, at, "APETAGEX") || starts(b, at, "LYRICS") ||
                               b.size() - at < 4))
                break;
            return frames == 0 ? "not a sound file the game plays (neither WAV nor MP3)"
                               : "an MP3 file with something else at byte " + std::to_string(at);
        }
        ++frames;
        total += double(samples) / rate;
        // A last frame cut short after its header steps past the end, which ends the loop with
        // that frame counted in full.
        at += length;
    }
    if (frames == 0) return "an MP3 file without sound in it";
    seconds = total;
    return "";
}

}  // namespace

std::string check_sound(const std::string& bytes, double max_seconds, SoundFile& out) {
    std::string why;
    double seconds = 0;
    if (starts(bytes, 0, "RIFF") && starts(bytes, 8, "WAVE")) {
        out.kind = SoundFile::wav;
        why = check_wav(bytes, seconds);
    } else {
        // Whatever is not RIFF/WAVE is tried as MP3, so check_mp3 also words the refusal for
        // unknown formats.
        out.kind = SoundFile::mp3;
        why = check_mp3(bytes, seconds);
    }
    if (!why.empty()) return why;
    if (seconds > max_seconds) {
        char s[96];
        std::snprintf(s, sizeof s, "%.0f s of sound, more than the %.0f s a sound may last", seconds, max_seconds);
        return s;
    }
    // Set only on acceptance, whereas kind is already set when a sound is refused.
    out.seconds = seconds;
    return "";
}

std::string read_sound(const std::string& path, const SoundLimits& limits, SoundFile& out) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::strerror(errno);
    struct stat st {};
    std::string why;
    // Asking the open descriptor, not the path, means the file examined is the one read, even if
    // the name is replaced meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        why = "not a regular file";
    } else if (std::uintmax_t(st.st_size) > limits.max_bytes) {
        why = std::to_string(st.st_size) + " bytes, more than the " + std::to_string(limits.max_bytes) +
              " a sound file may have";
    } else {
        out.bytes.resize(std::size_t(st.st_size));
        std::size_t got = 0;
        // Reads no more than the size fstat gave, so a file that grows meanwhile still keeps to
        // max_bytes.
        while (got < out.bytes.size()) {
            const ssize_t n = ::read(fd, &out.bytes[got], out.bytes.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got += std::size_t(n);
        }
        out.bytes.resize(got);
    }
    ::close(fd);
    if (!why.empty()) return why;
    // out.bytes is passed both as input and inside out; this works because check_sound writes only
    // kind and seconds.
    return check_sound(out.bytes, limits.max_seconds, out);
}

}  // namespace engine
