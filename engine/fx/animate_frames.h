// Frame animation: a sprite shows each of a list of images in turn.
#pragma once

#include <string>
#include <vector>

#include "engine/action/action.h"

namespace engine {

// Each file for delay_per_frame seconds; the last one stays when the action ends. The
// textures are loaded when the action is created, so the first frame change costs nothing.
ActionPtr animate_frames(std::vector<std::string> files, float delay_per_frame);

}  // namespace engine
