// The persistent settings store: typed values under string keys, kept in memory and
// written to one file by flush() -- only when something changed, and durably: a new file is
// written and synced beside the current one, the current one becomes the backup, and the
// new one is renamed over it. A load takes the current file, or a newer complete copy a save
// cut short left beside it, or else the backup.
//
// One copy of the game writes a store at a time: it holds a lock on "<store>.lock" while the
// store is open (the system drops it when the process ends, however it ends). A second copy
// opened on the same store says so once and plays on without saving; once the first has
// closed, the second's next save takes the lock, reads what the first saved last and writes
// its own changes over it. Two copies merging every save would each need to reread the
// file on every save and could combine progress neither player made.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <variant>
#include <vector>

namespace engine {

class SettingsStore {
public:
    using Value = std::variant<bool, int, float, std::string>;

    static SettingsStore& instance();
    SettingsStore() = default;
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // Loads the newest complete copy among the file, an unfinished new one and the backup.
    // A missing store is a first launch. A damaged file is reported once and moved aside to
    // "<path>.damaged"; without a complete copy, the lines that still read are kept. A path
    // that cannot hold the store (a directory, a FIFO, an unreadable file) is reported once
    // and left alone: the game plays on without saving. A symlink is followed: saves replace
    // its target.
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
    // Inside a batch the write waits for end_batch(), which writes once for all of them.
    bool flush();
    // Off, saves skip the calls that wait for the disk (for throwaway stores in tests).
    void set_syncing(bool on) { syncing_ = on; }
    // Flushes asked for between these two calls (one frame of the game) cost one write.
    void begin_batch() { batching_ = true; }
    void end_batch();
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

    // Another copy of the game holds the store's lock: saves wait until it has closed.
    bool busy() const { return busy_; }

private:
    void set(const std::string& key, Value v);
    void load();
    bool try_lock();
    void unlock();
    bool commit();
    bool commit_unlocked();
    // Writes the file durably; returns why it failed, or "" once it is in place.
    std::string write_file(const std::string& text);
    std::map<std::string, Value> values_;
    std::map<std::string, std::string> lines_;  // each key's encoded file line, kept ready for flush
    std::string path_;
    std::string file_;  // the path with its links followed
    std::string stem_;  // of the files beside it
    std::set<std::string> changed_;  // keys set since the last write
    std::vector<std::string> stale_;  // temporaries of writers that are gone, removed after a save
    int lock_fd_ = -1;
    std::string lock_file_;
    bool busy_ = false;
    bool lock_failed_ = false;
    bool dirty_ = false;
    std::uint64_t writes_ = 0;
    bool failing_ = false;
    std::string last_error_;
    bool batching_ = false;
    bool syncing_ = true;
    bool flush_wanted_ = false;
    std::uint64_t sequence_ = 0;  // of the copy loaded or last written; newer copies count up
    std::string unusable_;        // why the path cannot hold the store, once found out
    std::map<std::string, bool> refused_;  // keys whose value was refused (reported once)
};

inline SettingsStore& store() { return SettingsStore::instance(); }

}  // namespace engine
