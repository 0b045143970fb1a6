#include "engine/system/store.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <climits>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/system/log.h"
#include "engine/system/trace.h"

namespace engine {

namespace {

// parse() wants this exact first line; a file with any other yields no entries.
constexpr const char* kHeader = "# shaadi-saga store 1";

// Keeps an entry on one line with a single raw "=" in it: "a=b%" becomes "a%3Db%25". Bytes from
// 0x80 up pass through, so UTF-8 text stays readable.
std::string escape(const std::string& s) {
    std::string out;
    for (unsigned char c : s) {
        if (c == '%' || c == '=' || c < 0x20 || c == 0x7f) {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

bool unescape(const std::string& s, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '%') {
            out += s[i];
            continue;
        }
        // Both hex digits must be there: "%4" at the end of the text fails.
        if (i + 2 >= s.size()) return false;
        char hex[3] = {s[i + 1], s[i + 2], 0};
        char* end = nullptr;
        long v = std::strtol(hex, &end, 16);
        if (end != hex + 2) return false;
        out += static_cast<char>(v);
        i += 2;
    }
    return true;
}

// 32-bit FNV-1a, which relies on unsigned wrap-around. Its result is stored in the file, so
// changing it would make existing stores read as damaged.
std::uint32_t fnv1a(const std::string& s) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : s) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

std::string encode_line(const std::string& key, const SettingsStore::Value& v) {
    // Indexed by the variant's alternative, so this order must match that of Value: bool, int,
    // float, string. An int 5 under "coins" becomes "i coins=5".
    static const char kinds[] = {'b', 'i', 'f', 's'};
    std::string val = std::holds_alternative<std::string>(v) ? escape(std::get<std::string>(v))
                                                             : SettingsStore::format_value(v);
    return std::string(1, kinds[v.index()]) + " " + escape(key) + "=" + val;
}

bool decode_line(const std::string& line, std::string& key, SettingsStore::Value& v) {
    // The shortest valid line has four characters, such as "s k=" for an empty string.
    if (line.size() < 4 || line[1] != ' ') return false;
    // An "=" inside a key is stored as %3D, so the first raw one is the separator.
    auto eq = line.find('=', 2);
    if (eq == std::string::npos) return false;
    if (!unescape(line.substr(2, eq - 2), key) || key.empty()) return false;
    std::string raw = line.substr(eq + 1);
    char* end = nullptr;
    switch (line[0]) {
        case 'b':
            if (raw != "true" && raw != "false") return false;
            v = raw == "true";
            return true;
        case 'i': {
            // strtoll sets errno on overflow but never clears it, so an old error would spoil a
            // good number. 2147483648 parses without error and is then refused by the range test.
            errno = 0;
            long long n = std::strtoll(raw.c_str(), &end, 10);
            if (raw.empty() || *end || errno || n < INT32_MIN || n > INT32_MAX) return false;
            v = static_cast<int>(n);
            return true;
        }
        case 'f': {
            float f = std::strtof(raw.c_str(), &end);
            // strtof accepts "nan" and "inf" and turns too large a number into infinity; all of
            // these are refused.
            if (raw.empty() || *end || !std::isfinite(f)) return false;
            v = f;
            return true;
        }
        case 's': {
            std::string s;
            if (!unescape(raw, s)) return false;
            v = s;
            return true;
        }
    }
    return false;
}

// Creates each parent in turn: for "/a/b/store.txt" first "/a", then "/a/b". Results are ignored
// because an existing directory also reports an error; a real failure shows when the file is
// opened.
void make_dirs(const std::string& path) {
    for (std::size_t i = 1; i < path.size(); ++i)
        if (path[i] == '/') ::mkdir(path.substr(0, i).c_str(), 0755);
}

// Larger than any store the game writes by far; a bigger file is not ours.
constexpr off_t kMaxStoreBytes = 4 << 20;

// The difference matters to open(): a missing file lets a new store begin, while not_regular and
// unreadable on the main file stop all saving.
enum class Read { missing, ok, not_regular, unreadable };

// Reads a regular file without ever blocking on a FIFO or a device in its place.
Read read_regular(const std::string& path, std::string& text, std::string& why) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return Read::missing;
        why = std::strerror(errno);
        return Read::unreadable;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        why = S_ISDIR(st.st_mode) ? "a directory" : "not a regular file";
        ::close(fd);
        return Read::not_regular;
    }
    if (st.st_size > kMaxStoreBytes) {
        why = "too large to be a store";
        ::close(fd);
        return Read::unreadable;
    }
    text.clear();
    char buf[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            why = std::strerror(errno);
            ::close(fd);
            return Read::unreadable;
        }
        if (n == 0) break;
        text.append(buf, std::size_t(n));
    }
    ::close(fd);
    return Read::ok;
}

