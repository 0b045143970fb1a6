// Rasterizer throughput on full frames of the 768x1024 design size.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench/kernel_sets.h"
#include "engine/core/director.h"
#include "engine/fx/particle_system.h"
#include "engine/render/canvas.h"
#include "engine/render/frame.h"
#include "engine/render/raster.h"
#include "engine/render/raster_kernels.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/system/log.h"
#include "engine/system/random.h"
#include "engine/system/resources.h"

#if SAGA_HAVE_PIXMAN
#include <pixman.h>
#endif

using namespace engine;

namespace {

// Times drawing from the bottom up: a raw memory copy as the yardstick, single full-screen
// sprites, each pixel loop of the kernel table alone, then canvas stamps and a whole scene. Inputs
// are built ahead of the timed loops, so only the drawing is measured. Rows registered with
// BENCHMARK run on the table in use, while register_per_kernel_set repeats a benchmark for each
// set.
constexpr int kW = 768, kH = 1024;

// Both divisions keep the ramps within a byte: 767 / 3 and 1023 / 4 are 255. The third channel
// keeps only the low eight bits, so 767 ^ 1023 = 256 becomes 0. Colours are premultiplied, as the
// blend loop's source factor of one expects.
Framebuffer gradient(std::uint8_t alpha) {
    Framebuffer fb(kW, kH);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            fb.at(x, y) = premultiply(std::uint8_t(x / 3), std::uint8_t(y / 4), std::uint8_t(x ^ y), alpha);
    return fb;
}

void BM_MemcpyFrame(benchmark::State& state) {
    // Filling both buffers here touches their memory, so first-use page faults stay out of the
    // timed loop.
    std::vector<std::uint32_t> a(std::size_t(kW) * kH, 1), b(std::size_t(kW) * kH);
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), a.size() * 4);
        benchmark::DoNotOptimize(b.data());
        benchmark::ClobberMemory();
    }
    // The cast comes first to keep the product in 64 bits. A frame is 3,145,728 bytes, so a 32-bit
    // product would overflow at 683 iterations.
    state.SetBytesProcessed(std::int64_t(state.iterations()) * kW * kH * 4);
}
BENCHMARK(BM_MemcpyFrame)->Unit(benchmark::kMicrosecond);

