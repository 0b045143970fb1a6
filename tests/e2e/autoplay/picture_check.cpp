// picture_check bands FILE...  -> every file's rows above and below the squashed layer (the
//                                 top and bottom tenth of the picture) show art: in no such
//                                 row are most pixels black. One line per bad file, status 1.
// picture_check same A B       -> A and B have the same size and the same pixels; otherwise
//                                 says how many differ, status 1.
#include "tests/e2e/png_image.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace {
using e2e::Image;
bool load(const char* path, Image& img) { return e2e::load("picture_check", path, img); }

bool black(const unsigned char* p) { return p[0] < 24 && p[1] < 24 && p[2] < 24; }

// The layer is squashed to 80 % about the centre: a tenth of the height stays outside it at
// either end (rows 0-101 and 922-1023 of a 1024-row frame).
int band_rows(int h) { return int(h * 0.1); }

int first_black_band_row(const Image& img) {
    const int band = band_rows(img.h);
    for (int y = 0; y < img.h; ++y) {
        if (y >= band && y < img.h - band) continue;
        int dark = 0;
        for (int x = 0; x < img.w; ++x) dark += black(img.at(x, y));
        if (dark * 2 > img.w) return y;
    }
    return -1;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::strcmp(argv[1], "bands") == 0) {
        int bad = 0;
        for (int i = 2; i < argc; ++i) {
            Image img;
            if (!load(argv[i], img)) return 2;
            if (const int row = first_black_band_row(img); row >= 0) {
                std::printf("%s: row %d of %d is mostly black\n", argv[i], row, img.h);
                ++bad;
            }
        }
        return bad ? 1 : 0;
    }
    if (argc == 4 && std::strcmp(argv[1], "same") == 0) {
        Image a, b;
        if (!load(argv[2], a) || !load(argv[3], b)) return 2;
        if (a.w != b.w || a.h != b.h) {
            std::printf("%s is %d x %d, %s is %d x %d\n", argv[2], a.w, a.h, argv[3], b.w, b.h);
            return 1;
        }
        long differ = 0;
        for (int y = 0; y < a.h; ++y)
            for (int x = 0; x < a.w; ++x) differ += std::memcmp(a.at(x, y), b.at(x, y), 4) != 0;
        if (differ) std::printf("%s and %s: %ld of %d pixels differ\n", argv[2], argv[3], differ, a.w * a.h);
        return differ ? 1 : 0;
    }
    std::fprintf(stderr, "usage: picture_check bands FILE... | picture_check same A B\n");
    return 2;
}
