// The asset manifest: one row per packaged file, `name kind width height colour shape`
// followed by optional key=value extras. Rows starting with '#' are comments. Later columns
// may be left out (sounds need only name and kind); unknown extras are kept for tools.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {

struct ManifestEntry {
    std::string name;
    std::string kind;  // image, particle, sound
    int width = 0, height = 0;
    Color4B colour{255, 255, 255, 255};
    std::string shape = "rect";
    std::map<std::string, std::string> extras;
    int line = 0;
    std::string extra(const std::string& key, const std::string& fallback = "") const;
};

struct ManifestParse {
    std::vector<ManifestEntry> entries;
    std::vector<std::string> errors;  // "line N: why"
};

ManifestParse parse_manifest(const std::string& text);
// "#rrggbb" or "#rrggbbaa".
std::optional<Color4B> parse_hex_colour(const std::string& s);

// The manifest of the running program: the pack's copy found through the resources, else
// the one in the source tree; read once.
const ManifestEntry* manifest_entry(const std::string& name);

}  // namespace engine
