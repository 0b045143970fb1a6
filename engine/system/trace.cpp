/*
 * Encodes trace events as one-line JSON and passes each to up to three receivers: an open file, an
 * observer and a list in memory. Field values become JSON text as their TraceValue is built, so
 * json() only joins ready pieces, while get() has to undo the quoting. open() first writes the
 * list into the new file, and later emit() calls add their lines after it.
 */
#include "engine/system/trace.h"

#include <cmath>
#include <cstdio>

#include "engine/core/director.h"

namespace engine {

std::string json_quote(const std::string& s) {
    std::string out = "\"";
    for (unsigned char c : s) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    return out + "\"";
}

namespace {
std::string number(double f) {
    // JSON has no form for NaN or infinity; 0 keeps the line parseable.
    if (!std::isfinite(f)) return "0";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6g", f);
    return buf;
}
}  // namespace

TraceValue::TraceValue(const char* s) : json(json_quote(s ? s : "")) {}
TraceValue::TraceValue(const std::string& s) : json(json_quote(s)) {}
TraceValue::TraceValue(float f) : json(number(f)) {}
TraceValue::TraceValue(double f) : json(number(f)) {}

std::string TraceEvent::get(const std::string& name) const {
    for (auto& [k, v] : fields) {
        if (k != name) continue;
        if (v.size() >= 2 && v.front() == '"') {
            // Undo the quoting of plain strings (escapes other than \" and \\ stay as written).
            std::string out;
            for (std::size_t i = 1; i + 1 < v.size(); ++i) {
                // The i + 2 bound keeps the closing quote from being taken as an escaped
                // character.
                if (v[i] == '\\' && i + 2 < v.size() && (v[i + 1] == '"' || v[i + 1] == '\\')) ++i;
                out += v[i];
            }
            return out;
        }
        return v;
    }
    return "";
}

bool TraceEvent::has(const std::string& name) const {
    for (auto& f : fields)
        if (f.first == name) return true;
    return false;
}

std::string TraceEvent::json() const {
    // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on literal + string.
    std::string out = "{\"t\":";
    out += number(std::round(t * 1e4) / 1e4);
    out += ",\"type\":";
    out += json_quote(type);
    for (auto& [k, v] : fields) {
        out += ',';
        out += json_quote(k);
        out += ':';
        out += v;
    }
    out += '}';
    return out;
}

Trace& Trace::instance() {
    static Trace t;
    return t;
}

void Trace::emit(const std::string& type, std::vector<std::pair<std::string, TraceValue>> fields) {
    if (!keep_ && !file_ && !observer_) return;
    TraceEvent e;
    e.t = director().time();
    e.type = type;
    e.fields.reserve(fields.size());
    for (auto& [k, v] : fields) e.fields.emplace_back(k, std::move(v.json));
    if (file_) {
        std::string line = e.json();
        line += '\n';
        std::fwrite(line.data(), 1, line.size(), file_);
        // Flushed per event, so lines already emitted don't sit in the stdio buffer if the program
        // dies.
        std::fflush(file_);
    }
    if (observer_) observer_(e);
    // Moved from last, because the file line and the observer both read e.
    if (keep_) events_.push_back(std::move(e));
}

bool Trace::open(const std::string& path) {
    close();
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) return false;
    // Replays only what events_ still holds: events removed by clear() or emitted with keep_ off
    // are not in it.
    for (auto& e : events_) {
        std::string line = e.json() + "\n";
        std::fwrite(line.data(), 1, line.size(), file_);
    }
    std::fflush(file_);
    return true;
}

void Trace::close() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
}

std::vector<TraceEvent> Trace::of_type(const std::string& type) const {
    std::vector<TraceEvent> out;
    for (auto& e : events_)
        if (e.type == type) out.push_back(e);
    return out;
}

}  // namespace engine
