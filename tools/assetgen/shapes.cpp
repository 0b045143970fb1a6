// Stand-in art for rows that have no drawing yet: shapes as coverage functions over the
// unit square (x right, y down), sampled 2x2 per pixel for smooth edges, outlined and lit
// from the top.
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <vector>

#include "engine/render/font.h"
#include "tools/assetgen/assetgen.h"

namespace assetgen {
namespace {

using engine::Framebuffer;
using Cover = std::function<bool(float x, float y, float aspect)>;

// Distance from (px, py) to the segment a-b. t is the point's projection along the segment,
// clamped to 0..1 so that beyond an end the distance is to that end, which gives strokes round
// caps. The 1e-9 avoids dividing by zero when a and b coincide.
float seg_dist(float px, float py, float ax, float ay, float bx, float by) {
    float vx = bx - ax, vy = by - ay, wx = px - ax, wy = py - ay;
    float t = std::clamp((wx * vx + wy * vy) / (vx * vx + vy * vy + 1e-9f), 0.0f, 1.0f);
    float dx = wx - t * vx, dy = wy - t * vy;
    return std::sqrt(dx * dx + dy * dy);
}

// Works in units of the shorter side so corners stay circular on oblong images: aspect 2 gives a 2
// by 1 box, aspect 0.5 a 1 by 2 box.
bool rounded(float x, float y, float aspect, float r) {
    // r is a fraction of the shorter side; aspect = width / height.
    float sx = aspect >= 1 ? aspect : 1, sy = aspect >= 1 ? 1 : 1 / aspect;
    float px = x * sx, py = y * sy, rr = r;
    // The nearest point of the box shrunk by r; within r of it is inside. r must not exceed 0.5,
    // or clamp's bounds would cross; at exactly 0.5 the short ends become half circles.
    float cx = std::clamp(px, rr, sx - rr), cy = std::clamp(py, rr, sy - rr);
    return (px - cx) * (px - cx) + (py - cy) * (py - cy) <= rr * rr;
}

bool ellipse(float x, float y, float cx, float cy, float rx, float ry) {
    float dx = (x - cx) / rx, dy = (y - cy) / ry;
    return dx * dx + dy * dy <= 1;
}

// Even-odd test: each edge crossed by a ray running right from the point flips the answer.
bool in_polygon(float x, float y, const std::vector<std::pair<float, float>>& pts) {
    bool in = false;
    for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
        auto [xi, yi] = pts[i];
        auto [xj, yj] = pts[j];
        // The first condition also skips horizontal edges, so yj - yi is never zero in the
        // division.
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
    }
    return in;
}

const std::vector<std::pair<float, float>>& star_points() {
    static const auto pts = [] {
        std::vector<std::pair<float, float>> p;
        for (int i = 0; i < 10; ++i) {
            // Starts at -90 degrees, which is straight up because y runs down; even points are
            // tips, odd ones the notches between.
            float a = -engine::kPi / 2 + i * engine::kPi / 5;
            float r = (i % 2 == 0) ? 0.5f : 0.2f;
            // The centre lies at 0.54 because a five-pointed star reaches less far down than up:
            // its tips span y from 0.04 to about 0.94.
            p.emplace_back(0.5f + r * std::cos(a), 0.54f + r * std::sin(a));
        }
        return p;
    }();
    return pts;
}

// Built once on first use and only read after that, so several threads can look shapes up
// together. Just the rounded-corner entries use the aspect passed in; the others stretch with the
// image, so a circle on an oblong row becomes an ellipse.
const std::map<std::string, Cover>& shapes() {
    static const std::map<std::string, Cover> table = {
        {"rect", [](float, float, float) { return true; }},
        {"round", [](float x, float y, float a) { return rounded(x, y, a, 0.18f); }},
        {"button", [](float x, float y, float a) { return rounded(x, y, a, 0.3f); }},
        {"panel", [](float x, float y, float a) { return rounded(x, y, a, 0.08f); }},
        {"bar", [](float x, float y, float a) { return rounded(x, y, a, 0.5f); }},
        {"circle", [](float x, float y, float) { return ellipse(x, y, 0.5f, 0.5f, 0.5f, 0.5f); }},
        {"dot", [](float x, float y, float) { return ellipse(x, y, 0.5f, 0.5f, 0.3f, 0.3f); }},
        {"ring", [](float x, float y, float) {
             return ellipse(x, y, 0.5f, 0.5f, 0.5f, 0.5f) && !ellipse(x, y, 0.5f, 0.5f, 0.32f, 0.32f);
         }},
        {"heart", [](float x, float y, float) {
             // Moves the point into the heart curve's own coordinates, with v flipped to point up.
             // The lower tip, at v = -1, lands at y of about 0.8.
             float u = (x - 0.5f) * 2.6f, v = (0.42f - y) * 2.6f;
             float q = u * u + v * v - 1;
             return q * q * q - u * u * v * v * v <= 0;
         }},
        {"star", [](float x, float y, float) { return in_polygon(x, y, star_points()); }},
        {"drop", [](float x, float y, float) {
             // The triangle's base at y = 0.6 is slightly narrower than the ellipse there (half
             // widths 0.34 and about 0.346), so the sides join without a step.
             return ellipse(x, y, 0.5f, 0.65f, 0.35f, 0.33f) ||
                    in_polygon(x, y, {{0.5f, 0.0f}, {0.84f, 0.6f}, {0.16f, 0.6f}});
         }},
        {"arrow", [](float x, float y, float) {
             return in_polygon(x, y, {{0, 0.3f}, {0.55f, 0.3f}, {0.55f, 0.05f}, {1, 0.5f}, {0.55f, 0.95f},
                                      {0.55f, 0.7f}, {0, 0.7f}});
         }},
        {"hand", [](float x, float y, float) {
             // A pointing hand: index finger up, palm below, thumb to the left.
             bool palm = x >= 0.22f && x <= 0.9f && y >= 0.45f && y <= 0.97f &&
                         rounded((x - 0.22f) / 0.68f, (y - 0.45f) / 0.52f, 0.68f / 0.52f, 0.25f);
             // The stroke's radius equals its upper end's y, so the fingertip just touches the top
             // edge; the lower end is buried in the palm.
             bool index = seg_dist(x, y, 0.38f, 0.1f, 0.38f, 0.55f) <= 0.1f;
             bool thumb = seg_dist(x, y, 0.26f, 0.68f, 0.08f, 0.5f) <= 0.08f;
             bool knuckles = seg_dist(x, y, 0.55f, 0.45f, 0.8f, 0.45f) <= 0.09f;
             return palm || index || thumb || knuckles;
         }},
        {"frame", [](float x, float y, float) { return x < 0.08f || x > 0.92f || y < 0.08f || y > 0.92f; }},
    };
    return table;
}

std::uint32_t shade(engine::Color4B c, float light, std::uint8_t alpha) {
    auto ch = [light](std::uint8_t v) {
        float f = light >= 0 ? v + (255 - v) * light : v * (1 + light);
        return std::uint8_t(std::clamp(f, 0.0f, 255.0f));
    };
    // Scales the row's own alpha by the coverage; adding 127 rounds to nearest, and 255 with 255
    // stays 255.
    std::uint8_t a = std::uint8_t((unsigned(c.a) * alpha + 127) / 255);
    return engine::premultiply(ch(c.r), ch(c.g), ch(c.b), a);
}

std::string base_name(const std::string& n) {
    auto slash = n.find_last_of('/');
    std::string b = slash == std::string::npos ? n : n.substr(slash + 1);
    auto dot = b.find_last_of('.');
    return dot == std::string::npos ? b : b.substr(0, dot);
}

// The number that ends the name before its extension: "Item_3.png" gives 3. No digits, or six and
// more, give 0, which keeps stoi within range.
int series_index(const std::string& name) {
    const std::string stem = name.substr(0, name.find_last_of('.'));
    std::size_t d = stem.size();
    while (d > 0 && stem[d - 1] >= '0' && stem[d - 1] <= '9') --d;
    return d < stem.size() && stem.size() - d < 6 ? std::stoi(stem.substr(d)) : 0;
}

}  // namespace

