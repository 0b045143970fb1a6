// Drawings rendered with librsvg over cairo into the engine's premultiplied RGBA pixels.
#include <librsvg/rsvg.h>

#include <cctype>
#include <cstdio>

#include "tools/assetgen/assetgen.h"
#include "tools/assetgen/svg_template.h"

namespace assetgen {

// A row counts as art only if it is an image whose shape contains a slash, as in "app/logo", which
// is a drawing's path below the art directory.
bool is_art(const engine::ManifestEntry& e) { return e.kind == "image" && e.shape.find('/') != std::string::npos; }

Params row_params(const engine::ManifestEntry& e) {
    Params p;
    p["w"] = std::to_string(e.width);
    p["h"] = std::to_string(e.height);
    // Exactly enough for '#', six hex digits and the terminator.
    char hex[8];
    std::snprintf(hex, sizeof hex, "#%02x%02x%02x", e.colour.r, e.colour.g, e.colour.b);
    p["c"] = hex;
    char alpha[16];
    // Three significant digits: an alpha of 128 becomes "0.502".
    std::snprintf(alpha, sizeof alpha, "%.3g", e.colour.a / 255.0);
    p["a"] = alpha;
    // The number a series' names end in ("Level_Number_7.png" -> 7), 0 when there is none.
    std::string stem = e.name.substr(0, e.name.find_last_of('.'));
    // Walks back over the trailing digits only and keeps them as text, so "Level_07.png" yields
    // "07", leading zero included.
    std::size_t d = stem.size();
    while (d > 0 && std::isdigit(static_cast<unsigned char>(stem[d - 1]))) --d;
    p["i"] = d < stem.size() ? stem.substr(d) : "0";
    // Copied last, so a row's own extras replace any computed value of the same name.
    for (auto& [k, v] : e.extras) p[k] = v;
    return p;
}

engine::Framebuffer render_svg(const std::string& svg, int width, int height, const std::string& where) {
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), gsize(svg.size()), &error);
    if (!handle) {
        std::string why = error ? error->message : "unreadable SVG";
        if (error) g_error_free(error);
        throw TemplateError(where + ": " + why);
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    RsvgRectangle viewport{0, 0, double(width), double(height)};
    const bool ok = rsvg_handle_render_document(handle, cr, &viewport, &error);
    // The context and handle are finished with whether or not rendering worked, which leaves just
    // the surface for each path below to destroy.
    cairo_destroy(cr);
    g_object_unref(handle);
    if (!ok) {
        std::string why = error ? error->message : "render failed";
        if (error) g_error_free(error);
        cairo_surface_destroy(surface);
        throw TemplateError(where + ": " + why);
    }
    // Pending drawing must reach the memory buffer before the pixels are read directly.
    cairo_surface_flush(surface);
    // Cairo keeps premultiplied ARGB in native words; the engine wants R in the low byte.
    engine::Framebuffer fb(width, height);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y) {
        // The stride counts bytes and may exceed width * 4, so the row offset is applied before
        // the cast to 32-bit pixels.
        const auto* src = reinterpret_cast<const std::uint32_t*>(data + std::size_t(y) * stride);
        std::uint32_t* dst = fb.row(y);
        for (int x = 0; x < width; ++x) {
            std::uint32_t p = src[x];
            // Channels are only reordered and stay premultiplied: 0x80402010 gives r 0x40, g 0x20,
            // b 0x10, a 0x80.
            dst[x] = engine::pack_rgba((p >> 16) & 0xff, (p >> 8) & 0xff, p & 0xff, p >> 24);
        }
    }
    cairo_surface_destroy(surface);
    return fb;
}

std::string art_svg(const engine::ManifestEntry& e, const std::string& art_dir) {
    return expand_drawing(art_dir, e.shape, row_params(e));
}

// With scale 2, a 100x50 row fills 200x100 pixels while the template still sees w=100 and h=50.
engine::Framebuffer render_art(const engine::ManifestEntry& e, const std::string& svg, int scale) {
    // The drawing keeps the row's own size in its parameters and is scaled as a whole.
    return render_svg(svg, e.width * scale, e.height * scale, e.shape + ".svg (" + e.name + ")");
}

engine::Framebuffer paint_art(const engine::ManifestEntry& e, const std::string& art_dir, int scale) {
    return render_art(e, art_svg(e, art_dir), scale);
}

}  // namespace assetgen
