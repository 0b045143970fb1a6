// png_probe FILE                 -> "W H" and the share of non-black pixels
// png_probe FILE FX FY ...       -> "R G B" at each point given as fractions of the picture
// png_probe diff A B             -> the mean absolute channel difference of B against A,
//                                   B sampled at A's size, and the share of pixels within 24
// png_probe make FILE W H RRGGBB -> writes an opaque image of one colour with a white border
#include "tests/e2e/png_image.h"
#include <stb_image_write.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {
using e2e::Image;
bool load(const char* path, Image& img) { return e2e::load("png_probe", path, img); }
}  // namespace

int main(int argc, char** argv) {
    if (argc == 6 && std::strcmp(argv[1], "make") == 0) {
        const int w = std::atoi(argv[3]), h = std::atoi(argv[4]);
        const unsigned long rgb = std::strtoul(argv[5], nullptr, 16);
        if (w <= 0 || h <= 0 || w > 4096 || h > 4096) return 2;
        std::vector<unsigned char> px(std::size_t(w) * h * 4);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                unsigned char* p = &px[(std::size_t(y) * w + x) * 4];
                const bool border = x < 4 || y < 4 || x >= w - 4 || y >= h - 4;
                p[0] = border ? 255 : (rgb >> 16) & 0xff;
                p[1] = border ? 255 : (rgb >> 8) & 0xff;
                p[2] = border ? 255 : rgb & 0xff;
                p[3] = 255;
            }
        return stbi_write_png(argv[2], w, h, 4, px.data(), w * 4) ? 0 : 1;
    }
    if (argc >= 4 && std::strcmp(argv[1], "diff") == 0) {
        Image a, b;
        if (!load(argv[2], a) || !load(argv[3], b)) return 2;
        double sum = 0;
        long close = 0;
        for (int y = 0; y < a.h; ++y)
            for (int x = 0; x < a.w; ++x) {
                const unsigned char* p = a.at(x, y);
                const unsigned char* q = b.at(int((x + 0.5) * b.w / a.w), int((y + 0.5) * b.h / a.h));
                int worst = 0;
                for (int c = 0; c < 3; ++c) {
                    const int d = std::abs(int(p[c]) - int(q[c]));
                    sum += d;
                    if (d > worst) worst = d;
                }
                if (worst <= 24) ++close;
            }
        std::printf("%.3f %.4f\n", sum / (3.0 * a.w * a.h), double(close) / (double(a.w) * a.h));
        return 0;
    }
    if (argc < 2 || (argc - 2) % 2 != 0) {
        std::fprintf(stderr, "usage: png_probe FILE [FX FY]... | png_probe diff A B\n");
        return 2;
    }
    Image img;
    if (!load(argv[1], img)) return 2;
    if (argc == 2) {
        long lit = 0;
        for (int y = 0; y < img.h; ++y)
            for (int x = 0; x < img.w; ++x) {
                const unsigned char* p = img.at(x, y);
                if (p[0] > 16 || p[1] > 16 || p[2] > 16) ++lit;
            }
        std::printf("%d %d %.4f\n", img.w, img.h, double(lit) / (double(img.w) * img.h));
        return 0;
    }
    for (int i = 2; i + 1 < argc; i += 2) {
        const int x = std::min(img.w - 1, std::max(0, int(std::atof(argv[i]) * img.w)));
        const int y = std::min(img.h - 1, std::max(0, int(std::atof(argv[i + 1]) * img.h)));
        const unsigned char* p = img.at(x, y);
        std::printf("%d %d %d\n", p[0], p[1], p[2]);
    }
    return 0;
}
