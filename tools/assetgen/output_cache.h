// What an earlier run of the generator wrote into a pack folder, row by row, so that a run
// after a change draws only the rows whose inputs changed. A row's key covers everything its
// file is made from (the row, its drawing with the parts filled in, the scale, the generator
// itself); a file that is missing or whose key differs is made again.
#pragma once

#include <filesystem>
#include <map>
#include <mutex>
#include <string>

#include "engine/render/manifest.h"

namespace assetgen {

class OutputCache {
public:
    // Reads dir/.made (a missing or unreadable record makes every row again).
    explicit OutputCache(std::filesystem::path dir);
    // Whether dir/name exists and was made from this key.
    bool fresh(const std::string& name, const std::string& key) const;
    // Notes that dir/name was made from this key; safe from several threads.
    void made(const std::string& name, const std::string& key);
    // Writes the record (atomically: a run cut short keeps the last whole one).
    bool save() const;

private:
    std::filesystem::path dir_;
    std::map<std::string, std::string> keys_;
    mutable std::mutex mutex_;
};

// The key of a row's file: the row's every column, its drawing's SVG (empty for rows that
// name none), the scale, the label switch and the generator's identity.
std::string row_key(const engine::ManifestEntry& e, const std::string& svg, int scale, bool label,
                    const std::string& generator);

// A short, stable digest of text (FNV-1a, 64 bits, in hex).
std::string digest(const std::string& text);
// The generator's identity: a digest of the sources it is built from (the files listed, one
// a line, in `sources_list`) and of the drawing libraries' versions, so a changed drawing
// routine or encoder makes everything again while a relink after an unrelated change does
// not. Without a list, its executable's size and time. Empty when it cannot be told: then
// nothing counts as made before.
std::string generator_identity(const std::string& sources_list = "");

}  // namespace assetgen
