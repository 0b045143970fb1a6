// Sound effects from oscillators, filtered noise and envelopes. Each recipe is a few lines
// of arithmetic; the randomness is seeded from the file name, so a build is repeatable.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>

#include "engine/core/math.h"
#include "tools/assetgen/sound.h"

namespace assetgen {
namespace {

constexpr double kTau = 2 * 3.14159265358979323846;
// The recipes use this rate in their filters and phase steps and leave make at its default. The
// two must agree, or pitches and filter frequencies would shift.
constexpr int kRate = 22050;

// Xorshift generator. A state of 0 would stay 0 for good, hence the replacement seed; from any
// other state it never reaches 0, so uniform() lies strictly between 0 and 1.
struct Rng {
    std::uint32_t s;
    explicit Rng(std::uint32_t seed) : s(seed ? seed : 0x9e3779b9u) {}
    double uniform() {  // 0..1
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return s / 4294967296.0;
    }
    double noise() { return uniform() * 2 - 1; }
};

// Seeds the generator in synthesise and picks the pitch in blip, so renaming a row changes how it
// sounds. The multiplication is meant to wrap at 32 bits.
std::uint32_t name_hash(const std::string& s) {
    std::uint32_t h = 2166136261u;  // FNV-1a
    for (unsigned char c : s) h = (h ^ c) * 16777619u;
    return h;
}

// A state-variable filter: low, band and high outputs from one input, tunable per sample.
struct Svf {
    // low and band carry over from sample to sample, so each filter needs its own Svf, stepped
    // once per sample; high is recomputed on each step.
    double low = 0, band = 0;
    double high = 0;
    void step(double in, double freq, double q, int rate) {
        // The cap at a sixth of the rate keeps f at or below 2 * sin(30 degrees) = 1, where the
        // recursion stays stable. At 22050 that is 3675 Hz, so higher requests act as 3675.
        double f = 2 * std::sin(kTau / 2 * std::min(freq, rate / 6.0) / rate);
        double damp = 1 / std::max(q, 0.5);
        // The order matters: high uses the old low and band, band uses the new high, and low uses
        // the new band.
        high = in - low - damp * band;
        band += f * high;
        low += f * band;
    }
};

// Linear rise multiplied by an exponential fall. Negative t gives silence, so a caller can delay a
// sound by passing t minus its start. attack must be above 0.
double attack_decay(double t, double attack, double decay) {
    if (t < 0) return 0;
    return std::min(1.0, t / attack) * std::exp(-t * decay);
}

// A bell-like strike: a few inharmonic partials, higher ones dying faster.
double bell(double t, double f, double decay) {
    if (t < 0) return 0;
    static constexpr double ratio[] = {1.0, 2.76, 5.40, 8.93};
    static constexpr double amp[] = {1.0, 0.45, 0.22, 0.1};
    double v = 0;
    // Partial k fades 1 + k times as fast as the decay asked for, so the strike starts bright and
    // ends close to a pure tone.
    for (int k = 0; k < 4; ++k) v += amp[k] * std::sin(kTau * f * ratio[k] * t) * std::exp(-t * decay * (1 + k));
    // A 2 ms ramp softens the onset.
    return v * std::min(1.0, t / 0.002);
}

// Calls f once per sample, in order, and finishes before returning. The recipes depend on this:
// their lambdas hold filters, phases and the generator by reference and advance them on each call.
// The sample count is rounded down: 0.07 s at 22050 gives 1543.
Pcm make(double seconds, const std::function<double(double t, int i)>& f, int rate = kRate) {
    Pcm p;
    p.rate = rate;
    const int n = int(seconds * rate);
    p.samples.resize(std::size_t(n));
    for (int i = 0; i < n; ++i) p.samples[std::size_t(i)] = float(f(double(i) / rate, i));
    return p;
}

// Scales to a peak and fades the ends so that no clip starts or stops with a click.
void finish(Pcm& p, double peak, double fade = 0.004) {
    float m = 0;
    for (float s : p.samples) m = std::max(m, std::fabs(s));
    // A silent clip has no peak to scale by and is left alone.
    if (m > 0)
        for (float& s : p.samples) s = float(s * peak / m);
    // Each fade is at most half the clip, so the two never overlap. The default 4 ms is 88 samples
    // at 22050. Fading follows scaling, so a peak that falls within a fade ends up below the level
    // asked for.
    const std::size_t n = p.samples.size(), f = std::min(n / 2, std::size_t(fade * p.rate));
    for (std::size_t i = 0; i < f; ++i) {
        float g = float(i) / float(f);
        p.samples[i] *= g;
        p.samples[n - 1 - i] *= g;
    }
}

// Two short tones with a burst of noise on top. The noise dies fastest, to about a third in 4 ms,
// so it marks only the moment of contact.
Pcm click(Rng& r) {
    Svf bp;
    return make(0.07, [&](double t, int) {
        bp.step(r.noise(), 3200, 2, kRate);
        return 0.5 * std::sin(kTau * 1700 * t) * std::exp(-t * 110) + 0.35 * std::sin(kTau * 620 * t) * std::exp(-t * 70) +
               0.5 * bp.band * std::exp(-t * 260);
    });
}

// Glides from one pitch to the other in the first 45% of the clip, then holds. Rising or falling
// depends only on the order of the arguments.
Pcm pop(Rng&, double from, double to, double len) {
    double phase = 0;
    return make(len, [&](double t, int) {
        double f = from + (to - from) * std::min(1.0, t / (len * 0.45));
        // The phase is summed step by step because f changes; sin(kTau * f * t) would jump ahead
        // as f moved and miss the intended pitch.
        phase += kTau * f / kRate;
        // Dividing by len fits the decay to the clip: at the end the level is e^-4.5, about 1%,
        // for any length.
        return std::sin(phase) * attack_decay(t, 0.002, 4.5 / len);
    });
}

Pcm chime(Rng&) {
    static constexpr double notes[] = {1568.0, 2093.0, 2637.0, 3136.0, 4186.0};
    return make(1.1, [&](double t, int) {
        double v = 0;
        // Bells enter 60 ms apart, the last at 0.24 s, each weaker than the one before, from 1.0
        // down to 0.52. bell returns 0 until its turn.
        for (int k = 0; k < 5; ++k) v += (1.0 - 0.12 * k) * bell(t - 0.06 * k, notes[k], 3.2);
        return v;
    });
}

Pcm whoosh(Rng& r, double len, double lo, double hi) {
    Svf bp;
    return make(len, [&](double t, int) {
        // x goes from 0 to 1, so the filter climbs from lo to hi at the middle and back. The
        // envelope follows the same half sine, squared, which makes the sound loudest where it is
        // brightest.
        double x = t / len, f = lo + (hi - lo) * std::sin(engine::kPi * x);
        bp.step(r.noise(), f, 1.6, kRate);
        double env = std::pow(std::sin(engine::kPi * x), 2);
        return bp.band * env;
    });
}

// A steady rush of noise, low-passed and then high-passed, with many short drops on top.
Pcm water(Rng& r) {
    Svf lp, hp;
    struct Drop {
        double at, f;
    };
    std::vector<Drop> drops;
    // Drops are drawn before the first sample, 10 to 50 ms apart and between 700 and 2300 Hz.
    // Moving this loop would change the order of random numbers and so the sound.
    for (double t = 0; t < 2.0; t += 0.01 + r.uniform() * 0.04) drops.push_back({t, 700 + r.uniform() * 1600});
    double slow = 0;
    return make(2.0, [&](double t, int) {
        double n = r.noise();
        lp.step(n, 4200, 0.7, kRate);
        hp.step(lp.low, 350, 0.7, kRate);
        // Heavily smoothed noise: each sample moves slow by only 0.15% of the difference, so the
        // loudness drifts instead of hissing.
        slow += (r.noise() - slow) * 0.0015;
        double v = hp.high * (0.75 + 2.5 * slow);
        for (auto& d : drops) {
            double dt = t - d.at;
            // A drop rings for 20 ms. The factor 1 + 8 * dt grows to 1.16, which bends its pitch
            // upwards.
            if (dt >= 0 && dt < 0.02) v += 0.25 * std::sin(kTau * d.f * (1 + 8 * dt) * dt) * std::exp(-dt * 220);
        }
        return v;
    });
}

Pcm rub(Rng& r, double len, double strokes_per_s, double centre) {
    Svf bp;
    return make(len, [&](double t, int) {
        bp.step(r.noise(), centre * (1 + 0.25 * std::sin(kTau * strokes_per_s * t)), 0.9, kRate);
        // The absolute sine touches zero once per stroke, so 3.2 strokes a second over 1.25 s make
        // four full strokes and end in silence.
        double stroke = std::pow(std::fabs(std::sin(engine::kPi * strokes_per_s * t)), 1.5);
        return bp.band * stroke;
    });
}

// Noise is first dulled below 700 Hz, then passed through a narrow band that sways between 90 and
// 270 Hz; both swell about three times in the clip.
Pcm cream(Rng& r) {
    Svf lp, bp;
    return make(1.4, [&](double t, int) {
        lp.step(r.noise(), 700, 0.8, kRate);
        double squish = std::pow(std::fabs(std::sin(engine::kPi * 2.2 * t)), 2);
        bp.step(lp.low, 180 + 90 * std::sin(kTau * 2.2 * t), 4, kRate);
        return (lp.low * 1.5 + bp.band * 2.5) * squish;
    });
}

Pcm hum(Rng& r) {
    Svf lp, air;
    double phase = 0;
    return make(2.0, [&](double t, int) {
        phase += 115.0 / kRate;
        // The fraction of the running phase, stretched to -1..1, is a sawtooth at 115 Hz; the
        // low-pass then softens its edge into a motor tone.
        double saw = 2 * (phase - std::floor(phase)) - 1;
        lp.step(saw, 900, 0.7, kRate);
        air.step(r.noise(), 2500, 0.7, kRate);
        double whine = 0.08 * std::sin(kTau * 1830 * t);
        return 0.55 * lp.low * (1 + 0.05 * std::sin(kTau * 7 * t)) + 0.35 * air.high + whine;
    });
}

Pcm hiss(Rng& r) {
    Svf hp;
    // One puff from a to b: a 10 ms rise, then a slow fall. The 0.0 has to be a double, as both
    // returns of the lambda must have the same type.
    auto burst = [](double t, double a, double b) {
        if (t < a || t > b) return 0.0;
        return std::min(1.0, (t - a) / 0.01) * std::exp(-(t - a) * 5);
    };
    return make(0.8, [&](double t, int) {
        hp.step(r.noise(), 5000, 0.7, kRate);
        return hp.high * (burst(t, 0.0, 0.34) + burst(t, 0.42, 0.78));
    });
}

// Two snaps 0.12 s apart, the second a little softer. One noise value feeds both filters, so the
// bright click and the low thump move together, and a faint whir fills the gap.
Pcm shutter(Rng& r) {
    Svf bp, body;
    return make(0.34, [&](double t, int) {
        auto snap = [&](double at) {
            double dt = t - at;
            return dt < 0 ? 0.0 : std::exp(-dt * 180);
        };
        double n = r.noise();
        bp.step(n, 2600, 1.5, kRate);
        body.step(n, 190, 6, kRate);
        double s = snap(0) + 0.8 * snap(0.12);
        double whir = (t > 0.015 && t < 0.11) ? 0.06 * std::sin(kTau * 950 * t) : 0;
        return 1.2 * bp.band * s + 2.5 * body.band * s + whir;
    });
}

// t counts from the start of the note and len is the time it is held. Afterwards it falls to about
// 1% within 0.15 s, where it is cut off.
double brass(double t, double f, double len) {
    if (t < 0 || t > len + 0.15) return 0;
    double env = std::min(1.0, t / 0.03) * (t > len ? std::exp(-(t - len) * 30) : 1.0) * (0.8 + 0.2 * std::exp(-t * 6));
    // The number of full harmonics grows from 2 to 8 over the first 50 ms, and the others sound at
    // a fifth of their strength. At 25 ms bright is 5, so 6 to 8 are still muted; this opening
    // gives the brassy attack.
    double bright = 2 + 6 * std::min(1.0, t / 0.05);
    double vib = 1 + 0.004 * std::sin(kTau * 5.5 * t) * std::min(1.0, t / 0.3);
    double v = 0;
    for (int k = 1; k <= 8; ++k) v += std::sin(kTau * f * vib * k * t) / k * (k <= bright ? 1.0 : 0.2);
    return v * env;
}

// Three short notes 0.16 s apart lead to a chord at 0.48 s with two bells over it. The chord is
// over at 0.48 + 1.2 + 0.15 = 1.83 s, inside the 2 s clip.
Pcm fanfare(Rng&) {
    const double g4 = 392.0, c5 = 523.25, e5 = 659.25, g5 = 783.99;
    return make(2.0, [&](double t, int) {
        double v = brass(t, g4, 0.13) + brass(t - 0.16, c5, 0.13) + brass(t - 0.32, e5, 0.13);
        v += brass(t - 0.48, g5, 1.2) + 0.8 * brass(t - 0.48, e5, 1.2) + 0.7 * brass(t - 0.48, c5, 1.2);
        v += 0.6 * bell(t - 0.48, 2093, 2.5) + 0.4 * bell(t - 0.6, 3136, 2.5);
        return v;
    });
}

Pcm pluck(Rng& r) {
    return make(0.16, [&](double t, int) {
        return 0.6 * std::sin(kTau * 4200 * t) * std::exp(-t * 90) + 0.4 * std::sin(kTau * 6150 * t) * std::exp(-t * 120) +
               0.5 * std::sin(kTau * 320 * t) * std::exp(-t * 60) + 0.2 * r.noise() * std::exp(-t * 400);
    });
}

// The second tone starts at 0.11 s while the first still rings. Rising pairs serve for opening and
// falling ones for closing, so the order of f1 and f2 matters.
Pcm two_tone(Rng&, double f1, double f2) {
    return make(0.36, [&](double t, int) {
        auto tone = [&](double at, double f) {
            double dt = t - at;
            if (dt < 0) return 0.0;
            return (std::sin(kTau * f * dt) + 0.3 * std::sin(kTau * 2 * f * dt)) * attack_decay(dt, 0.004, 9);
        };
        return tone(0, f1) + tone(0.11, f2);
    });
}

Pcm temple_bell(Rng&) {
    return make(2.2, [&](double t, int) {
        static constexpr double ratio[] = {1.0, 2.0, 2.92, 4.2, 5.4};
        double v = 0;
        // The lowest partial is the strongest and lasts longest; the decay rates climb from 1.4 to
        // 6.2. The slow wobble on the next line, four times a second, imitates the beating of a
        // large bell.
        for (int k = 0; k < 5; ++k) v += std::sin(kTau * 820 * ratio[k] * t) * std::exp(-t * (1.4 + 1.2 * k)) / (1 + k);
        return v * std::min(1.0, t / 0.002) * (1 + 0.15 * std::sin(kTau * 4 * t));
    });
}

Pcm crackle(Rng& r) {
    Svf lp;
    std::vector<double> pops;
    // Pop times are fixed before the first sample, 20 to 170 ms apart, over a low rumble.
    for (double t = 0; t < 2.0; t += 0.02 + r.uniform() * 0.15) pops.push_back(t);
    return make(2.0, [&](double t, int) {
        lp.step(r.noise(), 500, 0.7, kRate);
        double v = 0.6 * lp.low;
        for (double p : pops) {
            double dt = t - p;
            // A pop lasts 10 ms, by which time it has faded to under 0.1%. Extra noise is drawn
            // only during pops.
            if (dt >= 0 && dt < 0.01) v += r.noise() * std::exp(-dt * 700);
        }
        return v;
    });
}

Pcm snip(Rng& r) {
    Svf bp;
    return make(0.18, [&](double t, int) {
        bp.step(r.noise(), 6000, 3, kRate);
        // Two cuts: b is the second, 60 ms later, and it alone carries the metallic tone.
        double a = std::exp(-t * 80), b = t > 0.06 ? std::exp(-(t - 0.06) * 90) : 0;
        return bp.band * (a + b) + 0.3 * std::sin(kTau * 3000 * t) * b;
    });
}

Pcm blip(const engine::ManifestEntry& e) {
    // Each name gets its own fixed pitch, from 330 to 989 Hz.
    const double freq = 330.0 + double(name_hash(e.name) % 660);
    double secs = 0.15;
    // If the text is not a number, stod throws before the assignment and the default of 0.15 s
    // stands.
    try {
        if (!e.extra("seconds").empty()) secs = std::stod(e.extra("seconds"));
    } catch (...) {
    }
    return make(secs, [&](double t, int) { return std::sin(kTau * freq * t) * attack_decay(t, 0.005, 18); });
}

// peak is the level finish scales the clip to, which balances loudness between recipes. The
// manifest row is passed along for recipes that depend on it, as blip does.
struct Recipe {
    const char* name;
    std::function<Pcm(Rng&, const engine::ManifestEntry&)> make;
    double peak;
};

const std::vector<Recipe>& recipes() {
    static const std::vector<Recipe> table = {
        {"click", [](Rng& r, auto&) { return click(r); }, 0.5},
        {"pop", [](Rng& r, auto&) { return pop(r, 380, 1150, 0.13); }, 0.6},
        {"pimple", [](Rng& r, auto&) { return pop(r, 950, 220, 0.12); }, 0.7},
        {"chime", [](Rng& r, auto&) { return chime(r); }, 0.5},
        {"whoosh", [](Rng& r, auto&) { return whoosh(r, 0.45, 350, 2200); }, 0.6},
        {"water", [](Rng& r, auto&) { return water(r); }, 0.5},
        {"rub", [](Rng& r, auto&) { return rub(r, 1.25, 3.2, 1400); }, 0.55},
        {"towel", [](Rng& r, auto&) { return rub(r, 1.2, 2.4, 800); }, 0.55},
        {"cream", [](Rng& r, auto&) { return cream(r); }, 0.55},
        {"hum", [](Rng& r, auto&) { return hum(r); }, 0.5},
        {"hiss", [](Rng& r, auto&) { return hiss(r); }, 0.5},
        {"shutter", [](Rng& r, auto&) { return shutter(r); }, 0.7},
        {"fanfare", [](Rng& r, auto&) { return fanfare(r); }, 0.7},
        {"pluck", [](Rng& r, auto&) { return pluck(r); }, 0.6},
        {"popup_on", [](Rng& r, auto&) { return two_tone(r, 660, 990); }, 0.5},
        {"popup_close", [](Rng& r, auto&) { return two_tone(r, 880, 587); }, 0.5},
        {"bell", [](Rng& r, auto&) { return temple_bell(r); }, 0.6},
        {"crackle", [](Rng& r, auto&) { return crackle(r); }, 0.5},
        {"snip", [](Rng& r, auto&) { return snip(r); }, 0.6},
        {"blip", [](Rng&, auto& e) { return blip(e); }, 0.3},
    };
    return table;
}

std::string lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

// "music" and "say" are added by hand because they have no entry in the table; synthesise returns
// an empty clip for them.
const std::vector<std::string>& sound_recipes() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> v;
        for (auto& r : recipes()) v.push_back(r.name);
        v.push_back("music");
        v.push_back("say");
        return v;
    }();
    return names;
}

