// The image decoder and PNG writer, compiled in this tree rather than taken from the system's
// prebuilt library: the sanitizers then see inside them, and only the formats the game ships
// (PNG, JPEG) are decoded whatever a file's name says. The size cap is checked again in
// image_io.cpp before decoding; this one stops stb itself from trusting a larger header.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_MAX_DIMENSIONS (1 << 16)
#define STB_IMAGE_WRITE_IMPLEMENTATION

#include <stb_image.h>
#include <stb_image_write.h>
