// The background tune: a cheerful twelve-bar loop in C major at 120 beats a minute, a
// flute-like melody over plucked chords, a bass and a dholak-like drum. Every note has died
// away before the loop point and the first note rises from silence, so looping the file
// (even with a decoder that leaves a gap) never clicks.
#include <algorithm>
#include <cmath>

#include "tools/assetgen/sound.h"

namespace assetgen {
namespace {

constexpr double kTau = 2 * 3.14159265358979323846;
constexpr int kRate = 44100;
constexpr double kBeat = 0.5;
constexpr int kBars = 12;
constexpr double kLength = kBars * 4 * kBeat;  // 24 s

struct Note {
    double beat, len;
    int midi;
};

// Beats are counted from the start of the loop.
constexpr Note kMelody[] = {
    // C
    {0, .5, 76}, {.5, .5, 79}, {1, .5, 81}, {1.5, .5, 79}, {2, 1, 76}, {3, 1, 72},
    // F
    {4, .5, 77}, {4.5, .5, 81}, {5, 1, 84}, {6, .5, 81}, {6.5, .5, 79}, {7, 1, 77},
    // G
    {8, .5, 79}, {8.5, .5, 77}, {9, .5, 76}, {9.5, .5, 74}, {10, 1, 71}, {11, 1, 74},
    // C
    {12, 1.5, 72}, {13.5, .5, 76}, {14, 2, 79},
    // Am
    {16, .5, 81}, {16.5, .5, 83}, {17, .5, 84}, {17.5, .5, 83}, {18, 1, 81}, {19, 1, 76},
    // F
    {20, .5, 77}, {20.5, .5, 79}, {21, .5, 81}, {21.5, .5, 79}, {22, 1, 77}, {23, 1, 72},
    // G
    {24, .5, 74}, {24.5, .5, 76}, {25, .5, 77}, {25.5, .5, 79}, {26, .5, 81}, {26.5, .5, 79}, {27, .5, 77}, {27.5, .5, 74},
    // C
    {28, 1, 76}, {29, 1, 79}, {30, 2, 84},
    // C
    {32, .5, 84}, {32.5, .5, 83}, {33, .5, 81}, {33.5, .5, 79}, {34, .5, 76}, {34.5, .5, 79}, {35, 1, 81},
    // F
    {36, .5, 81}, {36.5, .5, 79}, {37, .5, 77}, {37.5, .5, 81}, {38, 2, 84},
    // G
    {40, .5, 83}, {40.5, .5, 81}, {41, .5, 79}, {41.5, .5, 77}, {42, 1, 74}, {43, 1, 79},
    // C, ending early so the loop point is quiet
    {44, .5, 84}, {44.5, .5, 79}, {45, .5, 76}, {45.5, .5, 74}, {46, 1.4, 72},
};

// Chord roots per bar (MIDI, the chord is major unless minor).
constexpr struct {
    int root;
    bool minor;
} kChords[kBars] = {{60, false}, {65, false}, {67, false}, {60, false}, {69, true}, {65, false},
                    {67, false}, {60, false}, {60, false}, {65, false}, {67, false}, {60, false}};

double hz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

void add(std::vector<float>& out, double at, const std::vector<float>& v, double gain) {
    const std::size_t start = std::size_t(at * kRate);
    for (std::size_t i = 0; i < v.size() && start + i < out.size(); ++i) out[start + i] += float(v[i] * gain);
}

std::vector<float> flute(double f, double len) {
    const double total = len + 0.08;
    std::vector<float> v(std::size_t(total * kRate));
    for (std::size_t i = 0; i < v.size(); ++i) {
        double t = double(i) / kRate;
        double env = std::min(1.0, t / 0.025) * (t > len ? std::max(0.0, 1 - (t - len) / 0.08) : 1.0);
        double vib = 1 + 0.005 * std::sin(kTau * 5.5 * t) * std::min(1.0, t / 0.25);
        double x = kTau * f * vib * t;
        v[i] = float(env * (std::sin(x) + 0.3 * std::sin(2 * x) + 0.12 * std::sin(3 * x)));
    }
    return v;
}

// Karplus-Strong: a plucked string from a burst of noise in a short delay line.
std::vector<float> string_pluck(double f, double len, std::uint32_t& seed) {
    const std::size_t period = std::size_t(kRate / f);
    std::vector<double> line(period);
    for (double& d : line) {
        seed = seed * 1664525u + 1013904223u;
        d = (seed >> 8) / 8388608.0 - 1;
    }
    std::vector<float> v(std::size_t(len * kRate));
    std::size_t k = 0;
    for (std::size_t i = 0; i < v.size(); ++i) {
        double t = double(i) / kRate;
        double out = line[k];
        line[k] = 0.996 * 0.5 * (line[k] + line[(k + 1) % period]);
        k = (k + 1) % period;
        v[i] = float(out * std::max(0.0, 1 - t / len));
    }
    return v;
}

std::vector<float> bass(double f, double len) {
    std::vector<float> v(std::size_t(len * kRate));
    for (std::size_t i = 0; i < v.size(); ++i) {
        double t = double(i) / kRate;
        double tri = 2 / 3.14159265 * std::asin(std::sin(kTau * f * t));
        v[i] = float(tri * std::min(1.0, t / 0.005) * std::exp(-t * 4) * std::max(0.0, 1 - t / len));
    }
    return v;
}

std::vector<float> drum(bool low, std::uint32_t& seed) {
    const double len = low ? 0.28 : 0.12;
    std::vector<float> v(std::size_t(len * kRate));
    double phase = 0;
    for (std::size_t i = 0; i < v.size(); ++i) {
        double t = double(i) / kRate;
        double f = low ? 95 * (1 + 0.6 * std::exp(-t * 30)) : 330 * (1 + 0.2 * std::exp(-t * 50));
        phase += kTau * f / kRate;
        seed = seed * 1664525u + 1013904223u;
        double noise = (seed >> 8) / 8388608.0 - 1;
        double body = std::sin(phase) * std::exp(-t * (low ? 14 : 30));
        double slap = noise * std::exp(-t * (low ? 90 : 60)) * (low ? 0.25 : 0.45);
        v[i] = float((body + slap) * std::min(1.0, t / 0.001) * std::max(0.0, 1 - t / len));
    }
    return v;
}

}  // namespace

Pcm background_music() {
    Pcm p;
    p.rate = kRate;
    p.samples.assign(std::size_t(kLength * kRate), 0.0f);
    std::uint32_t seed = 12345;
    for (const Note& n : kMelody) add(p.samples, n.beat * kBeat, flute(hz(n.midi), n.len * kBeat - 0.03), 0.30);
    // Kaharwa-like pattern in eighths: low and high strokes.
    constexpr int kPattern[8] = {2, 1, 1, 2, 1, 2, 1, 0};
    for (int bar = 0; bar < kBars; ++bar) {
        const double t0 = bar * 4 * kBeat;
        const int r = kChords[bar].root;
        const int third = r + (kChords[bar].minor ? 3 : 4), fifth = r + 7;
        const bool last = bar == kBars - 1;
        for (int e = 0; e < 8; ++e) {
            const double t = t0 + e * kBeat / 2;
            if (last && e >= 7) break;
            if (kPattern[e]) add(p.samples, t, drum(kPattern[e] == 2, seed), kPattern[e] == 2 ? 0.35 : 0.18);
            if (e % 2 == 1 && !(last && e >= 6)) {  // off-beat chord strums
                for (int m : {r, third, fifth}) add(p.samples, t + 0.008 * (m - r) / 4, string_pluck(hz(m), 0.35, seed), 0.09);
            }
        }
        add(p.samples, t0, bass(hz(r - 24), 0.9), 0.32);
        if (!last) add(p.samples, t0 + 2 * kBeat, bass(hz(fifth - 24), 0.9), 0.26);
    }
    float m = 0;
    for (float s : p.samples) m = std::max(m, std::fabs(s));
    for (float& s : p.samples) s = s * 0.8f / m;
    // Whatever still rings in the last 60 ms fades out; the loop point itself is silent.
    const std::size_t n = p.samples.size(), fade = std::size_t(0.06 * kRate);
    for (std::size_t i = 0; i < fade; ++i) p.samples[n - 1 - i] *= float(i) / float(fade);
    const std::size_t rise = std::size_t(0.008 * kRate);
    for (std::size_t i = 0; i < rise; ++i) p.samples[i] *= float(i) / float(rise);
    return p;
}

}  // namespace assetgen
