/*
 * Expands tokens by recursive scanning: plain text is copied, and the inside of a token is scanned
 * first, so nested tokens have become text by the time the outer one is evaluated. Evaluation
 * either looks up a parameter and runs it through its filters from left to right, or reads another
 * drawing and expands that one level deeper. Each included part works on its own copy of the
 * parameters, so its arguments reach the parts below it but do not leak back to the includer.
 * Malformed input ends the expansion with a TemplateError naming the text being expanded.
 */
#include "tools/assetgen/svg_template.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

#include "engine/render/manifest.h"

namespace assetgen {
namespace {

constexpr int kMaxDepth = 12;  // parts including parts; deeper means a part includes itself

// Blank input needs its own answer, since substr would throw when started at npos.
std::string trim(const std::string& s) {
    auto b = s.find_first_not_of(" \t\r\n"), e = s.find_last_not_of(" \t\r\n");
    return b == std::string::npos ? "" : s.substr(b, e - b + 1);
}

// Empty fields are kept and there is at least one result even for empty input, so evaluate can
// read parts[0] and pick never divides by zero.
std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : s) {
        if (c == sep) {
            out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    out.push_back(cur);
    return out;
}

// Six significant digits without trailing zeros: 3.0 prints as "3" and 0.1 + 0.2 as "0.3".
std::string format_number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6g", v);
    return buf;
}

// art_dir is a reference, so the caller's string must outlive the expander. depth counts the
// includes above this text, 0 for the outermost.
struct Expander {
    const std::string& art_dir;
    int depth;

    // The whole string must be a number: "12px" stops after two characters and is refused. Text
    // that stod rejects and values out of its range land in the same error.
    double number(const std::string& v, const std::string& where, const std::string& what) const {
        try {
            std::size_t used = 0;
            double d = std::stod(v, &used);
            if (used == v.size()) return d;
        } catch (...) {
        }
        throw TemplateError(where + ": " + what + " needs a number, got '" + v + "'");
    }

    std::string filter(const std::string& value, const std::string& token, const std::string& where) const {
        auto colon = token.find(':');
        const std::string f = trim(token.substr(0, colon));
        // Only the filter's name is trimmed. A space before a number is skipped by stod, but one
        // after it, as in "mod:3 |add:1", makes number() throw.
        const std::string arg = colon == std::string::npos ? "" : token.substr(colon + 1);
        if (f == "pick") {
            auto items = split(arg, ',');
            long n = long(items.size()), k = std::lround(number(value, where, "pick"));
            // % keeps the sign of k, so n is added and the remainder taken again: index -1 in a
            // list of 3 gives 2, the last item.
            return trim(items[std::size_t(((k % n) + n) % n)]);
        }
        if (f == "mod") {
            long m = std::lround(number(arg, where, "mod")), k = std::lround(number(value, where, "mod"));
            if (m <= 0) throw TemplateError(where + ": mod needs a positive number");
            return std::to_string(((k % m) + m) % m);
        }
        if (f == "add") return format_number(number(value, where, "add") + number(arg, where, "add"));
        if (f == "mul") return format_number(number(value, where, "mul") * number(arg, where, "mul"));
        if (f == "shade") {
            // shade_colour returns text it can't read unchanged; checking here turns a bad colour
            // into an error instead.
            if (!engine::parse_hex_colour(value)) throw TemplateError(where + ": shade needs a #rrggbb colour, got '" + value + "'");
            return shade_colour(value, number(arg, where, "shade"));
        }
        if (f == "words") {
            std::string s = value;
            std::replace(s.begin(), s.end(), '_', ' ');
            return s;
        }
        if (f == "upper") {
            std::string s = value;
            for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
            return s;
        }
        throw TemplateError(where + ": unknown filter '" + f + "'");
    }

    std::string evaluate(const std::string& raw, const Params& params, const std::string& where) const {
        const std::string token = trim(raw);
        // A part token is handed over whole, before any splitting at '|', so filters do not apply
        // to an included part.
        if (!token.empty() && token[0] == '>') return include(trim(token.substr(1)), params, where);
        auto parts = split(token, '|');
        const std::string head = trim(parts[0]);
        // '=' is searched for in the head only, so one inside a filter argument is not mistaken
        // for the start of a default.
        auto eq = head.find('=');
        const std::string name = trim(head.substr(0, eq));
        if (name.empty()) throw TemplateError(where + ": empty parameter name in {{" + raw + "}}");
        std::string value;
        // A parameter that is present but empty still wins over the default. Filters run on
        // whichever value is chosen, defaults included.
        if (auto it = params.find(name); it != params.end()) value = it->second;
        else if (eq != std::string::npos) value = head.substr(eq + 1);
        else throw TemplateError(where + ": no value for parameter '" + name + "'");
        for (std::size_t k = 1; k < parts.size(); ++k) value = filter(value, parts[k], where);
        return value;
    }

