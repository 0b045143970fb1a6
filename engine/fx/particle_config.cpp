/*
 * Reads a particle effect from a property list in XML into a ParticleConfig. The key and value
 * pairs are first gathered into a map, with malformed or oversized numbers rejected, and the
 * fields are then filled from the map with a fallback for each absent key. On failure the function
 * returns false with a message in error. The output is untouched by errors found while reading the
 * pairs, but later ones leave it reset or filled in, so it should be used only after a true
 * result.
 */
#include "engine/fx/particle_config.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <unordered_map>

#include <pugixml.hpp>

namespace engine {
namespace {

// A plist value as either a number or text; booleans are stored as the numbers 1 and 0.
struct Value {
    bool is_number = false;
    double number = 0;
    std::string text;
};

// The whole text has to be consumed apart from trailing whitespace: "12 " gives 12, while "12px"
// fails because the scan stops at the p. strtod also accepts "inf" and "nan", which the isfinite
// test turns away.
bool to_number(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    while (end && (*end == ' ' || *end == '\n' || *end == '\t' || *end == '\r')) ++end;
    return end && *end == '\0' && std::isfinite(out);
}

// Every number ends up in a float: one past its range would be infinity there.
bool fits_float(double v) { return std::fabs(v) <= double(std::numeric_limits<float>::max()); }

}  // namespace

bool parse_particle_plist(const std::string& xml, ParticleConfig& c, std::string& error) {
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size());
    if (!parsed) {
        error = std::string("not XML: ") + parsed.description() + " at byte " + std::to_string(parsed.offset);
        return false;
    }
    pugi::xml_node dict = doc.child("plist").child("dict");
    if (!dict) {
        error = "no <plist><dict>";
        return false;
    }
    std::unordered_map<std::string, Value> keys;
    // Keys and values are siblings in the dict, so each value is the node right after its key.
    for (pugi::xml_node k = dict.child("key"); k; k = k.next_sibling("key")) {
        pugi::xml_node v = k.next_sibling();
        if (!v) {
            error = std::string("key ") + k.child_value() + " has no value";
            return false;
        }
        Value val;
        const std::string type = v.name();
        if (type == "real" || type == "integer") {
            if (!to_number(v.child_value(), val.number)) {
                error = std::string("key ") + k.child_value() + " is not a number";
                return false;
            }
            if (!fits_float(val.number)) {
                error = std::string("key ") + k.child_value() + " is out of range";
                return false;
            }
            val.is_number = true;
        } else if (type == "true" || type == "false") {
            val.is_number = true;
            val.number = type == "true";
        } else {
            // Strings land here, as do other element types; the numeric lookups below treat them
            // as missing.
            val.text = v.child_value();
        }
        // A repeated key overwrites the earlier one, so the last value counts.
        keys[k.child_value()] = val;
    }

    // A misspelt or non-numeric key quietly gives the fallback, so the names below must match the
    // format letter for letter, including the variance keys that shorten "Acceleration" to
    // "Accel".
    auto num = [&](const char* key, float fallback) {
        auto it = keys.find(key);
        return it != keys.end() && it->second.is_number ? float(it->second.number) : fallback;
    };
    // Whole-number keys: checked in range before the conversion, a value out of range is
    // as good as a missing one.
    auto whole = [&](const char* key, int fallback) {
        auto it = keys.find(key);
        if (it == keys.end() || !it->second.is_number) return fallback;
        // Truncates towards zero, so 250.7 becomes 250. A value such as 3e9 does not fit an int,
        // whose conversion would be undefined, and gives the fallback.
        const double v = std::trunc(it->second.number);
        return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max() ? int(v) : fallback;
    };
    if (!keys.count("maxParticles")) {
        error = "no maxParticles";
        return false;
    }
    c = ParticleConfig{};
    // A maxParticles that is not a number becomes 0 here and fails the range check, as does 0.9
    // after truncation.
    c.max_particles = whole("maxParticles", 0);
    if (c.max_particles <= 0 || c.max_particles > 100000) {
        error = "maxParticles must be 1..100000";
        return false;
    }
    c.duration = num("duration", -1);
    c.mode = num("emitterType", 0) == 1 ? EmitterMode::radius : EmitterMode::gravity;
    const int pos = whole("positionType", 0);
    // Values other than 1 and 2 mean free, including a missing key.
    c.positioning = pos == 1 ? ParticlePositioning::relative : pos == 2 ? ParticlePositioning::grouped : ParticlePositioning::free;
    c.angle = num("angle", 90);
    c.angle_var = num("angleVariance", 0);
    c.life = num("particleLifespan", 1);
    c.life_var = num("particleLifespanVariance", 0);
    c.start_size = num("startParticleSize", 16);
    c.start_size_var = num("startParticleSizeVariance", 0);
    c.end_size = num("finishParticleSize", -1);
    c.end_size_var = num("finishParticleSizeVariance", 0);
    c.rotation_start = num("rotationStart", 0);
    c.rotation_start_var = num("rotationStartVariance", 0);
    c.rotation_end = num("rotationEnd", 0);
    c.rotation_end_var = num("rotationEndVariance", 0);
    // Joins the prefix and channel name, so "startColor" reads startColorRed and so on. Each
    // channel falls back on its own: a file with only the red key keeps the fallback's green, blue
    // and alpha.
    auto colour = [&](const char* prefix, Color4F fallback) {
        std::string p = prefix;
        return Color4F{num((p + "Red").c_str(), fallback.r), num((p + "Green").c_str(), fallback.g),
                       num((p + "Blue").c_str(), fallback.b), num((p + "Alpha").c_str(), fallback.a)};
    };
    c.start_colour = colour("startColor", {1, 1, 1, 1});
    c.start_colour_var = colour("startColorVariance", {0, 0, 0, 0});
    c.end_colour = colour("finishColor", {1, 1, 1, 0});
    c.end_colour_var = colour("finishColorVariance", {0, 0, 0, 0});
    c.source_position = {num("sourcePositionx", 0), num("sourcePositiony", 0)};
    c.position_var = {num("sourcePositionVariancex", 0), num("sourcePositionVariancey", 0)};
    c.gravity = {num("gravityx", 0), num("gravityy", 0)};
    c.speed = num("speed", 0);
    c.speed_var = num("speedVariance", 0);
    c.radial_accel = num("radialAcceleration", 0);
    c.radial_accel_var = num("radialAccelVariance", 0);
    c.tangential_accel = num("tangentialAcceleration", 0);
    c.tangential_accel_var = num("tangentialAccelVariance", 0);
    c.max_radius = num("maxRadius", 0);
    c.max_radius_var = num("maxRadiusVariance", 0);
    c.min_radius = num("minRadius", 0);
    c.min_radius_var = num("minRadiusVariance", 0);
    c.rotate_per_second = num("rotatePerSecond", 0);
    c.rotate_per_second_var = num("rotatePerSecondVariance", 0);
    // Each factor has two fallbacks: the number used when the key is missing, and the BlendFactor
    // passed along with it to the conversion.
    c.blend = {blend_factor_from_gl(whole("blendFuncSource", 1), BlendFactor::one),
               blend_factor_from_gl(whole("blendFuncDestination", 771), BlendFactor::one_minus_src_alpha)};
    if (auto it = keys.find("textureFileName"); it != keys.end()) c.texture = it->second.text;
    // Rejected only when both are zero or less: a lifespan of 0 with a variance of 0.5 passes.
    if (c.life <= 0 && c.life_var <= 0) {
        error = "particleLifespan must be positive";
        return false;
    }
    return true;
}

}  // namespace engine