// One copy of the store as read from disk.
struct Copy {
    bool complete = false;  // the end line's count and checksum match
    std::uint64_t sequence = 0;
    std::map<std::string, SettingsStore::Value> values;  // every line that reads
    std::size_t bad_lines = 0;
};

// Returns whatever entries can be read even if the copy is not complete, so that open() can rescue
// them. A repeated key keeps its last value.
Copy parse(const std::string& text) {
    Copy c;
    std::istringstream lines(text);
    std::string line, body;
    if (!std::getline(lines, line) || line != kHeader) return c;
    std::size_t count = 0;
    while (std::getline(lines, line)) {
        if (line.rfind("# end ", 0) == 0) {
            unsigned long n = 0;
            unsigned int h = 0;
            unsigned long long seq = 0;
            const int got = std::sscanf(line.c_str(), "# end %lu %x %llu", &n, &h, &seq);
            // One unreadable line, a wrong count or hash, or anything after the end line makes the
            // copy incomplete. The last test reads on, so it must stay behind the others.
            c.complete = got >= 2 && n == count && h == fnv1a(body) && c.bad_lines == 0 && !std::getline(lines, line);
            // An end line without a sequence number is still accepted and ranks as the oldest.
            c.sequence = got == 3 ? seq : 0;
            break;
        }
        std::string key;
        SettingsStore::Value v;
        if (!decode_line(line, key, v)) {
            ++c.bad_lines;  // costs this line only
            continue;
        }
        // Rebuilds the text that commit() hashed, newline included; the header and the end line
        // are not part of it.
        body += line + "\n";
        c.values[key] = v;
        ++count;
    }
    return c;
}

std::string dir_of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

void sync_dir(const std::string& path) {
    const int fd = ::open(dir_of(path).c_str(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// The file a store path names: a symlink (or a chain of them) is followed, so that saving
// replaces the target and the link stays. A dangling link names the file it would create.
std::string resolve_links(std::string path) {
    for (int hops = 0; hops < 16; ++hops) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
        char buf[PATH_MAX];
        const ssize_t n = ::readlink(path.c_str(), buf, sizeof buf - 1);
        if (n <= 0) return path;
        const std::string target(buf, std::size_t(n));
        path = target.front() == '/' ? target : dir_of(path) + "/" + target;
    }
    return path;
}

// The longest suffix a file beside the store takes (".tmp-" and a process id).
constexpr std::size_t kSideSuffix = 16;

// The stem of the files beside the store (backup, temporaries, lock). A name too long to
// take a suffix within the file system's limit is shortened, with a hash of the whole name
// to keep stems of different stores apart.
std::string side_stem(const std::string& file) {
    const std::size_t slash = file.rfind('/');
    const std::string dir = slash == std::string::npos ? "" : file.substr(0, slash + 1);
    const std::string name = file.substr(dir.size());
    if (name.size() + kSideSuffix <= NAME_MAX) return file;
    char hash[16];
    std::snprintf(hash, sizeof hash, "~%08x", fnv1a(name));
    return dir + name.substr(0, NAME_MAX - kSideSuffix - std::strlen(hash)) + hash;
}

// The temporary names of writers, this one's or others' (one per process).
constexpr const char* kTmpMark = ".tmp-";

std::vector<std::string> writer_temporaries(const std::string& stem) {
    std::vector<std::string> found;
    const std::string dir = dir_of(stem);
    const std::string prefix = stem.substr(stem.rfind('/') == std::string::npos ? 0 : stem.rfind('/') + 1) + kTmpMark;
    DIR* d = ::opendir(dir.c_str());
    if (!d) return found;
    while (const dirent* e = ::readdir(d)) {
        const std::string n = e->d_name;
        if (n.size() > prefix.size() && n.compare(0, prefix.size(), prefix) == 0 &&
            n.find_first_not_of("0123456789", prefix.size()) == std::string::npos)
            found.push_back(dir + "/" + n);
    }
    ::closedir(d);
    return found;
}

}  // namespace

SettingsStore& SettingsStore::instance() {
    static SettingsStore s;
    return s;
}

std::string SettingsStore::default_path() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on the assignments.
    std::string path;
    // A relative XDG_DATA_HOME is ignored in favour of HOME. With neither usable, the store goes
    // under the working directory.
    if (xdg && *xdg == '/') {
        path += xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        path += home;
        path += "/.local/share";
    } else {
        path += '.';
    }
    path += "/shaadi-saga/store.txt";
    return path;
}

