/*
 * Turns a window size into scale factors for its orientation, and formats strings.
 */
#include "common/Design.h"

#include <cstdarg>
#include <string>

#include "engine/core/director.h"
#include "engine/system/log.h"

float POSX = 1.0f;
float POSY = 1.0f;

void Update_Design_Factors(engine::Size w) {
    POSX = w.width < w.height ? w.width / 768.0f : w.width / 1024.0f;
    // A square window falls to 1024 on both lines: 1024 x 1024 gives 1 and 1.
    POSY = w.width <= w.height ? w.height / 1024.0f : w.height / 768.0f;
}

void Update_Design_Factors() { Update_Design_Factors(engine::director().win_size()); }

std::string Format(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    std::string out = engine::vformat(fmt, ap);
    va_end(ap);
    return out;
}