void BM_OpaqueSpriteFullScreen(benchmark::State& state) {
    Texture tex("opaque", gradient(255));
    Framebuffer fb(kW, kH, 0);
    Renderer r(fb);
    for (auto _ : state) {
        r.draw_textured_quad(tex, Affine::identity(), tex.size(), Color3B::white(), 255);
        // Makes the compiler treat the written pixels as observed, so the drawing cannot be
        // optimised away.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * kW * kH * 4);
}
BENCHMARK(BM_OpaqueSpriteFullScreen)->Unit(benchmark::kMicrosecond);

// The destination is not reset between iterations, so each draw blends over the result of the one
// before.
void BM_TranslucentSpriteFullScreen(benchmark::State& state) {
    Texture tex("translucent", gradient(128));
    Framebuffer fb(kW, kH, pack_rgba(20, 40, 60, 255));
    Renderer r(fb);
    for (auto _ : state) {
        r.draw_textured_quad(tex, Affine::identity(), tex.size(), Color3B::white(), 255);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * kW * kH * 4);
}
// The constant exists for its initialiser, which registers the rows during static initialisation,
// before the benchmarks are run.
const bool translucent_sets = register_per_kernel_set("BM_TranslucentSpriteFullScreen", BM_TranslucentSpriteFullScreen, benchmark::kMicrosecond);

// The same sprites under a screen's 0.8 vertical squash: whole texels across, rows mixed.
void squashed(benchmark::State& state, std::uint8_t alpha) {
    Texture tex("squashed", gradient(alpha));
    Framebuffer fb(kW, kH, pack_rgba(20, 40, 60, 255));
    Renderer r(fb);
    // The shift of 102.4 is half of the 204.8 rows the squash leaves free.
    const Affine squash = Affine::translation(0, kH * 0.1f) * Affine::scaling(1, 0.8f);
    for (auto _ : state) {
        r.draw_textured_quad(tex, squash, tex.size(), Color3B::white(), 255);
        benchmark::ClobberMemory();
    }
    // Counts only the squashed area, 8/10 of the frame. Multiplying before dividing keeps the
    // integer result from being rounded to zero.
    state.SetBytesProcessed(std::int64_t(state.iterations()) * kW * kH * 4 * 8 / 10);
}
// Registration takes a plain function with just the state as argument, so each alpha needs its own
// wrapper.
void BM_OpaqueSpriteFullScreenSquashed(benchmark::State& state) { squashed(state, 255); }
void BM_TranslucentSpriteFullScreenSquashed(benchmark::State& state) { squashed(state, 128); }
// The chain relies on register_per_kernel_set returning true; a false would skip the registrations
// after it.
const bool squashed_sets =
    register_per_kernel_set("BM_OpaqueSpriteFullScreenSquashed", BM_OpaqueSpriteFullScreenSquashed, benchmark::kMicrosecond) &&
    register_per_kernel_set("BM_TranslucentSpriteFullScreenSquashed", BM_TranslucentSpriteFullScreenSquashed,
                            benchmark::kMicrosecond);

// Each loop of the table in use on its own, over 768 x 819 samples (a squashed screen) of a
// full-screen image, so the sets can be compared loop by loop.
struct LoopRows {
    // All rows are written to the same out buffer. There are 1024 * 8 / 10 = 819 rows, so loops
    // that also read row y + 1 reach row 819 at most, well inside the image.
    Framebuffer img = gradient(200);
    std::vector<std::uint32_t> out = std::vector<std::uint32_t>(kW + 16);
    static constexpr int rows = kH * 8 / 10;
};
void BM_Loop_UnitRow(benchmark::State& state) {
    LoopRows m;
    for (auto _ : state) {
        // One sample short of the width, so the last, at x = 766, still has a right-hand neighbour
        // at 767. Both weights are nonzero here, so texels mix across as well as between rows.
        for (int y = 0; y < m.rows; ++y) raster::kernels().unit_row(m.out.data(), kW - 1, m.img.row(y), m.img.row(y + 1), 77, 130);
        benchmark::DoNotOptimize(m.out.data());
    }
}
// The squash's case through the same loop: whole texels across, rows mixed.
void BM_Loop_UnitRowWholeTexels(benchmark::State& state) {
    LoopRows m;
    for (auto _ : state) {
        for (int y = 0; y < m.rows; ++y) raster::kernels().unit_row(m.out.data(), kW - 1, m.img.row(y), m.img.row(y + 1), 0, 96);
        benchmark::DoNotOptimize(m.out.data());
    }
}
void BM_Loop_Vertical(benchmark::State& state) {
    LoopRows m;
    for (auto _ : state) {
        // Uses the same row weight, 96, as the whole-texel case of unit_row, so the two rows show
        // what a separate vertical loop gains.
        for (int y = 0; y < m.rows; ++y) raster::kernels().vertical(m.out.data(), m.img.row(y), m.img.row(y + 1), kW, 96);
        benchmark::DoNotOptimize(m.out.data());
    }
}
void BM_Loop_Gather(benchmark::State& state) {
    LoopRows m;
    std::vector<std::int32_t> left(kW), right(kW);
    std::vector<std::uint8_t> weight(kW);
    for (int i = 0; i < kW; ++i) {
        // Steps 0.7 texels per pixel, with the weight as a fraction of 256. For i = 2, left is 1,
        // right is 2 and the weight is 358 - 256 = 102, about 0.4. The last right index is 537,
        // inside the row.
        left[std::size_t(i)] = i * 7 / 10;
        right[std::size_t(i)] = i * 7 / 10 + 1;
        weight[std::size_t(i)] = std::uint8_t(i * 179);
    }
    for (auto _ : state) {
        for (int y = 0; y < m.rows; ++y)
            raster::kernels().gather(m.out.data(), kW, m.img.row(y), left.data(), right.data(), weight.data());
        benchmark::DoNotOptimize(m.out.data());
    }
}
void BM_Loop_Bilinear(benchmark::State& state) {
    LoopRows m;
    // A 20 degree turn at 0.7 scale, always inside the image.
    const std::int32_t ds = std::int32_t(0.7 * 0.9397 * 65536), dt = std::int32_t(0.7 * 0.3420 * 65536);
    for (auto _ : state) {
        // Positions and steps are 16.16 fixed point. The 691 samples end near x = 8 + 690 * 0.658
        // = 462, and the lowest row near y = 419 + 690 * 0.239 = 584, both inside the image.
        for (int y = 0; y < m.rows; ++y)
            raster::kernels().bilinear(m.out.data(), kW * 9 / 10, m.img.data(), kW, 8 << 16, (y / 2 + 10) << 16, ds, dt);
        benchmark::DoNotOptimize(m.out.data());
    }
}
void BM_Loop_Blend(benchmark::State& state) {
    LoopRows m;
    Framebuffer dst(kW, kH, pack_rgba(20, 40, 60, 255));
    const std::uint8_t mod[4] = {255, 255, 255, 255};
    for (auto _ : state) {
        for (int y = 0; y < m.rows; ++y) raster::kernels().blend(dst.row(y), m.img.row(y), kW, mod, raster::kOne, raster::kInvAlpha);
        benchmark::DoNotOptimize(dst.data());
    }
}
const bool loop_sets = register_per_kernel_set("BM_Loop_UnitRow", BM_Loop_UnitRow, benchmark::kMicrosecond) &&
                       register_per_kernel_set("BM_Loop_UnitRowWholeTexels", BM_Loop_UnitRowWholeTexels, benchmark::kMicrosecond) &&
                       register_per_kernel_set("BM_Loop_Vertical", BM_Loop_Vertical, benchmark::kMicrosecond) &&
                       register_per_kernel_set("BM_Loop_Gather", BM_Loop_Gather, benchmark::kMicrosecond) &&
                       register_per_kernel_set("BM_Loop_Bilinear", BM_Loop_Bilinear, benchmark::kMicrosecond) &&
                       register_per_kernel_set("BM_Loop_Blend", BM_Loop_Blend, benchmark::kMicrosecond);

#if SAGA_HAVE_PIXMAN
// Takes the same source alpha and background as BM_TranslucentSpriteFullScreen, so the two can be
// compared directly.
void BM_PixmanOverFullScreen(benchmark::State& state) {
    Framebuffer src = gradient(128);
    Framebuffer dst(kW, kH, pack_rgba(20, 40, 60, 255));
    // Pixman wraps the framebuffers' memory without owning it, so both must outlive the images.
    // The stride is in bytes.
    pixman_image_t* s = pixman_image_create_bits(PIXMAN_a8b8g8r8, kW, kH, src.data(), kW * 4);
    pixman_image_t* d = pixman_image_create_bits(PIXMAN_a8b8g8r8, kW, kH, dst.data(), kW * 4);
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_OVER, s, nullptr, d, 0, 0, 0, 0, 0, 0, kW, kH);
        benchmark::ClobberMemory();
    }
    pixman_image_unref(s);
    pixman_image_unref(d);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * kW * kH * 4);
}
BENCHMARK(BM_PixmanOverFullScreen)->Unit(benchmark::kMicrosecond);
#endif

