// The placeholder asset generator: one labelled image, particle description or tone per
// manifest row.
#pragma once

#include <string>

#include "engine/render/framebuffer.h"
#include "engine/render/manifest.h"

namespace assetgen {

// A shape in the row's colour, transparent outside it, with the file name printed on it.
// Unknown shapes draw as rectangles.
engine::Framebuffer paint_image(const engine::ManifestEntry& e);
bool known_shape(const std::string& shape);

// A particle description (XML property list) for a burst in the row's colour.
std::string particle_plist(const engine::ManifestEntry& e);

// A short tone as WAV data; its pitch follows from the name.
std::string tone_wav(const engine::ManifestEntry& e);

}  // namespace assetgen
