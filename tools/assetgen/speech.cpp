// Spoken praise through Festival's HTS voice (cmu_us_slt_arctic_hts): text2wave is run once
// a clip, without a shell, on a text file of the words, and its WAV is read back.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "tools/assetgen/sound.h"

extern char** environ;

namespace assetgen {
namespace {

// The voice, and a little brighter than it speaks by itself: one semitone up (which also
// makes it 6 % quicker), for praise a child hears after a level.
constexpr const char* kVoice = "(voice_cmu_us_slt_arctic_hts)";
constexpr double kBrighten = 1.0594631;

// A scratch folder of its own for one clip; removed when done.
struct Scratch {
    std::filesystem::path dir;
    Scratch() {
        std::string t = (std::filesystem::temp_directory_path() / "assetgen-say-XXXXXX").string();
        if (!mkdtemp(t.data())) throw std::runtime_error("assetgen: cannot make a folder for the voice");
        dir = t;
    }
    ~Scratch() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

int run_text2wave(const std::string& text_file, const std::string& wav_file) {
    const char* argv[] = {"text2wave", "-eval", kVoice, "-o", wav_file.c_str(), text_file.c_str(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "text2wave", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) return -1;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::uint32_t le32(const std::string& s, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | std::uint8_t(s[at + std::size_t(i)]);
    return v;
}

// 16-bit mono PCM out of a RIFF WAV file; false when it is something else.
bool read_wav(const std::string& bytes, int& rate, std::vector<short>& out) {
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) return false;
    bool format_ok = false;
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::string id = bytes.substr(at, 4);
        const std::size_t size = le32(bytes, at + 4), body = at + 8;
        if (body + size > bytes.size()) return false;
        if (id == "fmt " && size >= 16) {
            const int format = std::uint8_t(bytes[body]) | std::uint8_t(bytes[body + 1]) << 8;
            const int channels = std::uint8_t(bytes[body + 2]) | std::uint8_t(bytes[body + 3]) << 8;
            const int bits = std::uint8_t(bytes[body + 14]) | std::uint8_t(bytes[body + 15]) << 8;
            rate = int(le32(bytes, body + 4));
            format_ok = format == 1 && channels == 1 && bits == 16 && rate > 0;
        } else if (id == "data" && format_ok) {
            out.resize(size / 2);
            for (std::size_t i = 0; i < out.size(); ++i)
                out[i] = short(std::uint8_t(bytes[body + 2 * i]) | std::uint8_t(bytes[body + 2 * i + 1]) << 8);
            return true;
        }
        at = body + size + (size & 1);
    }
    return false;
}

}  // namespace

Pcm speak(const std::string& words) {
    Pcm p;
    Scratch scratch;
    const std::string text = (scratch.dir / "words.txt").string(), wav = (scratch.dir / "words.wav").string();
    std::ofstream(text) << words << "\n";
    if (const int status = run_text2wave(text, wav); status != 0)
        throw std::runtime_error(status < 0 ? "cannot run text2wave: install festival and festvox-us-slt-hts"
                                            : "text2wave failed (is festvox-us-slt-hts installed?)");
    std::ifstream in(wav, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<short> raw;
    int rate = 0;
    if (!read_wav(bytes, rate, raw) || raw.empty()) return p;
    p.rate = rate;
    // Trim the silence around the words, keeping a short breath each side.
    std::size_t b = 0, e = raw.size();
    while (b < e && std::abs(raw[b]) < 300) ++b;
    while (e > b && std::abs(raw[e - 1]) < 300) --e;
    const std::size_t pad = std::size_t(rate * 0.03);
    b = b > pad ? b - pad : 0;
    e = std::min(raw.size(), e + pad);
    short peak = 1;
    for (std::size_t i = b; i < e; ++i) peak = std::max<short>(peak, short(std::abs(raw[i])));
    // Read faster by kBrighten at the same rate (linear between samples): pitch up, a touch quicker.
    for (double at = double(b); at + 1 < double(e); at += kBrighten) {
        const std::size_t i = std::size_t(at);
        const double f = at - double(i);
        p.samples.push_back(float((raw[i] * (1 - f) + raw[i + 1] * f) / peak * 0.85));
    }
    return p;
}

}  // namespace assetgen
