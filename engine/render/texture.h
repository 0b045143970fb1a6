// Textures: decoded images (premultiplied) shared by the nodes that draw them, and the cache
// that loads them by file name through the resources search path.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/framebuffer.h"

namespace engine {

class Texture {
public:
    Texture(std::string name, Framebuffer image, bool stand_in = false);
    const std::string& name() const { return name_; }
    // The image's pixels; size() is what it covers in design units (a 2x image covers half
    // its pixel count), which sprites take as their content size.
    int width() const { return image_.width(); }
    int height() const { return image_.height(); }
    Size size() const { return {float(image_.width()) / scale_, float(image_.height()) / scale_}; }
    float scale() const { return scale_; }
    void set_scale(float pixels_per_unit) { scale_ = pixels_per_unit > 0 ? pixels_per_unit : 1; }
    Framebuffer& image() { return image_; }
    const Framebuffer& image() const { return image_; }
    // True for the placeholder shown in place of a missing or unreadable file.
    bool is_stand_in() const { return stand_in_; }

    // Per row: whether every pixel is opaque, transparent or neither; lets the renderer copy
    // or skip whole rows. Empty for images drawn into after creation (canvases).
    enum RowKind : std::uint8_t { mixed_row, opaque_row, clear_row };
    const std::vector<std::uint8_t>& row_kinds() const { return row_kinds_; }
    // Declares that the pixels will change: drops the row summary.
    void mark_dynamic() { row_kinds_.clear(); }

private:
    std::string name_;
    Framebuffer image_;
    bool stand_in_ = false;
    float scale_ = 1;
    std::vector<std::uint8_t> row_kinds_;
};

using TexturePtr = std::shared_ptr<Texture>;

class TextureCache {
public:
    static TextureCache& instance();

    // The texture for a file name, loaded on first use from the art set in use (the view's
    // art_scale), else from the 1x art. Never null: a missing or unreadable file is logged
    // once and replaced by a labelled stand-in of the manifest's size.
    TexturePtr get(const std::string& name);
    bool contains(const std::string& name) const { return cache_.count(key(name)) != 0; }
    std::size_t size() const { return cache_.size(); }
    std::size_t bytes() const;
    // Drops the textures that only the cache still holds, except the most recently used of
    // them up to the keep budget (so going back and forth between screens does not decode the
    // same images again, while memory stays bounded); returns how many went.
    std::size_t purge_unused();
    void clear() { cache_.clear(); }
    void set_unused_budget(std::size_t bytes) { unused_budget_ = bytes; }
    std::size_t unused_budget() const { return unused_budget_; }
    static constexpr std::size_t kDefaultUnusedBudget = 48u << 20;

    // A magenta checker with the name printed on it.
    static Framebuffer stand_in_image(const std::string& name, int width, int height);

private:
    TextureCache();
    TexturePtr load(const std::string& name, int art_scale);
    // Each art set keeps its own entries: a name means a different image at each scale.
    static std::string key(const std::string& name);
    struct Entry {
        TexturePtr texture;
        std::uint64_t last_use = 0;
    };
    std::unordered_map<std::string, Entry> cache_;
    std::uint64_t uses_ = 0;
    std::size_t unused_budget_ = kDefaultUnusedBudget;
};

inline TextureCache& textures() { return TextureCache::instance(); }

}  // namespace engine
