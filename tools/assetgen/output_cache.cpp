/*
 * Keeps, for one output folder, a map from file name to the key that file was made from, and works
 * out those keys. The constructor loads the map from the record, fresh and made read and update it
 * under one mutex while the workers run, and save writes it back, so a run's notes are lost unless
 * save is called at the end. Keys are digests over the row, its drawing and the generator's
 * identity, so a change in one of them shows as a mismatch.
 */
#include "tools/assetgen/output_cache.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace assetgen {

namespace {
constexpr const char* kRecord = ".made";
}

OutputCache::OutputCache(fs::path dir) : dir_(std::move(dir)) {
    std::ifstream in(dir_ / kRecord);
    // The key stands first on a line; >> splits at whitespace, so neither part may hold a space.
    std::string key, name;
    while (in >> key >> name) keys_[name] = key;
}

bool OutputCache::fresh(const std::string& name, const std::string& key) const {
    {
        // The lock covers just the map lookup; the slower disk check below runs without holding up
        // other threads.
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = keys_.find(name);
        if (it == keys_.end() || it->second != key) return false;
    }
    std::error_code ec;
    return fs::is_regular_file(dir_ / name, ec);
}

void OutputCache::made(const std::string& name, const std::string& key) {
    std::lock_guard<std::mutex> lock(mutex_);
    keys_[name] = key;
}

bool OutputCache::save() const {
    std::ostringstream text;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (const auto& [name, key] : keys_) text << key << ' ' << name << '\n';
    }
    // The temporary file sits in the same folder, so the rename stays within one filesystem and
    // replaces the old record in one step.
    const fs::path tmp = dir_ / (std::string(kRecord) + ".tmp");
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << text.str();
        // Returning before the rename leaves the previous record in place.
        if (!out.flush()) return false;
    }
    std::error_code ec;
    fs::rename(tmp, dir_ / kRecord, ec);
    return !ec;
}

std::string row_key(const engine::ManifestEntry& e, const std::string& svg, int scale, bool label,
                    const std::string& generator) {
    std::ostringstream k;
    // The int casts print 8-bit channels as numbers instead of raw characters.
    k << generator << '\n' << e.name << ' ' << e.kind << ' ' << e.width << ' ' << e.height << ' ' << int(e.colour.r) << ','
      << int(e.colour.g) << ',' << int(e.colour.b) << ',' << int(e.colour.a) << ' ' << e.shape << ' ' << scale << ' '
      << label;
    for (const auto& [name, value] : e.extras) k << ' ' << name << '=' << value;
    k << '\n' << svg;
    return digest(k.str());
}

std::string digest(const std::string& text) {
    std::uint64_t h = 14695981039346656037ull;
    // Unsigned, so bytes from 0x80 up are not sign-extended into the high bits of h.
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
    return hex;
}

std::string generator_identity(const std::string& sources_list) {
    if (!sources_list.empty()) {
        std::ifstream list(sources_list);
        if (!list) return "";
        std::ostringstream all;
        all << "rsvg " << LIBRSVG_MAJOR_VERSION << '.' << LIBRSVG_MINOR_VERSION << '.' << LIBRSVG_MICRO_VERSION << " cairo "
            << cairo_version() << '\n';
        int files = 0;
        for (std::string path; std::getline(list, path);) {
            if (path.empty()) continue;
            std::ifstream in(path, std::ios::binary);
            // One unreadable source empties the whole identity, since a digest of the rest would
            // miss changes in it.
            if (!in) return "";
            all << path << '\n' << in.rdbuf() << '\n';
            ++files;
        }
        return files > 0 ? digest(all.str()) : "";
    }
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return "";
    const auto size = fs::file_size(exe, ec);
    if (ec) return "";
    const auto time = fs::last_write_time(exe, ec).time_since_epoch().count();
    if (ec) return "";
    return std::to_string(size) + ":" + std::to_string(time);
}

}  // namespace assetgen
