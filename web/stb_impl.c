/* Debian's stb package builds its implementations into a native library only; the browser
   build compiles the two it uses from the same headers. */
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