    // Words are separated by white space: the first is the path, the rest are arguments, so an
    // argument's value can't contain a space.
    std::string include(const std::string& token, const Params& params, const std::string& where) const {
        std::istringstream in(token);
        std::string path;
        in >> path;
        Params inner = params;
        for (std::string kv; in >> kv;) {
            auto eq = kv.find('=');
            if (eq == std::string::npos || eq == 0) throw TemplateError(where + ": part argument '" + kv + "' is not key=value");
            inner[kv.substr(0, eq)] = kv.substr(eq + 1);
        }
        // The outermost text has depth 0, so parts may nest twelve deep; the thirteenth throws,
        // which ends a cycle of includes.
        if (depth >= kMaxDepth) throw TemplateError(where + ": parts nest too deep (does '" + path + "' include itself?)");
        if (path.empty() || path.find("..") != std::string::npos) throw TemplateError(where + ": bad part path '" + path + "'");
        std::string text = read_art(art_dir, path, where);
        // A part may be a whole document (so it opens in an editor); only its inside is used.
        if (auto open = text.find("<svg"); open != std::string::npos) {
            // The first '>' is taken as the end of the opening tag, so its attributes must not
            // contain one. The last closing tag is used as the end, which keeps nested <svg>
            // elements whole.
            auto body = text.find('>', open);
            auto close = text.rfind("</svg>");
            if (body == std::string::npos || close == std::string::npos || close < body)
                throw TemplateError(path + ".svg: unclosed <svg> element");
            text = text.substr(body + 1, close - body - 1);
        }
        Expander deeper{art_dir, depth + 1};
        // From here on errors name the part's own file, not the drawing that included it.
        return deeper.expand(text, inner, path + ".svg");
    }

    // Static, so that expand_drawing can load the outermost drawing before any Expander exists.
    static std::string read_art(const std::string& dir, const std::string& path, const std::string& where) {
        std::ifstream f(dir + "/" + path + ".svg", std::ios::binary);
        if (!f) throw TemplateError(where + ": no drawing '" + path + "' (" + dir + "/" + path + ".svg)");
        return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    }

    std::string expand(const std::string& s, const Params& params, const std::string& where) const {
        std::size_t i = 0;
        return scan(s, i, false, params, where);
    }

    // i is shared with the nested call, which leaves it just past the closing braces. For
    // "a{{b}}c" the inner call starts at 3, returns "b" with i at 6, and copying goes on with "c".
    // An evaluated value is appended to the output without being scanned again at this level.
    std::string scan(const std::string& s, std::size_t& i, bool in_token, const Params& params,
                     const std::string& where) const {
        std::string out;
        while (i < s.size()) {
            if (s.compare(i, 2, "{{") == 0) {
                i += 2;
                std::string inner = scan(s, i, true, params, where);
                out += evaluate(inner, params, where);
                continue;
            }
            // Closing braces count only inside a token; elsewhere they are ordinary text.
            if (in_token && s.compare(i, 2, "}}") == 0) {
                i += 2;
                return out;
            }
            out += s[i++];
        }
        if (in_token) throw TemplateError(where + ": '{{' without its '}}'");
        return out;
    }
};

}  // namespace

// Rounds to the nearest value: "#808080" with f = 0.5 gives 128 + 63.5 = 191.5, so "#c0c0c0". Text
// that is not a colour comes back unchanged.
std::string shade_colour(const std::string& hex, double f) {
    auto c = engine::parse_hex_colour(hex);
    if (!c) return hex;
    auto ch = [f](std::uint8_t v) {
        double r = f >= 0 ? v + (255 - v) * f : v * (1 + f);
        return int(std::lround(std::clamp(r, 0.0, 255.0)));
    };
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", ch(c->r), ch(c->g), ch(c->b));
    return buf;
}

std::string expand_template(const std::string& text, const Params& params, const std::string& art_dir,
                            const std::string& where) {
    Expander e{art_dir, 0};
    return e.expand(text, params, where);
}

std::string expand_drawing(const std::string& art_dir, const std::string& drawing, const Params& params) {
    if (drawing.empty() || drawing.find("..") != std::string::npos) throw TemplateError("bad drawing name '" + drawing + "'");
    // The outermost name comes from a manifest row, so a missing file is reported against the
    // manifest; later errors name the drawing itself.
    std::string text = Expander::read_art(art_dir, drawing, "manifest");
    return expand_template(text, params, art_dir, drawing + ".svg");
}

}  // namespace assetgen
