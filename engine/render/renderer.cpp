/*
 * Draws textured quads and solid rectangles into the framebuffer on top of a stack of targets,
 * each with its own stack of clips. A quad's transform is inverted so that target pixels map back
 * to texels; each row is then clipped to the image, sampled and blended. Samples go through line_
 * unless a row can be read straight from the image or written straight to the target. Since line_,
 * columns_ and scaled_plan_ are shared by the drawing calls, a mask must not draw through the same
 * renderer while it is being asked for coverage.
 */
#include "engine/render/renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/raster.h"
#include "engine/render/texture.h"

namespace engine {
namespace {

// Slack for taking a matrix term as 0 or 1: a step off by less than this drifts under 0.1 texel
// across 1000 pixels.
constexpr float kEps = 1e-4f;
// Pixel coordinates are kept within this distance of the target before becoming ints, so
// huge or infinite bounds clip instead of overflowing the conversion.
constexpr float kFar = float(1 << 24);

// The test v == v fails for a NaN, which becomes 0; infinities become plus or minus kFar.
float near_target(float v) { return v > kFar ? kFar : v < -kFar ? -kFar : v == v ? v : 0.0f; }
int round_px(float v) { return int(std::lround(near_target(v))); }
int ceil_px(float v) { return int(std::ceil(near_target(v))); }
int floor_px(float v) { return int(std::floor(near_target(v))); }

bool finite(const Affine& m) {
    return std::isfinite(m.a) && std::isfinite(m.b) && std::isfinite(m.c) && std::isfinite(m.d) &&
           std::isfinite(m.tx) && std::isfinite(m.ty);
}

PixelRect full(const Framebuffer& fb) { return {0, 0, fb.width(), fb.height()}; }

// Rectangles that don't overlap give reversed edges, which empty() reports as empty. Further
// intersections can't reopen one, as starts only grow and ends only shrink.
PixelRect intersect(PixelRect a, PixelRect b) {
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

// Narrows [lo, hi) to the x where v0 + dv * x lies in [0, limit).
void clip_axis(float v0, float dv, float limit, float& lo, float& hi) {
    // A coordinate that hardly changes along the row keeps or drops the whole span, avoiding a
    // division by almost zero.
    if (std::fabs(dv) < 1e-9f) {
        if (v0 < 0 || v0 >= limit) hi = lo;
        return;
    }
    // With v0 = -2, dv = 0.5 and limit = 10, the crossings are x = 4 and x = 24. A negative dv
    // yields them in reverse, hence the swap.
    float a = (0 - v0) / dv, b = (limit - v0) / dv;
    if (a > b) std::swap(a, b);
    lo = std::max(lo, a);
    hi = std::min(hi, b);
}

// Splits a sample position into a whole texel and an 8-bit weight of its right neighbour.
inline void split(float v, int& whole, unsigned& weight) {
    // The weight must stay in 0..255, so rounding up to 256 carries into the texel: 2.999 gives
    // texel 3, weight 0. Floor keeps negatives right: -0.25 gives texel -1, weight 192.
    float f = std::floor(v);
    whole = int(f);
    int w = int(std::lround((v - f) * 256.0f));
    if (w >= 256) {
        ++whole;
        w = 0;
    }
    weight = unsigned(w);
}

}  // namespace

// The screen is the bottom target and pop_target() refuses to remove it, so targets_.back() is
// valid everywhere.
Renderer::Renderer(Framebuffer& screen, Vec2 scale) { push_target(screen, scale); }

// The first clip is the whole framebuffer, which keeps later clips inside it. The framebuffer is
// held by pointer and must outlive its place on the stack.
void Renderer::push_target(Framebuffer& fb, Vec2 scale) { targets_.push_back({&fb, scale, {full(fb)}}); }

Affine Renderer::to_rows() const {
    const Target& t = targets_.back();
    // With a height of 600 and a scale of 2, world y = 100 lands on row 600 - 200 = 400.
    return {t.scale.x, 0, 0, -t.scale.y, 0, float(t.fb->height())};
}

void Renderer::pop_target() {
    if (targets_.size() > 1) targets_.pop_back();
}

PixelRect Renderer::pixels_of(const Rect& world) const {
    // Per axis rather than through to_rows(): an infinite edge times a zero term is no number.
    const Target& t = targets_.back();
    const float h = float(t.fb->height());
    // Flipping y makes the world's top edge the first row. Edges are rounded one by one, so
    // rectangles sharing an edge value meet without gap or overlap.
    return {round_px(world.min_x() * t.scale.x), round_px(h - world.max_y() * t.scale.y),
            round_px(world.max_x() * t.scale.x), round_px(h - world.min_y() * t.scale.y)};
}

void Renderer::push_clip(const Rect& world) { push_pixel_clip(pixels_of(world)); }

void Renderer::push_pixel_clip(PixelRect r) {
    Target& t = targets_.back();
    t.clips.push_back(intersect(t.clips.back(), r));
}

void Renderer::pop_clip() {
    Target& t = targets_.back();
    if (t.clips.size() > 1) t.clips.pop_back();
}

void Renderer::draw_textured_quad(const Texture& tex, const Affine& world, Size size, Color3B tint, std::uint8_t opacity,
                                  BlendFunc blend, bool flip_x, bool flip_y) {
    Quad q;
    q.image = &tex.image();
    q.world = world;
    q.size = size;
    q.tint = tint;
    q.opacity = opacity;
    q.blend = blend;
    q.flip_x = flip_x;
    q.flip_y = flip_y;
    // The quad borrows the texture's image and row summary for this call; without a summary the
    // pointer stays null and draw() takes no row shortcuts.
    if (!tex.row_kinds().empty()) q.row_kinds = tex.row_kinds().data();
    draw(q);
}

void Renderer::blend_run(std::uint32_t* dst, const std::uint32_t* src, int n, const Quad& q) {
    raster::blend_span(dst, src, n, raster::Modulation::of(q.tint, q.opacity), q.blend);
    pixels_ += std::uint64_t(n);
}

// Counts a quad once its bounds meet the clip, even if no pixel follows; clear rows that are
// skipped add nothing to pixels_.
void Renderer::draw(const Quad& q) {
    if (!q.image || q.image->empty() || q.size.width <= 0 || q.size.height <= 0) return;
    // Nothing to add and nothing to take away.
    const bool keeps_dst_when_clear = q.blend.dst == BlendFactor::one_minus_src_alpha || q.blend.dst == BlendFactor::one;
    // Zero opacity makes the modulated source all zero, alpha included, so one_minus_src_alpha
    // becomes 1. A blend whose destination factor is zero must still run, because it erases.
    if (q.opacity == 0 && keeps_dst_when_clear && q.blend.src != BlendFactor::dst_color) return;
    Framebuffer& fb = target();
    const PixelRect clip_rect = clip();
    if (clip_rect.empty()) return;

    const float tw = float(q.image->width()), th = float(q.image->height());
    const Affine P = to_rows() * q.world;  // node space to row space
    // A transform that is singular or not finite (a scale of infinity) draws nothing.
    const float det = P.determinant();
    // Must come before P.inverse(). The determinant is an area scale, so a uniform scale below
    // about 1e-6 pixels per node unit counts as singular.
    if (!finite(P) || !std::isfinite(det) || !(std::fabs(det) >= 1e-12f)) return;
    const float kx = tw / q.size.width, ky = th / q.size.height;
    // Node space to texels. Node y runs up and image rows down, so the unflipped case is the one
    // that negates y: a 100-row image over a height of 50 has ky = 2, and node y = 50 reaches row
    // 0.
    const Affine L{q.flip_x ? -kx : kx, 0, 0, q.flip_y ? ky : -ky, q.flip_x ? tw : 0, q.flip_y ? 0 : th};
    const Affine Pinv = P.inverse();
    const Affine M = L * Pinv;  // row space to texel space
    if (!finite(M)) return;

    Rect bounds = P.apply(Rect(0, 0, q.size.width, q.size.height));
    // Keeps pixels whose centres lie within the bounds: 10.2 to 12.7 gives ceil(9.7) = 10 and
    // floor(12.2) + 1 = 13, so pixels 10 to 12. For a rotated quad this box is too large, and the
    // loop narrows each row.
    PixelRect area{ceil_px(bounds.min_x() - 0.5f), ceil_px(bounds.min_y() - 0.5f), floor_px(bounds.max_x() - 0.5f) + 1,
                   floor_px(bounds.max_y() - 0.5f) + 1};
    area = intersect(area, clip_rect);
    if (area.empty()) return;
    ++quads_;

    // The clip lies inside the framebuffer, so no row needs more samples than its width.
    if (line_.size() < std::size_t(fb.width())) line_.resize(fb.width());
    // M.b is the texel row change per pixel across and M.c the column change per row down; with
    // both near zero, an output row reads along one texture row. A mirrored image has M.a near -1
    // and so takes the scaled path, not the unit one.
    const bool axis_aligned = std::fabs(M.b) < kEps && std::fabs(M.c) < kEps;
    const bool unit_x = axis_aligned && std::fabs(M.a - 1) < kEps;
    // Rows of clear texels change nothing; rows of opaque ones drawn plainly are copies.
    const bool src_term_zero_when_clear =
        q.blend.src == BlendFactor::one || q.blend.src == BlendFactor::src_alpha || q.blend.src == BlendFactor::zero;
    // Tint and opacity needn't be checked: a clear texel times any factor is still clear.
    const bool skip_clear_rows = q.row_kinds && keeps_dst_when_clear && src_term_zero_when_clear && !q.mask;
    // White at full opacity leaves texels unmodified. A mask rules this out because the copying
    // paths write the whole run without asking it.
    const bool copy_opaque_rows = q.row_kinds && q.blend == BlendFunc::normal() && q.opacity == 255 &&
                                  q.tint == Color3B::white() && !q.mask;
    const int last_row = q.image->height() - 1;

    // Upright quads start every row at the same s: its clipping (two divisions) is kept.
    float s_row_kept = 0, lo_kept = 0, hi_kept = 0;
    bool kept = false;
    for (int j = area.y0; j < area.y1; ++j) {
        const float yc = float(j) + 0.5f;
        const float s_row = M.c * yc + M.tx, t_row = M.d * yc + M.ty;
        if (!kept || s_row != s_row_kept) {
            // The limits start one pixel outside the area, so the area itself decides the final
            // ends.
            lo_kept = float(area.x0) - 1;
            hi_kept = float(area.x1) + 1;
            clip_axis(s_row, M.a, tw, lo_kept, hi_kept);
            s_row_kept = s_row;
            kept = true;
        }
        // Works on copies, since the t limits differ from row to row and must not leak into the
        // kept s limits.
        float lo = lo_kept, hi = hi_kept;
        clip_axis(t_row, M.b, th, lo, hi);
        if (hi <= lo) continue;
        // Pixel i is in when lo <= i + 0.5 < hi: limits 3.5 and 6.5 give i0 = 3 and i1 = 6, pixels
        // 3 to 5.
        int i0 = std::max(area.x0, int(std::ceil(lo - 0.5f)));
        int i1 = std::min(area.x1, int(std::ceil(hi - 0.5f)));
        if (i1 <= i0) continue;
        const int n = i1 - i0;
        const float xc = float(i0) + 0.5f;
        // Taking off half a texel puts whole numbers on texel centres. At one texel per pixel with
        // the quad's left edge at pixel 10, the first centre 10.5 maps to 0.5 and s = 0: texel 0,
        // no mixing.
        const float s = M.a * xc + s_row - 0.5f, t = M.b * xc + t_row - 0.5f;

        const std::uint32_t* src = nullptr;
        if (unit_x) {
            int x0, y0;
            unsigned wx, wy;
            split(s, x0, wx);
            split(t, y0, wy);
            if (skip_clear_rows) {
                // A sample mixes rows y0 and y0 + 1 when wy is not 0, so both must be clear.
                // Clamping matches the fetch at the image edges, where y0 may be -1.
                const std::uint8_t k0 = q.row_kinds[std::clamp(y0, 0, last_row)];
                const std::uint8_t k1 = wy ? q.row_kinds[std::clamp(y0 + 1, 0, last_row)] : k0;
                if (k0 == Texture::clear_row && k1 == Texture::clear_row) continue;
            }
            // The image is read here without clamping, so the whole run must lie inside it.
            if (wx == 0 && wy == 0 && x0 >= 0 && x0 + n <= q.image->width() && y0 >= 0 && y0 <= last_row) {
                src = q.image->row(y0) + x0;  // texel-aligned: blend straight from the image
                if (copy_opaque_rows && q.row_kinds[y0] == Texture::opaque_row) {
                    raster::copy_span(fb.row(j) + i0, src, n);
                    pixels_ += std::uint64_t(n);
                    continue;
                }
            } else if (wx == 0 && copy_opaque_rows && q.row_kinds[std::clamp(y0, 0, last_row)] == Texture::opaque_row &&
                       q.row_kinds[std::clamp(y0 + 1, 0, last_row)] == Texture::opaque_row) {
                // Under a vertical squash: two opaque rows mix to opaque pixels, which drawn
                // plainly replace the target's, so they are fetched straight into it.
                raster::fetch_unit_row(fb.row(j) + i0, n, *q.image, x0, y0, 0, wy);
                pixels_ += std::uint64_t(n);
                continue;
            } else {
                raster::fetch_unit_row(line_.data(), n, *q.image, x0, y0, wx, wy);
                src = line_.data();
            }
        } else if (axis_aligned) {
            int y0;
            unsigned wy;
            split(t, y0, wy);
            // In 16.16 a texel is 65536, so a step of 1.5 is 98304. While s, n and the step repeat
            // from row to row, the plan is reused.
            scaled_plan_.prepare(n, q.image->width(), std::int32_t(std::lround(s * 65536.0f)),
                                 std::int32_t(std::lround(M.a * 65536.0f)));
            raster::fetch_scaled_row(line_.data(), n, *q.image, y0, wy, scaled_plan_, columns_);
            src = line_.data();
        } else {
            raster::fetch_bilinear(line_.data(), n, *q.image, std::int32_t(std::lround(s * 65536.0f)),
                                   std::int32_t(std::lround(t * 65536.0f)), std::int32_t(std::lround(M.a * 65536.0f)),
                                   std::int32_t(std::lround(M.b * 65536.0f)));
            src = line_.data();
        }

        std::uint32_t* dst = fb.row(j) + i0;
        if (!q.mask) {
            blend_run(dst, src, n, q);
            continue;
        }
        // Masked: blend only the runs of pixels whose centres the mask covers.
        int run = -1;
        // One step past the end, where in is false, flushes a run touching the right edge: with n
        // = 5 and pixels 2 to 4 covered, k = 5 blends 3 pixels from 2.
        for (int k = 0; k <= n; ++k) {
            bool in = k < n && q.mask->covers(Pinv.apply(Vec2(float(i0 + k) + 0.5f, yc)));
            if (in && run < 0) run = k;
            if (!in && run >= 0) {
                blend_run(dst + run, src + run, k - run, q);
                run = -1;
            }
        }
    }
}

void Renderer::fill_rect(const Rect& world, Color4B colour, BlendFunc blend) {
    Framebuffer& fb = target();
    const PixelRect r = intersect(pixels_of(world), clip());
    if (r.empty()) return;
    const std::uint32_t px = premultiply(colour);
    const int n = r.x1 - r.x0;
    if (line_.size() < std::size_t(fb.width())) line_.resize(fb.width());
    std::fill(line_.begin(), line_.begin() + n, px);
    // In these cases blending would just yield the source, so rows are filled without reading the
    // target.
    const bool replace = (blend == BlendFunc::normal() && colour.a == 255) || blend == BlendFunc::copy();
    for (int y = r.y0; y < r.y1; ++y) {
        // The empty modulation means factors of 255: premultiply() has already applied the
        // colour's alpha.
        if (replace) std::fill(fb.row(y) + r.x0, fb.row(y) + r.x1, px);
        else raster::blend_span(fb.row(y) + r.x0, line_.data(), n, {}, blend);
    }
    pixels_ += std::uint64_t(n) * std::uint64_t(r.y1 - r.y0);
}

}  // namespace engine
