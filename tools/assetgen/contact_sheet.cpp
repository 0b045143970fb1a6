// The contact sheet: every generated image scaled into a cell over a checkerboard (so that
// transparency shows), its name and size under it.
#include <cairo.h>

#include <algorithm>
#include <cstdio>

#include "tools/assetgen/assetgen.h"

namespace assetgen {
namespace {

// Lays images out eight to a row on one opaque sheet and saves it as a PNG. Each image's index
// alone decides its cell, where a checkerboard goes down first, then the picture, copied into a
// temporary cairo surface and scaled, then two centred lines of text. The caller learns only
// whether the final write succeeded.
constexpr int kColumns = 8;
constexpr int kCellW = 200, kCellH = 200, kThumb = 160, kLabelH = 34;

// The caller owns the returned surface and must destroy it. ARGB32 means premultiplied colour to
// cairo, and the channels are only repacked here, so the framebuffer must already hold them that
// way.
cairo_surface_t* to_cairo(const engine::Framebuffer& fb) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, fb.width(), fb.height());
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < fb.height(); ++y) {
        auto* dst = reinterpret_cast<std::uint32_t*>(data + std::size_t(y) * stride);
        const std::uint32_t* src = fb.row(y);
        for (int x = 0; x < fb.width(); ++x) {
            std::uint32_t p = src[x];
            dst[x] = (engine::pixel_a(p) << 24) | (engine::pixel_r(p) << 16) | (engine::pixel_g(p) << 8) | engine::pixel_b(p);
        }
    }
    // Cairo has to be told about pixels written directly into its memory.
    cairo_surface_mark_dirty(s);
    return s;
}

}  // namespace

bool write_contact_sheet(const std::vector<std::pair<std::string, engine::Framebuffer>>& images, const std::string& path) {
    // Rounds up: 17 images give (17 + 7) / 8 = 3 rows. An empty list gives 0, which the sheet
    // height raises to 1.
    const int rows = int((images.size() + kColumns - 1) / kColumns);
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kColumns * kCellW, std::max(1, rows) * (kCellH + kLabelH));
    cairo_t* cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 0.97, 0.96, 0.94);
    cairo_paint(cr);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    for (std::size_t k = 0; k < images.size(); ++k) {
        const auto& [name, fb] = images[k];
        const double x0 = double(k % kColumns) * kCellW, y0 = double(k / kColumns) * (kCellH + kLabelH);
        const double tx = x0 + (kCellW - kThumb) / 2.0, ty = y0 + (kCellH - kThumb) / 2.0;
        for (int cy = 0; cy < kThumb / 10; ++cy)
            for (int cx = 0; cx < kThumb / 10; ++cx) {
                const double g = ((cx + cy) & 1) ? 0.82 : 0.92;
                cairo_set_source_rgb(cr, g, g, g);
                cairo_rectangle(cr, tx + cx * 10, ty + cy * 10, 10, 10);
                cairo_fill(cr);
            }
        if (!fb.empty()) {
            // Fits the image inside the thumb but enlarges it at most four times: 320 x 160 gets
            // 0.5 and covers 160 x 80, while 20 x 20 could take 8 but gets 4.
            const double s = std::min(4.0, std::min(double(kThumb) / fb.width(), double(kThumb) / fb.height()));
            const double w = fb.width() * s, h = fb.height() * s;
            cairo_surface_t* img = to_cairo(fb);
            cairo_save(cr);
            cairo_translate(cr, tx + (kThumb - w) / 2, ty + (kThumb - h) / 2);
            cairo_scale(cr, s, s);
            // Must follow the translate and scale, because cairo ties a source to the transform in
            // force when it is set.
            cairo_set_source_surface(cr, img, 0, 0);
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
            cairo_paint(cr);
            cairo_restore(cr);
            cairo_surface_destroy(img);
        }
        char size[32];
        std::snprintf(size, sizeof size, "%d x %d", fb.width(), fb.height());
        const std::string label = name.substr(name.find_last_of('/') + 1);
        cairo_set_source_rgb(cr, 0.1, 0.1, 0.12);
        double font = 12;
        cairo_text_extents_t ext;
        // Shrinks from 12 in half steps until the name fits 192 pixels. At 7 it is accepted even
        // if too wide, and ext then holds the width used for centring.
        for (;; font -= 0.5) {
            cairo_set_font_size(cr, font);
            cairo_text_extents(cr, label.c_str(), &ext);
            if (ext.x_advance <= kCellW - 8 || font <= 7) break;
        }
        cairo_move_to(cr, x0 + (kCellW - ext.x_advance) / 2, y0 + kCellH + 8);
        cairo_show_text(cr, label.c_str());
        cairo_set_font_size(cr, 10);
        cairo_set_source_rgb(cr, 0.4, 0.4, 0.45);
        cairo_text_extents(cr, size, &ext);
        cairo_move_to(cr, x0 + (kCellW - ext.x_advance) / 2, y0 + kCellH + 22);
        cairo_show_text(cr, size);
    }
    cairo_destroy(cr);
    const bool ok = cairo_surface_write_to_png(sheet, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(sheet);
    return ok;
}

}  // namespace assetgen
