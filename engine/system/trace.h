// The event trace: one JSON object a line, each with the game time "t" and a "type".
// Kept in memory for tests and, with --trace FILE, written to a file as it happens.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// A field value already encoded as JSON (a number, true/false, or a quoted string).
struct TraceValue {
    std::string json;
    TraceValue(const char* s);
    TraceValue(const std::string& s);
    TraceValue(bool b) : json(b ? "true" : "false") {}
    TraceValue(int i) : json(std::to_string(i)) {}
    TraceValue(unsigned i) : json(std::to_string(i)) {}
    TraceValue(long i) : json(std::to_string(i)) {}
    TraceValue(unsigned long i) : json(std::to_string(i)) {}
    TraceValue(long long i) : json(std::to_string(i)) {}
    TraceValue(float f);
    TraceValue(double f);
};

struct TraceEvent {
    double t = 0;
    std::string type;
    std::vector<std::pair<std::string, std::string>> fields;  // name, JSON value
    // The field's value; strings without their quotes. Empty when absent.
    std::string get(const std::string& name) const;
    bool has(const std::string& name) const;
    std::string json() const;
};

class Trace {
public:
    static Trace& instance();
    void emit(const std::string& type, std::vector<std::pair<std::string, TraceValue>> fields = {});
    // Starts writing to a file (every event so far is written first).
    bool open(const std::string& path);
    void close();
    const std::vector<TraceEvent>& events() const { return events_; }
    std::vector<TraceEvent> of_type(const std::string& type) const;
    void clear() { events_.clear(); }
    // Keeps memory bounded in long runs (the monkey) by dropping the in-memory copy.
    void set_keep_in_memory(bool keep) { keep_ = keep; }
    // Sees every event as it is emitted, kept in memory or not (the autoplay follows the game
    // this way). One observer at a time; nullptr removes it.
    void set_observer(std::function<void(const TraceEvent&)> observer) { observer_ = std::move(observer); }

private:
    std::vector<TraceEvent> events_;
    std::FILE* file_ = nullptr;
    bool keep_ = true;
    std::function<void(const TraceEvent&)> observer_;
};

inline Trace& trace() { return Trace::instance(); }
std::string json_quote(const std::string& s);

}  // namespace engine
