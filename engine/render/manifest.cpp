/*
 * Reads the manifest, a text table with one entry per row, and answers lookups by name.
 * parse_manifest() splits rows into columns and extras; a bad row adds a message and is skipped
 * while the rest are still read. manifest_entry() parses the text once, on the first lookup, into
 * a table shared by the process.
 */
#include "engine/render/manifest.h"

#include <fstream>
#include <iterator>
#include <mutex>
#include <sstream>
#include <unordered_map>

#include "engine/system/resources.h"

namespace engine {

std::string ManifestEntry::extra(const std::string& key, const std::string& fallback) const {
    auto it = extras.find(key);
    return it == extras.end() ? fallback : it->second;
}

// Six digits leave alpha at 255, eight set it. In "#ff8000" the pair "80" gives 8 * 16 + 0 = 128,
// so the result is 255, 128, 0, 255.
std::optional<Color4B> parse_hex_colour(const std::string& s) {
    if (s.size() != 7 && s.size() != 9) return std::nullopt;
    if (s[0] != '#') return std::nullopt;
    unsigned v[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i < (s.size() - 1) / 2; ++i) {
        unsigned x = 0;
        for (int k = 0; k < 2; ++k) {
            char c = s[1 + 2 * i + k];
            int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
            if (d < 0) return std::nullopt;
            x = x * 16 + unsigned(d);
        }
        v[i] = x;
    }
    return Color4B{std::uint8_t(v[0]), std::uint8_t(v[1]), std::uint8_t(v[2]), std::uint8_t(v[3])};
}

namespace {
// std::stoi throws when there is no number or it exceeds an int, but stops quietly at trailing
// letters: for "12px" used is 2 and the length 4, so it is refused. out is written only on
// success.
bool parse_int(const std::string& s, int& out) {
    try {
        std::size_t used = 0;
        int v = std::stoi(s, &used);
        if (used != s.size() || v < 0 || v > 8192) return false;
        out = v;
        return true;
    } catch (...) {
        return false;
    }
}
}  // namespace

ManifestParse parse_manifest(const std::string& text) {
    ManifestParse result;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Blank and comment lines count too, so messages give the line's place in the text.
        ++number;
        std::istringstream row(line);
        // key=value extras may follow the kind directly (a sound needs no size), so they are
        // taken out before the positional columns are read.
        std::vector<std::string> cols, keyed;
        for (std::string tok; row >> tok;) (cols.size() >= 2 && tok.find('=') != std::string::npos ? keyed : cols).push_back(tok);
        if (cols.empty() || cols[0][0] == '#') continue;
        auto fail = [&](const std::string& why) { result.errors.push_back("line " + std::to_string(number) + ": " + why); };
        if (cols.size() < 2) {
            fail("a row needs at least a name and a kind");
            continue;
        }
        ManifestEntry e;
        e.name = cols[0];
        e.kind = cols[1];
        e.line = number;
        if (e.kind != "image" && e.kind != "particle" && e.kind != "sound") {
            fail("unknown kind '" + e.kind + "'");
            continue;
        }
        bool ok = true;
        // Two columns leave the size at its defaults; three would be a width without a height,
        // which is refused.
        if (cols.size() >= 4) ok = parse_int(cols[2], e.width) && parse_int(cols[3], e.height);
        else if (cols.size() == 3) ok = false;
        if (!ok) {
            fail("width and height must be whole numbers 0..8192");
            continue;
        }
        if (cols.size() >= 5) {
            auto c = parse_hex_colour(cols[4]);
            if (!c) {
                fail("colour must be #rrggbb or #rrggbbaa");
                continue;
            }
            e.colour = *c;
        }
        if (cols.size() >= 6) e.shape = cols[5];
        for (std::size_t i = 6; i < cols.size(); ++i) e.extras[cols[i]] = "";
        for (auto& k : keyed) {
            auto eq = k.find('=');
            // Split at the first '=', so "a=b=c" stores "b=c" under "a". A repeated key keeps its
            // last value.
            e.extras[k.substr(0, eq)] = k.substr(eq + 1);
        }
        result.entries.push_back(std::move(e));
    }
    return result;
}

const ManifestEntry* manifest_entry(const std::string& name) {
    static std::once_flag once;
    static std::unordered_map<std::string, ManifestEntry> table;
    std::call_once(once, [] {
        // The game's own manifest, whatever the search path holds at the first lookup.
        std::optional<std::string> text = resources().read("manifest");
        if (!text) {
            std::ifstream in(Resources::default_pack_dir() + "/manifest", std::ios::binary);
            if (in) text = std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        }
        // The once flag is spent even so: the table stays empty and later lookups return null
        // without trying again.
        if (!text) return;
        // emplace() keeps what is there, so the first of two rows with one name wins. Parse errors
        // are dropped here.
        for (auto& e : parse_manifest(*text).entries) table.emplace(e.name, e);
    });
    auto it = table.find(name);
    // The table does not change after it is filled, so the pointer stays valid and callers may
    // keep it.
    return it == table.end() ? nullptr : &it->second;
}

}  // namespace engine
