// The persistent settings store: typed values under string keys, kept in memory and
// written to one file, atomically, by flush() -- and only when something changed.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>

namespace engine {

class SettingsStore {
public:
    using Value = std::variant<bool, int, float, std::string>;

    static SettingsStore& instance();

    // Loads the file; a missing file is an empty store, a damaged one is reported once in
    // the log and treated as empty (the damaged file is left in place until the next flush).
    void open(const std::string& path);
    const std::string& path() const { return path_; }

    bool get_bool(const std::string& key, bool def = false) const;
    int get_int(const std::string& key, int def = 0) const;
    float get_float(const std::string& key, float def = 0) const;
    std::string get_string(const std::string& key, const std::string& def = "") const;
    bool has(const std::string& key) const { return values_.count(key) != 0; }

    void set_bool(const std::string& key, bool v) { set(key, v); }
    void set_int(const std::string& key, int v) { set(key, v); }
    void set_float(const std::string& key, float v) { set(key, v); }
    void set_string(const std::string& key, const std::string& v) { set(key, v); }

    // Writes the store when it changed since the last write; true when the store is on disk.
    bool flush();
    const std::map<std::string, Value>& values() const { return values_; }
    // "key=value" lines, sorted by key.
    std::string dump() const;
    std::uint64_t file_writes() const { return writes_; }
    bool dirty() const { return dirty_; }
    // Why the last flush could not write the file (empty once a flush succeeds again).
    const std::string& last_error() const { return last_error_; }
    // Changes that are in memory only because the file could not be written.
    bool unsaved() const { return dirty_ && !last_error_.empty(); }
    // Empties the store in memory and forgets the file (engine reset).
    void reset();

    // The default file: $XDG_DATA_HOME/shaadi-saga/store.txt (or ~/.local/share/...).
    static std::string default_path();
    static std::string format_value(const Value& v);

private:
    void set(const std::string& key, Value v);
    // Writes the file durably; returns why it failed, or "" once it is in place.
    std::string write_file(const std::string& text);
    std::map<std::string, Value> values_;
    std::map<std::string, std::string> lines_;  // each key's encoded file line, kept ready for flush
    std::string path_;
    bool dirty_ = false;
    std::uint64_t writes_ = 0;
    bool failing_ = false;
    std::string last_error_;
};

inline SettingsStore& store() { return SettingsStore::instance(); }

}  // namespace engine