// The static's initialiser runs once however often benchmarks call this. It must come before
// sprites are created by file name, since it sets where they are looked up.
void setup_engine() {
    static bool done = [] {
        set_log_quiet(true);
        resources().set_search_path({Resources::default_pack_dir()});
        return true;
    }();
    (void)done;
}

// One move of the erasing brush: 200 stamps of a 40x40 sprite at fractional points.
void BM_EraseStamps200(benchmark::State& state) {
    setup_engine();
    RefPtr<Canvas> canvas(Canvas::create(kW, kH));
    RefPtr<Sprite> brush(Sprite::create("LMV_Dummy.png"));
    std::vector<Vec2> path;
    // The last stamp falls near (538.6, 519.5), so the whole stroke stays on the canvas.
    for (int i = 0; i < 200; ++i) path.emplace_back(200.3f + i * 1.7f, 300.6f + i * 1.1f);
    for (auto _ : state) {
        // Refilled outside the timing; otherwise later iterations would erase pixels that are
        // already gone.
        state.PauseTiming();
        canvas->clear({255, 255, 255, 255});
        state.ResumeTiming();
        canvas->begin();
        for (const Vec2& p : path) canvas->stamp(brush.get(), p, BlendFunc::erase());
        canvas->end();
        benchmark::ClobberMemory();
    }
}
const bool stamp_sets = register_per_kernel_set("BM_EraseStamps200", BM_EraseStamps200, benchmark::kMicrosecond);