std::string SettingsStore::format_value(const Value& v) {
    switch (v.index()) {
        case 0: return std::get<bool>(v) ? "true" : "false";
        case 1: return std::to_string(std::get<int>(v));
        case 2: {
            char buf[32];
            // Nine significant digits bring back the same float: 0.1f is written as 0.100000001.
            std::snprintf(buf, sizeof buf, "%.9g", std::get<float>(v));
            return buf;
        }
        default: return std::get<std::string>(v);
    }
}

SettingsStore::~SettingsStore() { unlock(); }

void SettingsStore::unlock() {
    if (lock_fd_ >= 0) ::close(lock_fd_);  // closing the only descriptor releases the lock
    lock_fd_ = -1;
    lock_file_.clear();
}

bool SettingsStore::try_lock() {
    const std::string file = stem_ + ".lock";
    if (lock_fd_ >= 0 && lock_file_ == file) return true;
    unlock();
    busy_ = false;
    make_dirs(file);
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC, 0644);
    // Without its folder the save fails too and says why; the lock is tried again with it.
    if (fd < 0 && errno != ELOOP) return false;
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        // Saving still works; only another copy could write over this one's saves.
        if (fd >= 0) ::close(fd);
        report("settings store: cannot lock %s (not a plain file); another copy of the game could save over this one",
               file.c_str());
        lock_failed_ = true;
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        busy_ = errno == EWOULDBLOCK;
        if (!busy_ && !lock_failed_) report("settings store: cannot lock %s: %s", file.c_str(), std::strerror(errno));
        lock_failed_ = !busy_;
        return false;
    }
    lock_fd_ = fd;
    lock_file_ = file;
    lock_failed_ = false;
    return true;
}

void SettingsStore::reset() {
    unlock();
    values_.clear();
    lines_.clear();
    changed_.clear();
    path_.clear();
    file_.clear();
    stem_.clear();
    dirty_ = false;
    writes_ = 0;
    failing_ = false;
    last_error_.clear();
    batching_ = false;
    syncing_ = true;
    flush_wanted_ = false;
    sequence_ = 0;
    unusable_.clear();
    refused_.clear();
    busy_ = lock_failed_ = false;
    stale_.clear();
}

void SettingsStore::open(const std::string& path) {
    values_.clear();
    lines_.clear();
    changed_.clear();
    dirty_ = false;
    failing_ = false;
    last_error_.clear();
    unusable_.clear();
    sequence_ = 0;
    path_ = path;
    file_ = resolve_links(path);
    stem_ = side_stem(file_);
    lock_failed_ = false;
    if (!try_lock() && busy_)
        report("settings store: %s is in use by another copy of the game; this copy saves once that one has closed",
               path.c_str());
    load();
}

