// The three looks of a touchable image: normal, active (pressed or selected) and disabled.
// A look without an image falls back to the normal one.
#pragma once

#include <string>

#include "engine/core/node.h"
#include "engine/render/texture.h"

namespace engine {

struct StateImages {
    TexturePtr normal, active, disabled;

    // An empty file name means no image for that look.
    void set_normal(Node& owner, const std::string& file);  // also sizes the owner to it
    void set_active(const std::string& file);
    void set_disabled(const std::string& file);
    const TexturePtr& current(bool enabled, bool is_active) const;
};

}  // namespace engine
