/*
 * Keeps up to three textures for one node and picks the one to draw, with disabled ranking above
 * active and normal as the last resort.
 */
#include "engine/ui/state_images.h"

namespace engine {

namespace {
TexturePtr texture_or_none(const std::string& file) { return file.empty() ? nullptr : textures().get(file); }
}  // namespace

void StateImages::set_normal(Node& owner, const std::string& file) {
    normal = texture_or_none(file);
    note_redraw();
    // Without a normal image the owner shrinks to zero size, even if the other looks have one.
    owner.set_content_size(normal ? normal->size() : Size{});
}

void StateImages::set_active(const std::string& file) {
    active = texture_or_none(file);
    note_redraw();
}
void StateImages::set_disabled(const std::string& file) {
    disabled = texture_or_none(file);
    note_redraw();
}

const TexturePtr& StateImages::current(bool enabled, bool is_active) const {
    if (!enabled && disabled) return disabled;
    if (is_active && active) return active;
    return normal;
}

}  // namespace engine
