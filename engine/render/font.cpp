/*
 * Lays out and rasterises fixed-pitch bitmap text. Both measuring and drawing split text at
 * newlines and share one width formula, so the block a caller measures is the block that gets
 * painted. Wrapping counts characters rather than pixels, and fitting tries scales from 4 down to
 * 1, wrapping and measuring at each. No state is kept between calls.
 */
#include "engine/render/font.h"

#include <algorithm>

#include "engine/render/raster.h"

namespace engine::font {
namespace {

// The returned views point into text, so its storage must outlive them.
std::vector<std::string_view> split_lines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    // Running i up to size() itself flushes the last line, so empty text gives one empty line and
    // "a\n" gives two lines.
    for (std::size_t i = 0; i <= text.size(); ++i)
        if (i == text.size() || text[i] == '\n') {
            lines.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    return lines;
}

int line_width(std::string_view line, int scale) {
    // The gap after the last glyph is not counted: two characters at scale 2 take (2 * 6 - 1) * 2
    // = 22 pixels.
    return line.empty() ? 0 : (int(line.size()) * kAdvance - 1) * scale;
}

}  // namespace

TextExtent measure(std::string_view text, int scale) {
    scale = std::max(1, scale);
    auto lines = split_lines(text);
    TextExtent e;
    for (auto l : lines) e.width = std::max(e.width, line_width(l, scale));
    // The last line has no spacing below it: two lines at scale 1 are 2 * 9 - 2 = 16 pixels high.
    e.height = (int(lines.size()) * kLineHeight - (kLineHeight - kGlyphHeight)) * scale;
    return e;
}

void draw_text(Framebuffer& fb, int x, int y, std::string_view text, std::uint32_t colour, int scale) {
    scale = std::max(1, scale);
    const int block = measure(text, scale).width;
    const BlendFunc over = BlendFunc::normal();
    int line_top = y;
    for (auto line : split_lines(text)) {
        int pen = x + (block - line_width(line, scale)) / 2;
        for (char ch : line) {
            for (int r = 0; r < kGlyphHeight; ++r) {
                std::uint8_t bits = glyph_row(ch, r);
                if (!bits) continue;
                for (int c = 0; c < kGlyphWidth; ++c) {
                    if (!(bits & (0x10 >> c))) continue;
                    int px = pen + c * scale, py = line_top + r * scale;
                    int x0 = std::max(px, 0), x1 = std::min(px + scale, fb.width());
                    // Each font dot becomes a scale-by-scale square, clipped to the framebuffer
                    // because at() does no bounds check; text may therefore start off-screen.
                    for (int yy = std::max(py, 0); yy < std::min(py + scale, fb.height()); ++yy)
                        for (int xx = x0; xx < x1; ++xx) fb.at(xx, yy) = raster::blend_pixel(colour, fb.at(xx, yy), over);
                }
            }
            pen += kAdvance * scale;
        }
        line_top += kLineHeight * scale;
    }
}

void draw_text_centred(Framebuffer& fb, int cx, int cy, std::string_view text, std::uint32_t colour, int scale) {
    TextExtent e = measure(text, scale);
    draw_text(fb, cx - e.width / 2, cy - e.height / 2, text, colour, scale);
}

std::vector<std::string> wrap(std::string_view text, int max_chars, bool* hard_break) {
    if (hard_break) *hard_break = false;
    max_chars = std::max(1, max_chars);
    std::vector<std::string> out;
    std::string_view rest = text;
    while (rest.size() > std::size_t(max_chars)) {
        // Break after the last separator that fits, else hard-break.
        std::size_t cut = std::string_view::npos;
        // Searches backwards so the line is as long as possible. The separator stays on the line
        // it ends: "big_red fox" at 5 gives "big_", "red", "fox".
        for (std::size_t i = std::size_t(max_chars); i > 0; --i) {
            char c = rest[i - 1];
            if (c == ' ' || c == '_' || c == '.' || c == '-') {
                cut = i;
                break;
            }
        }
        if (cut == std::string_view::npos) {
            cut = std::size_t(max_chars);
            if (hard_break) *hard_break = true;
        }
        std::string_view piece = rest.substr(0, cut);
        while (!piece.empty() && piece.back() == ' ') piece.remove_suffix(1);
        out.emplace_back(piece);
        rest.remove_prefix(cut);
        while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    }
    // Empty text still yields one line, while a remainder used up by trimming adds none.
    if (!rest.empty() || out.empty()) out.emplace_back(rest);
    return out;
}

std::string fit(std::string_view text, int box_width, int box_height, int& scale) {
    auto join = [](const std::vector<std::string>& lines) {
        std::string s;
        for (std::size_t i = 0; i < lines.size(); ++i) s += (i ? "\n" : "") + lines[i];
        return s;
    };
    // Prefer the largest scale that breaks only between words, then any that fits.
    for (int pass = 0; pass < 2; ++pass)
        for (int s = 4; s >= 1; --s) {
            // Inverts line_width: a 60-pixel box at scale 2 gives (30 + 1) / 6 = 5 characters,
            // which measure 58 pixels.
            int chars = std::max(1, (box_width / s + 1) / kAdvance);
            bool hard = false;
            auto lines = wrap(text, chars, &hard);
            if (pass == 0 && hard) continue;
            TextExtent e = measure(join(lines), s);
            if (e.width <= box_width && e.height <= box_height) {
                scale = s;
                return join(lines);
            }
        }
    // Nothing fitted even at scale 1, so this result may overflow the box.
    scale = 1;
    return join(wrap(text, std::max(1, (box_width + 1) / kAdvance)));
}

}  // namespace engine::font
