/*
 * Formats printf-style messages and sends them to the trace and, depending on two flags, to
 * stderr. The flags are atomic, so any thread may switch them while others log.
 */
#include "engine/system/log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/system/trace.h"

namespace engine {

namespace {
std::atomic<bool> g_quiet{false};
std::atomic<bool> g_verbose{false};
}  // namespace

void set_log_quiet(bool quiet) { g_quiet = quiet; }
void set_log_verbose(bool verbose) { g_verbose = verbose; }
bool log_verbose() { return g_verbose; }

bool log_verbose_from_environment() {
    const char* v = std::getenv("SAGA_LOG");
    // Unset, empty and "0" all mean off; any other text, even "no", means on.
    return v && *v && std::strcmp(v, "0") != 0;
}

void log_line(const std::string& text) {
    // Quiet wins over verbose.
    if (g_verbose && !g_quiet) std::fprintf(stderr, "%s\n", text.c_str());
    trace().emit("log", {{"text", text}});
}

void report_line(const std::string& text) {
    if (!g_quiet) std::fprintf(stderr, "%s\n", text.c_str());
    trace().emit("log", {{"text", text}});
}

std::string vformat(const char* fmt, va_list ap) {
    // The measuring pass uses up its argument list, so it gets a copy and ap stays fresh for the
    // second pass.
    va_list copy;
    va_copy(copy, ap);
    const int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    std::string s;
    // A formatting error or an empty result gives an empty string. For "%d" with 42, n is 2, the
    // buffer 3 with its terminator, and the string 2.
    if (n > 0) {
        std::vector<char> buf(static_cast<std::size_t>(n) + 1);
        std::vsnprintf(buf.data(), buf.size(), fmt, ap);
        s.assign(buf.data(), static_cast<std::size_t>(n));
    }
    return s;
}

std::string format(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    std::string s = vformat(fmt, ap);
    va_end(ap);
    return s;
}

void log(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    std::string s = vformat(fmt, ap);
    va_end(ap);
    log_line(s);
}

void report(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    std::string s = vformat(fmt, ap);
    va_end(ap);
    report_line(s);
}

}  // namespace engine