void SettingsStore::load() {
    values_.clear();
    lines_.clear();
    sequence_ = 0;
    stale_.clear();
    const std::string& path = file_;
    std::string text, why;
    const Read current = read_regular(path, text, why);
    if (current == Read::not_regular || current == Read::unreadable) {
        // Never replace what we cannot read: it may be the player's progress.
        unusable_ = path_ + " is " + (current == Read::not_regular ? why : "unreadable (" + why + ")");
        report("settings store: %s; progress will not be saved", unusable_.c_str());
        return;
    }
    struct Candidate {
        std::string file;
        Copy copy;
        bool present = false;
    };
    // The current file, then the new copies of saves cut short (today's writers name theirs
    // after their process; older versions used one name), then the backup.
    std::vector<Candidate> found = {{path}, {stem_ + ".tmp"}};
    for (const std::string& t : writer_temporaries(stem_)) found.push_back({t});
    found.push_back({stem_ + ".old"});
    const std::size_t backup = found.size() - 1;
    if (current == Read::ok) {
        found[0].present = true;
        found[0].copy = parse(text);
    }
    for (std::size_t i = 1; i < found.size(); ++i) {
        std::string t, w;
        if (read_regular(found[i].file, t, w) == Read::ok) {
            found[i].present = true;
            found[i].copy = parse(t);
        }
        // Leftovers of writers that are gone, once this copy has saved in their place.
        if (i != backup && lock_fd_ >= 0) stale_.push_back(found[i].file);
    }
    if (lock_fd_ >= 0) ::unlink((stem_ + ".old.tmp").c_str());  // a backup link a crash left half made

    // A complete current file wins over the backup, which is older by construction whatever
    // its number says (another copy of the game may have counted on from an older load);
    // only a new copy that was finished but not yet renamed is newer.
    const Candidate* best = found[0].present && found[0].copy.complete ? &found[0] : nullptr;
    for (std::size_t i = 1; i < found.size(); ++i) {
        const Candidate& c = found[i];
        if (!c.present || !c.copy.complete || (i == backup && best)) continue;
        if (!best || c.copy.sequence > best->copy.sequence) best = &c;
    }
    const bool current_damaged = found[0].present && !found[0].copy.complete;
    if (current_damaged && lock_fd_ >= 0) {
        // Kept for inspection, out of the way of the next save.
        const std::string aside = stem_ + ".damaged";
        ::rename(path.c_str(), aside.c_str());
        if (best)
            report("settings store %s is damaged (kept as %s); loaded the copy in %s", path_.c_str(), aside.c_str(),
                   best->file.c_str());
    }
    if (best) {
        values_ = best->copy.values;
        sequence_ = best->copy.sequence;
        // A newer copy than the file itself (a save cut short after its new file was written)
        // is put in place at the next flush.
        dirty_ = best != &found[0];
    } else if (current_damaged) {
        values_ = found[0].copy.values;
        report("settings store %s is damaged (kept as %s.damaged); %zu entries could be read", path_.c_str(),
               stem_.c_str(), values_.size());
        dirty_ = true;
    } else {
        // No current file and nothing complete beside it: keep what reads of the newest.
        for (std::size_t i = 1; i < found.size() && values_.empty(); ++i) {
            if (!found[i].present) continue;
            values_ = found[i].copy.values;
            report("settings store %s is missing and %s is damaged; %zu entries could be read", path_.c_str(),
                   found[i].file.c_str(), values_.size());
            dirty_ = !values_.empty();
        }
    }
    for (auto& [k, v] : values_) lines_[k] = encode_line(k, v);
}

bool SettingsStore::get_bool(const std::string& key, bool def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    if (auto* b = std::get_if<bool>(&it->second)) return *b;
    // An int counts as true unless zero; a float or a string gives the default.
    if (auto* i = std::get_if<int>(&it->second)) return *i != 0;
    return def;
}

int SettingsStore::get_int(const std::string& key, int def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    if (auto* i = std::get_if<int>(&it->second)) return *i;
    if (auto* b = std::get_if<bool>(&it->second)) return *b ? 1 : 0;
    // Cuts towards zero: 2.9 gives 2 and -2.9 gives -2.
    if (auto* f = std::get_if<float>(&it->second)) return static_cast<int>(*f);
    return def;
}

float SettingsStore::get_float(const std::string& key, float def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    if (auto* f = std::get_if<float>(&it->second)) return *f;
    if (auto* i = std::get_if<int>(&it->second)) return static_cast<float>(*i);
    return def;
}

std::string SettingsStore::get_string(const std::string& key, const std::string& def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    if (auto* s = std::get_if<std::string>(&it->second)) return *s;
    // Other kinds are returned as text, so the default is used only for a missing key.
    return format_value(it->second);
}

void SettingsStore::set(const std::string& key, Value v) {
    trace().emit("store", {{"key", key}, {"value", v.index() == 3 ? TraceValue(format_value(v))
                                                   : v.index() == 0 ? TraceValue(std::get<bool>(v))
                                                   : v.index() == 1 ? TraceValue(std::get<int>(v))
                                                                    : TraceValue(std::get<float>(v))}});
    const float* f = std::get_if<float>(&v);
    if (key.empty() || (f && !std::isfinite(*f))) {
        // The file could not hold it: the reader would judge the whole store damaged.
        if (!refused_[key])
            report("settings store: refused %s for key \"%s\"",
                   key.empty() ? "an empty key" : "a value that is not a finite number", key.c_str());
        refused_[key] = true;
        return;
    }
    auto it = values_.find(key);
    if (it != values_.end() && it->second == v) return;
    lines_[key] = encode_line(key, v);
    values_[key] = std::move(v);
    changed_.insert(key);
    dirty_ = true;
}

bool SettingsStore::flush() {
    trace().emit("flush", {{"written", dirty_ && !path_.empty() && unusable_.empty()}});
    // While batching, the result says whether the store can be saved at all, not that it was
    // written.
    if (batching_) {
        flush_wanted_ = true;
        return !path_.empty() && unusable_.empty();
    }
    return commit();
}

