#include "engine/system/store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/system/log.h"
#include "engine/system/trace.h"

namespace engine {

namespace {

constexpr const char* kHeader = "# shaadi-saga store 1";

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

std::uint32_t fnv1a(const std::string& s) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : s) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

std::string encode_line(const std::string& key, const SettingsStore::Value& v) {
    static const char kinds[] = {'b', 'i', 'f', 's'};
    std::string val = std::holds_alternative<std::string>(v) ? escape(std::get<std::string>(v))
                                                             : SettingsStore::format_value(v);
    return std::string(1, kinds[v.index()]) + " " + escape(key) + "=" + val;
}

bool decode_line(const std::string& line, std::string& key, SettingsStore::Value& v) {
    if (line.size() < 4 || line[1] != ' ') return false;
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
            errno = 0;
            long long n = std::strtoll(raw.c_str(), &end, 10);
            if (raw.empty() || *end || errno || n < INT32_MIN || n > INT32_MAX) return false;
            v = static_cast<int>(n);
            return true;
        }
        case 'f': {
            float f = std::strtof(raw.c_str(), &end);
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

void make_dirs(const std::string& path) {
    for (std::size_t i = 1; i < path.size(); ++i)
        if (path[i] == '/') ::mkdir(path.substr(0, i).c_str(), 0755);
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
            std::snprintf(buf, sizeof buf, "%.9g", std::get<float>(v));
            return buf;
        }
        default: return std::get<std::string>(v);
    }
}

void SettingsStore::reset() {
    values_.clear();
    lines_.clear();
    path_.clear();
    dirty_ = false;
    writes_ = 0;
    failing_ = false;
    last_error_.clear();
}

void SettingsStore::open(const std::string& path) {
    values_.clear();
    lines_.clear();
    dirty_ = false;
    path_ = path;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        // Interrupted between moving the old file aside and putting the new one in place:
        // the previous store is whole.
        in.open(path + ".old", std::ios::binary);
        if (!in) return;  // no store yet: a first launch
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    const std::string text = ss.str();

    std::map<std::string, Value> loaded;
    std::istringstream lines(text);
    std::string line, body;
    bool header = false, ended = false, ok = true;
    std::size_t count = 0;
    while (ok && std::getline(lines, line)) {
        if (!header) {
            header = line == kHeader;
            ok = header;
            continue;
        }
        if (line.rfind("# end ", 0) == 0) {
            unsigned long n = 0;
            unsigned int h = 0;
            ok = std::sscanf(line.c_str(), "# end %lu %x", &n, &h) == 2 && n == count && h == fnv1a(body);
            ended = ok;
            break;
        }
        std::string key;
        Value v;
        if (!decode_line(line, key, v)) {
            ok = false;
            break;
        }
        body += line + "\n";
        loaded[key] = v;
        ++count;
    }
    if (!ok || !ended) {
        report("settings store %s is damaged; starting from an empty store", path.c_str());
        // The next flush replaces the damaged file.
        dirty_ = true;
        return;
    }
    values_ = std::move(loaded);
    for (auto& [k, v] : values_) lines_[k] = encode_line(k, v);
}

bool SettingsStore::get_bool(const std::string& key, bool def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    if (auto* b = std::get_if<bool>(&it->second)) return *b;
    if (auto* i = std::get_if<int>(&it->second)) return *i != 0;
    return def;
}

int SettingsStore::get_int(const std::string& key, int def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    if (auto* i = std::get_if<int>(&it->second)) return *i;
    if (auto* b = std::get_if<bool>(&it->second)) return *b ? 1 : 0;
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
    return format_value(it->second);
}

void SettingsStore::set(const std::string& key, Value v) {
    trace().emit("store", {{"key", key}, {"value", v.index() == 3 ? TraceValue(format_value(v))
                                                   : v.index() == 0 ? TraceValue(std::get<bool>(v))
                                                   : v.index() == 1 ? TraceValue(std::get<int>(v))
                                                                    : TraceValue(std::get<float>(v))}});
    auto it = values_.find(key);
    if (it != values_.end() && it->second == v) return;
    lines_[key] = encode_line(key, v);
    values_[key] = std::move(v);
    dirty_ = true;
}

bool SettingsStore::flush() {
    trace().emit("flush", {{"written", dirty_ && !path_.empty()}});
    if (!dirty_ || path_.empty()) return !path_.empty();
    std::string body;
    body.reserve(lines_.size() * 32);
    for (auto& [k, line] : lines_) {
        body += line;
        body += '\n';
    }
    char end[64];
    std::snprintf(end, sizeof end, "# end %zu %08x\n", values_.size(), fnv1a(body));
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
    ++writes_;
    return true;
}

std::string SettingsStore::write_file(const std::string& text) {
    auto failed = [](const char* what, const std::string& file) {
        return std::string(what) + " " + file + ": " + std::strerror(errno);
    };
    make_dirs(path_);
    const std::string tmp = path_ + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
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
    ::close(fd);
    // Replacing a file by rename makes ext4 start writing it back at once, which costs a
    // launch's 170 flushes dearly. Moving the current file aside first avoids that and stays
    // safe: at every moment the current or the previous store is complete on disk.
    const std::string prev = path_ + ".old";
    ::unlink(prev.c_str());
    if (::rename(path_.c_str(), prev.c_str()) != 0 && errno != ENOENT) {
        std::string e = failed("cannot move aside", path_);
        ::unlink(tmp.c_str());
        return e;
    }
    if (::rename(tmp.c_str(), path_.c_str()) != 0) {
        std::string e = failed("cannot replace", path_);
        ::rename(prev.c_str(), path_.c_str());
        ::unlink(tmp.c_str());
        return e;
    }
    return "";
}

std::string SettingsStore::dump() const {
    std::string out;
    for (auto& [k, v] : values_) out += k + "=" + format_value(v) + "\n";
    return out;
}

}  // namespace engine
