/*
 * Reads script text a line at a time into ScriptCommand records for ScriptPlayer to play later.
 * The first word picks the kind, and small helpers then read exactly the arguments that kind
 * takes. Parsing stops at the first bad line, and commands from the lines before it are already in
 * the output by then.
 */
#include "engine/backend/headless/script.h"

#include <cmath>
#include <sstream>

namespace engine {

std::optional<std::string> parse_script(const std::string& text, const std::string& file,
                                        std::vector<ScriptCommand>& out) {
    std::istringstream lines(text);
    std::string line;
    int n = 0;
    while (std::getline(lines, line)) {
        ++n;
        // The cut is made at the first '#' wherever it stands, so a file name or value cannot
        // contain one.
        if (auto h = line.find('#'); h != std::string::npos) line.erase(h);
        std::istringstream in(line);
        std::string word;
        // Blank and comment lines give no command but have been counted, so line numbers in
        // messages match the text.
        if (!(in >> word)) continue;
        auto fail = [&](const std::string& why) { return file + ":" + std::to_string(n) + ": " + why; };
        ScriptCommand c{};
        c.line = n;
        // Each number must fill its whole word and be finite: "12px", "nan" and a missing word all
        // fail. The values land in order, so a drag reads its two points first and its duration
        // last.
        auto numbers = [&](std::initializer_list<double*> dst) {
            for (double* d : dst) {
                std::string w;
                if (!(in >> w)) return false;
                char* end = nullptr;
                *d = std::strtod(w.c_str(), &end);
                if (end == w.c_str() || *end || !std::isfinite(*d)) return false;
            }
            return true;
        };
        // Succeeds when no word is left, which turns a stray extra argument into an error.
        auto no_more = [&] {
            std::string extra;
            return !(in >> extra);
        };
        if (word == "wait") {
            c.kind = ScriptCommand::wait;
            if (!numbers({&c.seconds}) || c.seconds < 0 || !no_more()) return fail("wait needs one duration in seconds");
            if (c.seconds > kMaxScriptSeconds) return fail("wait is longer than an hour (3600 seconds)");
        } else if (word == "tap" || word == "down" || word == "move" || word == "up") {
            c.kind = word == "tap" ? ScriptCommand::tap : word == "down" ? ScriptCommand::down
                   : word == "move" ? ScriptCommand::move : ScriptCommand::up;
            if (!numbers({&c.a, &c.b}) || !no_more()) return fail(word + " needs X Y");
        } else if (word == "drag") {
            c.kind = ScriptCommand::drag;
            if (!numbers({&c.a, &c.b, &c.c, &c.d, &c.seconds}) || c.seconds < 0 || !no_more())
                return fail("drag needs X1 Y1 X2 Y2 SECONDS");
            if (c.seconds > kMaxScriptSeconds) return fail("drag is longer than an hour (3600 seconds)");
        } else if (word == "back") {
            c.kind = ScriptCommand::back;
            if (!no_more()) return fail("back takes no arguments");
        } else if (word == "screenshot") {
            c.kind = ScriptCommand::screenshot;
            if (!(in >> c.text) || !no_more()) return fail("screenshot needs one file name");
        } else if (word == "host") {
            c.kind = ScriptCommand::host;
            if (!(in >> c.text)) return fail("host needs an event name");
            in >> c.value;
            // The value is optional: with none on the line, c.value stays empty and this check
            // still succeeds.
            if (!no_more()) return fail("host takes an event and at most one value");
        } else {
            return fail("unknown command '" + word + "'");
        }
        out.push_back(c);
    }
    return std::nullopt;
}

}  // namespace engine