// An explicit recipe wins, then words to speak, then a guess from the name. An empty sfx counts as
// absent, while say counts as soon as the key exists. The sfx text is returned without being
// checked against the known recipes.
std::string sound_recipe(const engine::ManifestEntry& e) {
    if (!e.extra("sfx").empty()) return e.extra("sfx");
    if (e.extras.count("say")) return "say";
    const std::string n = lower(e.name);
    // Rows that name no recipe get one that fits their name; first match wins.
    static const std::vector<std::pair<std::vector<const char*>, const char*>> guesses = {
        {{"appriciation", "appreciation", "praise"}, "say"},
        {{"music"}, "music"},
        {{"popup_on", "open"}, "popup_on"},
        {{"close"}, "popup_close"},
        {{"complete", "fanfare", "win", "finish"}, "fanfare"},
        {{"camera", "shutter", "photo", "snap"}, "shutter"},
        {{"tap", "click", "select"}, "click"},
        {{"sparkle", "star", "chime", "twinkle", "magic"}, "chime"},
        {{"pimple"}, "pimple"},
        {{"scale", "pop", "bubble"}, "pop"},
        {{"exit", "whoosh", "swipe", "slide", "swish", "move"}, "whoosh"},
        {{"shower", "water", "wash", "pour", "splash", "drop"}, "water"},
        {{"towel", "wipe", "dry_"}, "towel"},
        {{"rub", "scrub", "soap", "brush"}, "rub"},
        {{"cream", "paste", "apply", "mix", "haldi", "mehndi", "henna", "stir"}, "cream"},
        {{"dryer", "steam", "hum", "fan"}, "hum"},
        {{"spray", "hiss", "perfume", "mist"}, "hiss"},
        {{"pick", "pluck", "tweez"}, "pluck"},
        {{"bell", "ghanta", "puja", "aarti"}, "bell"},
        {{"fire", "agni", "havan", "diya", "flame"}, "crackle"},
        {{"cut", "scissor", "snip"}, "snip"},
    };
    // Words match anywhere in the lowered name, so the order of the table decides: "Popup_On" must
    // meet "popup_on" before "pop", and "Pimple_Pop" stops at "pimple".
    for (auto& [words, recipe] : guesses)
        for (const char* w : words)
            if (n.find(w) != std::string::npos) return recipe;
    return "chime";
}

// An unknown recipe yields an empty clip, not an error.
Pcm synthesise(const std::string& recipe, const engine::ManifestEntry& e) {
    for (auto& r : recipes()) {
        if (recipe != r.name) continue;
        // A fresh generator per call, seeded by the row's name alone, makes a clip independent of
        // which sounds were made before it.
        Rng rng(name_hash(e.name));
        Pcm p = r.make(rng, e);
        finish(p, r.peak);
        return p;
    }
    return {};
}

}  // namespace assetgen
