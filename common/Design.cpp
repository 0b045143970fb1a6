#include "common/Design.h"

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/director.h"

float POSX = 1.0f;
float POSY = 1.0f;

void Update_Design_Factors(engine::Size w) {
    POSX = w.width < w.height ? w.width / 768.0f : w.width / 1024.0f;
    POSY = w.width <= w.height ? w.height / 1024.0f : w.height / 768.0f;
}

void Update_Design_Factors() { Update_Design_Factors(engine::director().win_size()); }

std::string Format(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    va_list copy;
    va_copy(copy, ap);
    const int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    std::string out;
    if (n > 0) {
        std::vector<char> buf(static_cast<std::size_t>(n) + 1);
        std::vsnprintf(buf.data(), buf.size(), fmt, ap);
        out.assign(buf.data(), static_cast<std::size_t>(n));
    }
    va_end(ap);
    return out;
}
