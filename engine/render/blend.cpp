/*
 * Maps OpenGL's numeric blend constants to the engine's own factors with a stateless switch.
 */
#include "engine/render/blend.h"

namespace engine {

BlendFactor blend_factor_from_gl(int gl_enum, BlendFactor fallback) {
    switch (gl_enum) {
        case 0: return BlendFactor::zero;
        case 1: return BlendFactor::one;
        case 0x300: return BlendFactor::src_color;
        case 0x301: return BlendFactor::one_minus_src_color;
        case 0x302: return BlendFactor::src_alpha;
        case 0x303: return BlendFactor::one_minus_src_alpha;
        case 0x304: return BlendFactor::dst_alpha;
        case 0x305: return BlendFactor::one_minus_dst_alpha;
        case 0x306: return BlendFactor::dst_color;
        case 0x307: return BlendFactor::one_minus_dst_color;
        // The caller chooses what an unlisted number means: 0x308, for instance, gives back
        // fallback unchanged.
        default: return fallback;
    }
}

}  // namespace engine