bool known_shape(const std::string& shape) { return shapes().count(shape) != 0; }

Framebuffer paint_image(const engine::ManifestEntry& e, int scale) {
    const int w = std::max(1, e.width * scale), h = std::max(1, e.height * scale);
    auto it = shapes().find(e.shape);
    // An unknown shape falls back to a rectangle, matching the warning main prints.
    const Cover& cover = it != shapes().end() ? it->second : shapes().at("rect");
    const float aspect = float(w) / float(h);

    // Coverage in quarters: 0..4 samples inside per pixel.
    std::vector<std::uint8_t> cov(std::size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int n = 0;
            // The low bit of s picks the column and the high bit the row, at 0.25 and 0.75 of the
            // pixel.
            for (int s = 0; s < 4; ++s)
                n += cover((x + 0.25f + 0.5f * (s & 1)) / w, (y + 0.25f + 0.5f * (s >> 1)) / h, aspect);
            cov[std::size_t(y) * w + x] = std::uint8_t(n);
        }
    // Inside means at least half covered. Beyond the canvas counts as outside, so a shape that
    // fills the image still gets an outline along its border.
    auto inside = [&](int x, int y) { return x >= 0 && y >= 0 && x < w && y < h && cov[std::size_t(y) * w + x] >= 2; };

    // Members of a series ("Item_3", "Item_4") are told apart without their names: each
    // index has its own width of diagonal stripes.
    const int index = series_index(e.name);
    // Index 1 gives stripes 4 wide, 10 gives 13 and 11 gives 3; 0 means no stripes.
    const int period = index > 0 ? 3 + index % 11 : 0;

    Framebuffer fb(w, h);
    // The outline is a 24th of the shorter side, at least one pixel: a 100 by 200 image gets 4.
    const int edge = std::max(1, std::min(w, h) / 24);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int c = cov[std::size_t(y) * w + x];
            if (!c) continue;
            bool outline = !inside(x - edge, y) || !inside(x + edge, y) || !inside(x, y - edge) || !inside(x, y + edge);
            // Inside the outline, light falls from 0.25 at the top to nearly -0.25 at the bottom.
            float light = outline ? -0.45f : 0.25f - 0.5f * float(y) / float(h);
            // Adding index / 11 swaps dark and light stripes between indices that share a width,
            // such as 1 and 12.
            if (!outline && period && ((x + y) / period + index / 11) % 2 == 1) light -= 0.18f;
            // Partly covered pixels become partly transparent: 2 of 4 samples give alpha 127.
            fb.at(x, y) = shade(e.colour, light, std::uint8_t(c * 255 / 4));
        }

    return fb;
}

void draw_label(Framebuffer& fb, const engine::ManifestEntry& e) {
    const int w = fb.width(), h = fb.height();
    // Images this small are left without a label.
    if (w < 12 || h < 8) return;
    int scale = 1;
    std::string text = engine::font::fit(base_name(e.name), std::max(1, w * 4 / 5), std::max(1, h * 4 / 5), scale);
    // Dark ink with a light rim reads on any drawing.
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (dx || dy) engine::font::draw_text_centred(fb, w / 2 + dx, h / 2 + dy, text, engine::pack_rgba(255, 255, 255, 255), scale);
    // Drawn last, so the ink covers the middle of the eight shifted white copies and leaves only
    // their rim.
    engine::font::draw_text_centred(fb, w / 2, h / 2, text, engine::pack_rgba(0, 0, 0, 255), scale);
}

}  // namespace assetgen
