// png_probe FILE                 -> "W H" and the share of non-black pixels
// png_probe FILE FX FY ...       -> "R G B" at each point given as fractions of the picture
// png_probe diff A B             -> the mean absolute channel difference of B against A,
//                                   B sampled at A's size, and the share of pixels within 24
#include <stb_image.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {
struct Image {
    int w = 0, h = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> px{nullptr, stbi_image_free};
    const unsigned char* at(int x, int y) const { return px.get() + (std::size_t(y) * w + x) * 4; }
};

bool load(const char* path, Image& img) {
    int n = 0;
    img.px.reset(stbi_load(path, &img.w, &img.h, &n, 4));
    if (!img.px) std::fprintf(stderr, "png_probe: cannot read %s: %s\n", path, stbi_failure_reason());
    return bool(img.px);
}
}  // namespace

int main(int argc, char** argv) {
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