void SettingsStore::end_batch() {
    batching_ = false;
    // However many flushes were asked for, one write follows. Its result is not returned, but a
    // failure leaves the store dirty for a later flush.
    if (flush_wanted_) commit();
    flush_wanted_ = false;
}

bool SettingsStore::commit() {
    if (path_.empty()) return false;
    if (!unusable_.empty()) {
        last_error_ = unusable_;
        return false;
    }
    if (!dirty_) return true;
    if (lock_fd_ < 0 && !lock_failed_) {
        const bool was_busy = busy_;
        if (!try_lock()) {
            if (!busy_) return commit_unlocked();
            last_error_ = "another copy of the game is using " + path_;
            return false;
        }
        if (!was_busy) return commit_unlocked();
        // The other copy has closed: its last save is the base, this copy's own changes go
        // over it.
        std::map<std::string, Value> mine;
        for (const std::string& k : changed_) mine[k] = values_[k];
        load();
        for (auto& [k, v] : mine) {
            lines_[k] = encode_line(k, v);
            values_[k] = std::move(v);
        }
        dirty_ = true;
        report("settings store: %s is free again; this copy's changes are saved with the other's", path_.c_str());
    }
    return commit_unlocked();
}

bool SettingsStore::commit_unlocked() {
    std::string body;
    body.reserve(lines_.size() * 32);
    for (auto& [k, line] : lines_) {
        body += line;
        body += '\n';
    }
    char end[96];
    std::snprintf(end, sizeof end, "# end %zu %08x %llu\n", values_.size(), fnv1a(body),
                  static_cast<unsigned long long>(sequence_ + 1));
    const std::string text = std::string(kHeader) + "\n" + body + end;

    std::string error = write_file(text);
    if (!error.empty()) {
        // One line when saving starts failing, not one per flush: the game keeps playing and
        // every later flush retries quietly.
        if (!failing_) report("settings store: %s; progress is not being saved", error.c_str());
        failing_ = true;
        last_error_ = std::move(error);
        return false;
    }
    if (failing_) report("settings store: %s is written again", path_.c_str());
    failing_ = false;
    last_error_.clear();
    dirty_ = false;
    changed_.clear();
    for (const std::string& f : stale_) ::unlink(f.c_str());
    stale_.clear();
    ++sequence_;
    ++writes_;
    return true;
}

std::string SettingsStore::write_file(const std::string& text) {
    auto failed = [](const char* what, const std::string& file) {
        return std::string(what) + " " + file + ": " + std::strerror(errno);
    };
    make_dirs(file_);
    // 1. The new copy, complete and on disk, beside the current one, under a name of this
    //    process. Whatever sits at that name is a leftover of ours: it goes, and the file is
    //    made anew, so neither a link nor a FIFO planted there is ever opened.
    const std::string tmp = stem_ + kTmpMark + std::to_string(::getpid());
    ::unlink(tmp.c_str());
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) return failed("cannot write", tmp);
    std::size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            std::string e = failed("write failed for", tmp);
            ::close(fd);
            ::unlink(tmp.c_str());
            return e;
        }
        done += static_cast<std::size_t>(n);
    }
    if (syncing_ && ::fsync(fd) != 0) {
        std::string e = failed("cannot sync", tmp);
        ::close(fd);
        ::unlink(tmp.c_str());
        return e;
    }
    ::close(fd);
    // 2. The current copy becomes the backup, by a second name swapped in atomically: the
    //    old backup goes only once the current copy holds that name too.
    const std::string old = stem_ + ".old", old_tmp = stem_ + ".old.tmp";
    ::unlink(old_tmp.c_str());
    if (::link(file_.c_str(), old_tmp.c_str()) == 0) {
        if (::rename(old_tmp.c_str(), old.c_str()) != 0) ::unlink(old_tmp.c_str());
    }
    // 3. The new copy takes the current name in one step; 4. the names reach the disk.
    if (::rename(tmp.c_str(), file_.c_str()) != 0) {
        std::string e = failed("cannot replace", file_);
        ::unlink(tmp.c_str());
        return e;
    }
    if (syncing_) sync_dir(file_);
    return "";
}

std::string SettingsStore::dump() const {
    std::string out;
    // Keys and strings are not escaped here, so this text cannot be read back as a store.
    for (auto& [k, v] : values_) out += k + "=" + format_value(v) + "\n";
    return out;
}

}  // namespace engine
