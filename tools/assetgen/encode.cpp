// WAV and MP3 containers for the generated sounds.
#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <stdexcept>

#include "tools/assetgen/sound.h"

namespace assetgen {
namespace {

// Makes the finished bytes of a sound row, from choosing the audio to packing it as WAV or MP3.
// The recipe decides whether samples come from the background tune, speech or the synthesiser, and
// the file name's ending decides the container. Both encoders take mono float samples through the
// same 16-bit conversion. Failures are thrown, for the caller to report against the row.
std::vector<short> to_16bit(const Pcm& pcm) {
    std::vector<short> s(pcm.samples.size());
    // Clamping first keeps an overshoot such as 1.3 at 32767 instead of wrapping to a negative
    // value.
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = short(std::lround(std::clamp(pcm.samples[i], -1.0f, 1.0f) * 32767.0f));
    return s;
}

}  // namespace

std::string encode_wav(const Pcm& pcm) {
    const std::vector<short> s = to_16bit(pcm);
    auto u32 = [](std::uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    auto u16 = [](std::uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    const std::uint32_t bytes = std::uint32_t(s.size() * 2), rate = std::uint32_t(pcm.rate);
    std::string w = "RIFF" + u32(36 + bytes) + "WAVE";
    w += "fmt " + u32(16) + u16(1) + u16(1) + u32(rate) + u32(rate * 2) + u16(2) + u16(16);
    w += "data" + u32(bytes);
    for (short v : s) {
        w.push_back(char(v & 0xff));
        w.push_back(char((v >> 8) & 0xff));
    }
    return w;
}

std::string encode_mp3(const Pcm& pcm, int kbps) {
    // LAME's first set-up fills shared tables; one encoder at a time keeps that safe.
    static std::mutex one_at_a_time;
    // Held until return or throw, so main's parallel workers take turns for the whole encode.
    std::lock_guard<std::mutex> lock(one_at_a_time);
    lame_global_flags* gf = lame_init();
    if (!gf) throw std::runtime_error("lame_init failed");
    lame_set_num_channels(gf, 1);
    lame_set_in_samplerate(gf, pcm.rate);
    // Pinned to the input rate, since LAME may otherwise pick a lower one to suit the bit rate.
    lame_set_out_samplerate(gf, pcm.rate);
    lame_set_mode(gf, MONO);
    lame_set_brate(gf, kbps);
    lame_set_quality(gf, 5);
    // The Xing/LAME tag tells decoders the encoder delay and padding, so they can trim it.
    lame_set_bWriteVbrTag(gf, 1);
    if (lame_init_params(gf) < 0) {
        lame_close(gf);
        throw std::runtime_error("lame_init_params failed");
    }
    std::vector<short> s = to_16bit(pcm);
    // LAME's worst case is 1.25 bytes a sample plus 7200; the extra 8192 leaves room for the
    // flush, which writes after the first n bytes.
    std::vector<unsigned char> out(s.size() * 5 / 4 + 7200 + 8192);
    int n = lame_encode_buffer(gf, s.data(), s.data(), int(s.size()), out.data(), int(out.size()));
    if (n < 0) {
        lame_close(gf);
        throw std::runtime_error("lame_encode_buffer failed");
    }
    int m = lame_encode_flush(gf, out.data() + n, int(out.size()) - n);
    if (m < 0) {
        lame_close(gf);
        throw std::runtime_error("lame_encode_flush failed");
    }
    std::string bytes(reinterpret_cast<const char*>(out.data()), std::size_t(n + m));
    // The tag frame was reserved at the start of the stream; fill it in now.
    unsigned char tag[4096];
    // Only after the flush are the tag's totals known, and the encoder must still be open. The
    // replacement has equal length, so the audio behind it does not move.
    const std::size_t t = lame_get_lametag_frame(gf, tag, sizeof tag);
    if (t > 0 && t <= bytes.size()) bytes.replace(0, t, reinterpret_cast<const char*>(tag), t);
    lame_close(gf);
    return bytes;
}

std::string make_sound(const engine::ManifestEntry& e) {
    const std::string recipe = sound_recipe(e);
    Pcm pcm;
    if (recipe == "music") {
        pcm = background_music();
    } else if (recipe == "say") {
        std::string words = e.extra("say");
        if (words.empty()) {
            // "Appriciation_New_Well_Done" says "Well done!".
            std::string stem = e.name.substr(0, e.name.find_last_of('.'));
            // Each prefix is tried once, in this order, so "New_" can be removed after a longer
            // prefix has exposed it.
            for (const char* skip : {"Appriciation_", "Appreciation_", "New_"})
                if (stem.rfind(skip, 0) == 0) stem = stem.substr(std::string(skip).size());
            words = stem + "!";
        }
        // Applies to a row's own "say" text too, so underscores there are also read as spaces.
        std::replace(words.begin(), words.end(), '_', ' ');
        pcm = speak(words);
    } else {
        pcm = synthesise(recipe, e);
    }
    if (pcm.samples.empty()) throw std::runtime_error("no sound made for " + e.name + " (recipe '" + recipe + "')");
    // The match is case-sensitive, and any other ending gets WAV data.
    const bool mp3 = e.name.size() > 4 && e.name.compare(e.name.size() - 4, 4, ".mp3") == 0;
    return mp3 ? encode_mp3(pcm, recipe == "music" ? 96 : 64) : encode_wav(pcm);
}

}  // namespace assetgen
