// The development log: stderr and the trace.
#pragma once

#include <cstdarg>
#include <string>

namespace engine {

// printf-style; a line is written to stderr (unless quiet) and to the trace as a "log" event.
void log(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void log_line(const std::string& text);
// printf-style formatting into a string.
std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string vformat(const char* fmt, va_list ap);
// Tests and the monkey silence stderr; the trace still records every line.
void set_log_quiet(bool quiet);

}  // namespace engine
