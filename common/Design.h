// Design units: the factors from the 768 x 1024 portrait design space to window points.
#pragma once

#include <string>

#include "engine/core/math.h"

extern float POSX;
extern float POSY;

// Recomputes POSX and POSY from a window size (portrait or landscape).
void Update_Design_Factors(engine::Size window);
// From the director's current window size.
void Update_Design_Factors();

// Printf-style formatting for store keys and log lines.
std::string Format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
