// The engine's built-in bitmap font: 5x7 glyphs for ASCII 32..126 on a 6x9 cell, drawn at
// whole-pixel scales. Used by labels, stand-in textures and generated placeholder art.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/framebuffer.h"

namespace engine::font {

constexpr int kGlyphWidth = 5;
constexpr int kGlyphHeight = 7;
constexpr int kAdvance = 6;
constexpr int kLineHeight = 9;

// Bits of one glyph row, bit 4 the leftmost column; characters outside 32..126 show as '?'.
std::uint8_t glyph_row(char c, int row);

// Pixel size of (possibly multi-line) text at a scale.
struct TextExtent {
    int width = 0, height = 0;
};
TextExtent measure(std::string_view text, int scale);

// Draws text with its top-left corner at (x, y) (row 0 at the top), each line centred within
// the block's width, blending one premultiplied colour over the target.
void draw_text(Framebuffer& fb, int x, int y, std::string_view text, std::uint32_t colour, int scale);
// Centres the block on (cx, cy) in framebuffer pixels.
void draw_text_centred(Framebuffer& fb, int cx, int cy, std::string_view text, std::uint32_t colour, int scale);

// Breaks text into lines of at most max_chars, at spaces, underscores or dots where possible;
// hard_break tells whether a word had to be cut.
std::vector<std::string> wrap(std::string_view text, int max_chars, bool* hard_break = nullptr);
// The largest scale (>= 1) and wrapping at which text fits a box, with its lines joined by '\n'.
std::string fit(std::string_view text, int box_width, int box_height, int& scale);

}  // namespace engine::font