// A busy game screen: the squashed layer over a full background, 39 sprites (some rotated,
// scaled or faded), a window-sized face canvas and two particle bursts.
void BM_SceneFrame(benchmark::State& state) {
    setup_engine();
    // Starting from a reset director and a fixed seed gives repeated runs the same particles.
    director().reset();
    engine::random().seed(3);
    Scene* scene = Scene::create();
    Layer* layer = Layer::create();
    layer->set_scale(1, 0.8f);
    scene->add_child(layer);
    auto bg = std::make_shared<Texture>("background", gradient(255));
    Sprite* back = Sprite::create(bg);
    back->set_position(kW / 2.0f, kH / 2.0f);
    layer->add_child(back);
    const char* art[] = {"Test_Tile.png", "Test_Round.png", "Common_Indication.png", "Dating_Heart.png",
                         "Particle_Star.png", "Loading_Progress.png"};
    for (int i = 0; i < 38; ++i) {
        Sprite* s = Sprite::create(art[i % 6]);
        s->set_position(40.5f + (i % 7) * 105.3f, 80.25f + (i / 7) * 150.7f);
        // The uneven remainders make the effects overlap: sprite 6 is turned 90 degrees and
        // enlarged, sprite 21 is turned and faded. Fading follows the same i % 6 as the art, so it
        // falls on Dating_Heart.png alone.
        if (i % 5 == 1) s->set_rotation(15.0f * i);
        if (i % 4 == 2) s->set_scale(1.4f);
        if (i % 6 == 3) s->set_opacity(160);
        layer->add_child(s, 1);
    }
    Canvas* face = Canvas::create_window_sized();
    face->set_position(kW / 2.0f, kH / 2.0f);
    layer->add_child(face, 2);
    Sprite* portrait = Sprite::create("Test_Round.png");
    portrait->set_scale(4);
    portrait->set_position(kW / 2.0f, kH / 2.0f);
    // The portrait is drawn once into the canvas and never joins the layer, so timed frames draw
    // the canvas's picture rather than the sprite.
    face->begin_with_clear();
    face->draw_node(portrait);
    face->end();
    for (const char* file : {"Star_Tool_Particle.plist", "Full_Phase_Complete_Particle.plist"}) {
        // Endless, so the bursts stay at their fullest while measured.
        ParticleConfig c;
        std::string why;
        if (!parse_particle_plist(resources().read(file).value_or(""), c, why)) {
            state.SkipWithError(why.c_str());
            return;
        }
        // Set after parsing, which fills the config, and before the system is created from it.
        c.duration = -1;
        ParticleSystem* ps = ParticleSystem::create(c);
        ps->set_position(kW / 2.0f, kH / 2.0f);
        layer->add_child(ps, 3);
    }
    director().run_with_scene(scene);
    // One second of ticks lets the particles build up. The timed loop does not tick, so every
    // iteration draws the same moment.
    for (int i = 0; i < 60; ++i) director().tick(1.0f / 60);
    Framebuffer fb;
    for (auto _ : state) {
        render_frame(fb);
        benchmark::ClobberMemory();
    }
    director().reset();
}
BENCHMARK(BM_SceneFrame)->Unit(benchmark::kMillisecond);

}  // namespace
