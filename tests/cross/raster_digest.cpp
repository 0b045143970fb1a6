// Draws a fixed battery of spans, fetches and quads with every pixel-loop set this machine
// runs and prints one digest per set: "set NAME digest HEX". Built for the host and for
// aarch64 (run under qemu), so equal digests show the ARM loops give the x86 pixels.
// With --bench it also times a frame like the spa's while brushing, per set, in CPU time.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "engine/render/framebuffer.h"
#include "engine/render/raster.h"
#include "engine/render/raster_kernels.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"

using namespace engine;

namespace {

// A small generator of our own: the same numbers on every platform and library.
struct Lcg {
    std::uint64_t s;
    std::uint32_t next() {
        s = s * 6364136223846793005ull + 1442695040888963407ull;
        return std::uint32_t(s >> 33);
    }
};

struct Digest {
    std::uint64_t h = 1469598103934665603ull;
    void add(const std::uint32_t* p, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) {
            h ^= p[i];
            h *= 1099511628211ull;
        }
    }
};

Framebuffer image(int w, int h, Lcg& g, bool premultiplied) {
    Framebuffer fb(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint32_t a = (g.next() % 5 == 0) ? 255 : g.next() & 0xff;
            auto c = [&] { return premultiplied ? (a ? g.next() % (a + 1) : 0) : g.next() & 0xff; };
            const std::uint32_t r = c(), gg = c(), b = c();
            fb.at(x, y) = r | gg << 8 | b << 16 | a << 24;
        }
    return fb;
}

std::uint64_t battery() {
    Lcg g{42};
    Digest d;
    const BlendFunc blends[] = {BlendFunc::normal(), BlendFunc::erase(), BlendFunc::additive(), BlendFunc::add(),
                                BlendFunc::copy(), BlendFunc::alpha(), {BlendFactor::dst_color, BlendFactor::zero}};
    const Framebuffer src = image(200, 1, g, false);
    for (const BlendFunc& f : blends)
        for (int tint = 0; tint < 3; ++tint) {
            Framebuffer dst = image(200, 1, g, true);
            const raster::Modulation m = tint == 0 ? raster::Modulation{} : tint == 1 ? raster::Modulation::of({250, 100, 30}, 180)
                                                                                      : raster::Modulation::of({255, 255, 255}, 60);
            for (int n : {1, 7, 33, 200}) raster::blend_span(dst.data(), src.data(), n, m, f);
            d.add(dst.data(), 200);
        }
    const Framebuffer tex = image(61, 23, g, true);
    std::vector<std::uint32_t> out(300), cols;
    for (int y0 : {-1, 0, 7, 22})
        for (unsigned w : {0u, 1u, 99u, 255u}) {
            raster::fetch_unit_row(out.data(), 90, tex, -5, y0, w, 255 - w);
            d.add(out.data(), 90);
            raster::fetch_scaled_row(out.data(), 150, tex, -0x12000, 0x7777, y0, w, cols);
            d.add(out.data(), 150);
            raster::fetch_bilinear(out.data(), 80, tex, 0x30000, 0x50000, 0x9000, 0x2100);
            d.add(out.data(), 80);
        }
    // Quads as the scenes draw them: squashed, scaled, rotated, tinted, masked by the clip.
    Framebuffer screen(320, 240, 0xff302010u);
    Renderer r(screen);
    const Framebuffer layer = image(320, 240, g, true);
    Quad q;
    q.image = &layer;
    q.size = {320, 240};
    q.world = Affine::translation(0, 24) * Affine::scaling(1, 0.8f);
    r.draw(q);
    q.image = &tex;
    q.size = {61, 23};
    q.world = Affine::translation(40.25f, 30.5f) * Affine::scaling(2.3f, 1.7f);
    q.tint = {200, 255, 120};
    q.opacity = 190;
    r.draw(q);
    r.push_clip(Rect(100, 50, 150, 120));
    q.world = Affine::translation(160, 120) * Affine{0.8253356f, -0.5646425f, 0.5646425f, 0.8253356f, 0, 0} * Affine::scaling(1.5f, 1.5f);
    q.blend = BlendFunc::erase();
    r.draw(q);
    r.pop_clip();
    // An opaque layer under the squash with its row summary, so opaque rows take the shortcut.
    Framebuffer solid = image(120, 90, g, true);
    std::vector<std::uint8_t> kinds(90);
    for (int y = 0; y < 90; ++y) {
        const bool opaque = y % 5 != 2;
        if (opaque)
            for (int x = 0; x < 120; ++x) solid.at(x, y) |= 0xff000000u;
        kinds[std::size_t(y)] = opaque ? Texture::opaque_row : Texture::mixed_row;
    }
    Quad o;
    o.image = &solid;
    o.size = {120, 90};
    o.row_kinds = kinds.data();
    o.world = Affine::translation(-7, 13.3f) * Affine::scaling(1, 0.8f);
    r.draw(o);
    d.add(screen.data(), std::size_t(screen.width()) * screen.height());
    return d.h;
}

// A frame like the spa's while brushing: the squashed background and face, a window-sized
// canvas over them, 60 stamps of a scaled brush into the canvas, and the canvas drawn.
double brush_frame_ms() {
    Lcg g{7};
    Framebuffer screen(768, 1024), canvas(768, 1024);
    const Framebuffer background = image(768, 1024, g, true), face = image(400, 500, g, true);
    const Framebuffer brush = image(64, 64, g, true);
    auto run = [&] {
        screen.clear(0xff000000u);
        Renderer r(screen), rc(canvas);
        Quad q;
        q.image = &background;
        q.size = {768, 1024};
        q.world = Affine::translation(0, 102.4f) * Affine::scaling(1, 0.8f);
        r.draw(q);
        q.image = &face;
        q.size = {400, 500};
        q.world = Affine::translation(184, 300) * Affine::scaling(1, 0.8f);
        r.draw(q);
        Quad b;
        b.image = &brush;
        b.size = {64, 64};
        b.blend = BlendFunc::erase();
        for (int i = 0; i < 60; ++i) {
            b.world = Affine::translation(200.0f + float(i) * 6.0f, 400.0f + float(i % 7)) * Affine::scaling(1.6f, 1.6f);
            rc.draw(b);
        }
        q.image = &canvas;
        q.size = {768, 1024};
        q.world = Affine::translation(0, 102.4f) * Affine::scaling(1, 0.8f);
        r.draw(q);
    };
    // CPU time of this thread: on a loaded machine (or under qemu) wall clock would mostly
    // measure the other processes.
    auto cpu_ms = [] {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
    };
    run();
    const int frames = 20;
    const double t0 = cpu_ms();
    for (int i = 0; i < frames; ++i) run();
    return (cpu_ms() - t0) / frames;
}

}  // namespace

int main(int argc, char** argv) {
    const bool bench = argc > 1 && std::strcmp(argv[1], "--bench") == 0;
    for (const raster::Kernels* k : raster::available_kernels()) {
        raster::use_kernels(k->name);
        std::printf("set %s digest %016llx\n", k->name, static_cast<unsigned long long>(battery()));
        if (bench) std::printf("set %s brush_frame_ms %.3f\n", k->name, brush_frame_ms());
    }
    return 0;
}
