// The image loader on arbitrary bytes: refused with a reason, or decoded within the size cap.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/render/image_io.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    engine::Framebuffer fb;
    std::string why;
    if (!engine::decode_image(bytes, fb, why)) {
        if (why.empty() || !fb.empty()) std::abort();
        return 0;
    }
    if (fb.width() < 1 || fb.height() < 1 || fb.width() > engine::kMaxImageSide ||
        std::int64_t(fb.width()) * fb.height() > engine::kMaxImagePixels)
        std::abort();
    return 0;
}
