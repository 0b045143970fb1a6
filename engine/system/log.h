// The development log: stderr and the trace.
#pragma once

#include <cstdarg>
#include <string>

namespace engine {

// The development log (touch points, positioning lines): always in the trace as a "log"
// event, on stderr only at the verbose level (--verbose, or SAGA_LOG set and not "0").
void log(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void log_line(const std::string& text);
// What a player or an integrator needs to hear (a file that cannot be written, a missing
// image): stderr unless quiet, and the trace.
void report(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void report_line(const std::string& text);
void set_log_verbose(bool verbose);
bool log_verbose();
// Whether the environment asks for the verbose level (SAGA_LOG).
bool log_verbose_from_environment();
// printf-style formatting into a string.
std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string vformat(const char* fmt, va_list ap);
// Tests and the monkey silence stderr for both; the trace still records every line.
void set_log_quiet(bool quiet);

}  // namespace engine
