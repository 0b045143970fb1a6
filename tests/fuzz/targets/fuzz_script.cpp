// The script reader on arbitrary text: it either returns commands whose numbers are usable
// (finite, durations within the limit) or an error naming a line of the file.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/backend/headless/script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<engine::ScriptCommand> commands;
    if (auto err = engine::parse_script(text, "fuzz.script", commands)) {
        if (err->rfind("fuzz.script:", 0) != 0) std::abort();
        return 0;
    }
    for (const engine::ScriptCommand& c : commands) {
        for (double v : {c.a, c.b, c.c, c.d, c.seconds})
            if (!std::isfinite(v)) std::abort();
        if (c.seconds < 0 || c.seconds > engine::kMaxScriptSeconds) std::abort();
    }
    return 0;
}
