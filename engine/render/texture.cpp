#include "engine/render/texture.h"

#include <algorithm>
#include <vector>

#include "engine/core/director.h"
#include "engine/render/font.h"
#include "engine/render/image_io.h"
#include "engine/render/manifest.h"
#include "engine/system/log.h"
#include "engine/system/resources.h"

namespace engine {

Texture::Texture(std::string name, Framebuffer image, bool stand_in)
    : name_(std::move(name)), image_(std::move(image)), stand_in_(stand_in) {
    row_kinds_.resize(std::size_t(image_.height()));
    for (int y = 0; y < image_.height(); ++y) {
        const std::uint32_t* row = image_.row(y);
        // The AND of a row keeps alpha 255 only if each pixel has it, and the OR is 0 only if each
        // pixel is wholly 0, so one pass settles both questions.
        std::uint32_t all = 0xffffffffu, any = 0;
        for (int x = 0; x < image_.width(); ++x) {
            all &= row[x];
            any |= row[x];
        }
        row_kinds_[std::size_t(y)] = pixel_a(all) == 255 ? opaque_row : any == 0 ? clear_row : mixed_row;
    }
}

TextureCache& TextureCache::instance() {
    static TextureCache cache;
    return cache;
}

TextureCache::TextureCache() {
    // Scenes come and go; their art should not pile up.
    director().add_scene_gone_hook([this] { purge_unused(); });
}

std::string TextureCache::key(const std::string& name) {
    const int scale = director().view().art_scale;
    // At scale 2, "a.png" is kept under "a.png", a newline and "2"; at 1x the bare name is the
    // key.
    return scale > 1 ? name + "\n" + std::to_string(scale) : name;
}

TexturePtr TextureCache::get(const std::string& name) {
    const std::string k = key(name);
    auto it = cache_.find(k);
    if (it != cache_.end()) {
        it->second.last_use = ++uses_;
        return it->second.texture;
    }
    TexturePtr t = load(name, director().view().art_scale);
    cache_.emplace(k, Entry{t, ++uses_});
    return t;
}

std::size_t TextureCache::bytes() const {
    std::size_t n = 0;
    for (auto& [_, e] : cache_) n += e.texture->image().size_bytes();
    return n;
}

std::size_t TextureCache::purge_unused() {
    std::vector<decltype(cache_)::iterator> unused;
    for (auto it = cache_.begin(); it != cache_.end(); ++it)
        if (it->second.texture.use_count() == 1) unused.push_back(it);
    std::sort(unused.begin(), unused.end(),
              [](const auto& a, const auto& b) { return a->second.last_use > b->second.last_use; });
    std::size_t kept = 0, gone = 0;
    for (auto it : unused) {
        const std::size_t size = it->second.texture->image().size_bytes();
        // An image that does not fit is dropped, but older, smaller ones may still be kept. With a
        // budget of 48 and sizes 30, 20 and 10, newest first, the 30 and the 10 stay and the 20
        // goes. Erasing from an unordered_map leaves the other collected iterators valid.
        if (kept + size <= unused_budget_) {
            kept += size;
            continue;
        }
        cache_.erase(it);
        ++gone;
    }
    return gone;
}

TexturePtr TextureCache::load(const std::string& name, int art_scale) {
    auto stand_in = [&] {
        int w = 64, h = 64;
        if (const ManifestEntry* e = manifest_entry(name); e && e->kind == "image" && e->width > 0 && e->height > 0) {
            w = e->width;
            h = e->height;
        }
        return std::make_shared<Texture>(name, stand_in_image(name, w, h), true);
    };
    std::optional<std::string> bytes;
    std::string missing = "not found";
    const std::optional<Resources::Image> found = resources().find_image(name, art_scale);
    // A failed read replaces the text in missing, which is how the reports below tell an absent
    // file from an unreadable one.
    if (found) bytes = Resources::read_file(found->path, std::size_t(kMaxImageFileBytes), &missing);
    if (!bytes) {
        if (missing == "not found")
            report("image not found: %s", name.c_str());
        else
            report("image unreadable: %s (%s)", name.c_str(), missing.c_str());
        return stand_in();
    }
    Framebuffer img;
    std::string why;
    if (!decode_image(*bytes, img, why)) {
        report("image unreadable: %s (%s)", name.c_str(), why.c_str());
        return stand_in();
    }
    auto t = std::make_shared<Texture>(name, std::move(img));
    // The scale comes from the set the file was found in, not the one asked for: a 200 pixel wide
    // image covers 100 units from 2x art, but 200 from the 1x fallback.
    t->set_scale(float(found->scale));
    return t;
}

Framebuffer TextureCache::stand_in_image(const std::string& name, int width, int height) {
    Framebuffer fb(width, height);
    const std::uint32_t light = pack_rgba(255, 0, 255, 255), dark = pack_rgba(90, 0, 90, 255);
    for (int y = 0; y < height; ++y) {
        std::uint32_t* row = fb.row(y);
        for (int x = 0; x < width; ++x) row[x] = ((x / 8 + y / 8) & 1) ? dark : light;
    }
    int scale = 1;
    std::string text = font::fit(name.empty() ? "?" : name, width - 4, height - 4, scale);
    font::draw_text_centred(fb, width / 2, height / 2, text, pack_rgba(255, 255, 255, 255), scale);
    return fb;
}

}  // namespace engine
