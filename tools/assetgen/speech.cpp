// Spoken praise through espeak-ng's library, synthesised into memory.
#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <cmath>
#include <mutex>

#include "tools/assetgen/sound.h"

namespace assetgen {
namespace {

std::mutex g_voice;  // espeak-ng keeps one global synthesiser
std::vector<short>* g_collect = nullptr;

int collect(short* wav, int count, espeak_EVENT*) {
    if (wav && g_collect) g_collect->insert(g_collect->end(), wav, wav + count);
    return 0;
}

}  // namespace

Pcm speak(const std::string& words) {
    std::lock_guard<std::mutex> lock(g_voice);
    static int rate = [] {
        int r = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
        if (r > 0) {
            espeak_SetSynthCallback(collect);
            // A bright, lively voice: higher pitch, wide intonation, not too fast.
            espeak_SetVoiceByName("en-us+f3");
            espeak_SetParameter(espeakRATE, 150, 0);
            espeak_SetParameter(espeakPITCH, 70, 0);
            espeak_SetParameter(espeakRANGE, 90, 0);
        }
        return r;
    }();
    Pcm p;
    if (rate <= 0) return p;
    p.rate = rate;
    std::vector<short> raw;
    g_collect = &raw;
    espeak_Synth(words.c_str(), words.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, nullptr);
    espeak_Synchronize();
    g_collect = nullptr;
    // Trim the silence espeak puts around the words, keeping a short breath each side.
    std::size_t b = 0, e = raw.size();
    while (b < e && std::abs(raw[b]) < 300) ++b;
    while (e > b && std::abs(raw[e - 1]) < 300) --e;
    const std::size_t pad = std::size_t(rate * 0.03);
    b = b > pad ? b - pad : 0;
    e = std::min(raw.size(), e + pad);
    short peak = 1;
    for (std::size_t i = b; i < e; ++i) peak = std::max<short>(peak, short(std::abs(raw[i])));
    for (std::size_t i = b; i < e; ++i) p.samples.push_back(float(raw[i]) / peak * 0.85f);
    return p;
}

}  // namespace assetgen
