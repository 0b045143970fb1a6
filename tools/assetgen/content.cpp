// Particle descriptions and tones for the placeholder pack.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "tools/assetgen/assetgen.h"

namespace assetgen {
namespace {

// Turns manifest rows into the text of a particle property list or the bytes of a short mono WAV
// tone. Both builders read optional settings from the row's extras through one helper that
// supplies defaults, and both return the finished contents as a string, leaving the writing to the
// caller. The tone takes its pitch from a hash of the row's name, so a given name sounds the same
// on every run.
std::uint32_t name_hash(const std::string& s) {
    std::uint32_t h = 2166136261u;  // FNV-1a
    for (unsigned char c : s) h = (h ^ c) * 16777619u;
    return h;
}

// A missing value and one that std::stod rejects both give the fallback, so a mistyped setting
// raises no error. Trailing text is ignored: "12px" reads as 12.
double number(const engine::ManifestEntry& e, const char* key, double fallback) {
    std::string v = e.extra(key);
    if (v.empty()) return fallback;
    try {
        return std::stod(v);
    } catch (...) {
        return fallback;
    }
}

}  // namespace

std::string particle_plist(const engine::ManifestEntry& e) {
    // A short star burst: particles fly out in every direction, shrink and fade.
    const double r = e.colour.r / 255.0, g = e.colour.g / 255.0, b = e.colour.b / 255.0;
    // Start and finish share the row's colour, so the fade comes from alpha going 1 to 0. Angle 90
    // with variance 180 spans -90 to 270 degrees, a full circle. Values from number() can be set
    // per row; the rest are fixed.
    const std::vector<std::pair<const char*, double>> reals = {
        {"angle", 90},
        {"angleVariance", 180},
        {"duration", number(e, "duration", 0.3)},
        {"finishColorAlpha", 0},
        {"finishColorBlue", b},
        {"finishColorGreen", g},
        {"finishColorRed", r},
        {"finishColorVarianceAlpha", 0},
        {"finishColorVarianceBlue", 0},
        {"finishColorVarianceGreen", 0},
        {"finishColorVarianceRed", 0},
        {"finishParticleSize", number(e, "end_size", 6)},
        {"finishParticleSizeVariance", 0},
        {"gravityx", 0},
        {"gravityy", number(e, "gravity", -150)},
        {"maxParticles", number(e, "count", 40)},
        {"maxRadius", 120},
        {"maxRadiusVariance", 0},
        {"minRadius", 0},
        {"particleLifespan", number(e, "life", 0.8)},
        {"particleLifespanVariance", 0.2},
        {"radialAccelVariance", 0},
        {"radialAcceleration", 0},
        {"rotatePerSecond", 0},
        {"rotatePerSecondVariance", 0},
        {"rotationEnd", 180},
        {"rotationEndVariance", 0},
        {"rotationStart", 0},
        {"rotationStartVariance", 90},
        {"sourcePositionVariancex", 8},
        {"sourcePositionVariancey", 8},
        {"speed", number(e, "speed", 220)},
        {"speedVariance", 80},
        {"startColorAlpha", 1},
        {"startColorBlue", b},
        {"startColorGreen", g},
        {"startColorRed", r},
        {"startColorVarianceAlpha", 0},
        {"startColorVarianceBlue", 0.1},
        {"startColorVarianceGreen", 0.1},
        {"startColorVarianceRed", 0.1},
        {"startParticleSize", number(e, "size", 28)},
        {"startParticleSizeVariance", 8},
        {"tangentialAccelVariance", 0},
        {"tangentialAcceleration", 0},
    };
    std::string x =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n<dict>\n";
    char buf[160];
    for (auto& [k, v] : reals) {
        std::snprintf(buf, sizeof buf, "\t<key>%s</key>\n\t<real>%g</real>\n", k, v);
        x += buf;
    }
    // These three are written apart from the table because they need integer tags, not real ones.
    x += "\t<key>blendFuncDestination</key>\n\t<integer>1</integer>\n";
    x += "\t<key>blendFuncSource</key>\n\t<integer>770</integer>\n";
    x += "\t<key>emitterType</key>\n\t<integer>0</integer>\n";
    x += "\t<key>textureFileName</key>\n\t<string>" + e.extra("texture", "Particle_Star.png") + "</string>\n";
    x += "</dict>\n</plist>\n";
    return x;
}

std::string tone_wav(const engine::ManifestEntry& e) {
    const int rate = 22050;
    const int samples = int(rate * number(e, "seconds", 0.15));
    // The remainder is 0 to 659, which keeps the pitch between 330 and 989 Hz.
    const double freq = 330.0 + double(name_hash(e.name) % 660);
    std::string data;
    data.reserve(std::size_t(samples) * 2);
    for (int i = 0; i < samples; ++i) {
        double t = double(i) / rate;
        // Quick attack, exponential decay: a soft blip rather than a click.
        double env = std::min(1.0, t / 0.005) * std::exp(-t * 18.0);
        // The envelope never exceeds 1, so the peak stays within 9000 and cannot overflow 16 bits.
        auto v = std::int16_t(std::lround(9000.0 * env * std::sin(2 * engine::kPi * freq * t)));
        data.push_back(char(v & 0xff));
        data.push_back(char((v >> 8) & 0xff));
    }
    // Shifting bytes out lowest first gives the little-endian order WAV requires, whatever the
    // host's own order.
    auto u32 = [](std::uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    auto u16 = [](std::uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 24 for the fmt chunk and 8 for
    // the data header make 36, plus the samples. With 100 samples that is 236.
    std::string w = "RIFF" + u32(36 + std::uint32_t(data.size())) + "WAVE";
    w += "fmt " + u32(16) + u16(1) + u16(1) + u32(rate) + u32(rate * 2) + u16(2) + u16(16);
    w += "data" + u32(std::uint32_t(data.size())) + data;
    return w;
}

}  // namespace assetgen
