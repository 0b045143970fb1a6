// Scripts of input and checkpoints: one command a line, '#' starts a comment.
//   wait S | tap X Y | down X Y | move X Y | up X Y | drag X1 Y1 X2 Y2 S | back
//   screenshot FILE | host EVENT [VALUE]
// X Y are design units of the running screen.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine {

struct ScriptCommand {
    enum Kind { wait, tap, down, move, up, drag, back, screenshot, host } kind;
    double a = 0, b = 0, c = 0, d = 0, seconds = 0;
    std::string text, value;
    int line = 0;
};

// The longest wait or drag a script may ask for: an hour of game time (a longer one is a
// mistake that would keep a headless run going for days).
constexpr double kMaxScriptSeconds = 3600;

// Parses a script; on a malformed line returns "FILE:LINE: what is wrong".
std::optional<std::string> parse_script(const std::string& text, const std::string& file_name,
                                        std::vector<ScriptCommand>& out);

}  // namespace engine
