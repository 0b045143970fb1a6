// Plays a script (or the autoplay story) headless and, at every frame, draws the frame twice:
// as the window does (only the damaged rectangles, over the frame before) and whole, cleared
// to black. Any pixel that differs is a change nobody marked or a rectangle drawn wrong; the
// first such frame is reported with where it differs, and the run fails.
//
// usage: exact_redraw (--script FILE | --autoplay) --store FILE [--seconds N]
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "app/AppDelegate.h"
#include "engine/backend/headless/session.h"
#include "engine/backend/sdl/frame_source.h"
#include "engine/core/director.h"
#include "engine/render/frame.h"
#include "engine/render/renderer.h"

using namespace engine;

namespace {

struct Diff {
    int count = 0;
    PixelRect box{1 << 30, 1 << 30, -1, -1};
};

Diff compare(const Framebuffer& a, const Framebuffer& b) {
    Diff d;
    for (int y = 0; y < a.height(); ++y) {
        const std::uint32_t* pa = a.row(y);
        const std::uint32_t* pb = b.row(y);
        if (std::memcmp(pa, pb, std::size_t(a.width()) * 4) == 0) continue;
        for (int x = 0; x < a.width(); ++x) {
            if (pa[x] == pb[x]) continue;
            ++d.count;
            d.box = {std::min(d.box.x0, x), std::min(d.box.y0, y), std::max(d.box.x1, x + 1), std::max(d.box.y1, y + 1)};
        }
    }
    return d;
}

}  // namespace

int main(int argc, char** argv) {
    RunOptions o;
    o.headless = true;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool more = i + 1 < argc;
        if (a == "--script" && more) o.script = argv[++i];
        else if (a == "--store" && more) o.store = argv[++i];
        else if (a == "--seconds" && more) o.seconds = std::atof(argv[++i]);
        else if (a == "--autoplay") o.autoplay = true;
        else {
            std::fprintf(stderr, "usage: exact_redraw (--script FILE | --autoplay) --store FILE [--seconds N]\n");
            return 2;
        }
    }
    if (o.store.empty() || (o.script.empty() && !o.autoplay)) {
        std::fprintf(stderr, "exact_redraw: a script (or --autoplay) and a store file are needed\n");
        return 2;
    }
    FrameSource partial;
    partial.install();
    Session session(o, [] { return std::make_unique<AppDelegate>("complete"); });
    // Scripts ask for pictures; this run only compares them.
    session.save_screenshot = [](const std::string&, std::string&) { return true; };
    if (int rc = session.boot()) return rc;

    Framebuffer whole;
    long frames = 0, drawn = 0, parts = 0;
    double damaged = 0;
    int status = 0;
    while (!session.done()) {
        session.frame(1.0f / 60.0f);
        ++frames;
        if (partial.needs_render()) {
            partial.render();
            ++drawn;
            if (!partial.whole()) {
                for (const PixelRect& r : partial.damage()) damaged += double(r.x1 - r.x0) * (r.y1 - r.y0);
                ++parts;
            }
        }
        const Size s = director().win_size();
        if (whole.width() != int(s.width) || whole.height() != int(s.height)) whole.resize(int(s.width), int(s.height));
        whole.clear(pack_rgba(0, 0, 0, 255));
        Renderer r(whole);
        director().render(r);
        const Diff d = compare(whole, partial.framebuffer());
        if (d.count > 0) {
            std::fprintf(stderr,
                         "exact_redraw: frame %ld (game time %.3f s, scene %s): %d pixels differ inside (%d, %d)..(%d, %d)\n",
                         frames, director().time(), scene_class_name(director().running_scene()).c_str(), d.count,
                         d.box.x0, d.box.y0, d.box.x1, d.box.y1);
            status = 1;
            break;
        }
    }
    const int rc = session.finish();
    director().reset();
    const double frame_area = double(whole.width()) * whole.height();
    std::printf("exact_redraw: %ld frames, %ld drawn, %ld of them in parts covering %.1f %% of a frame on average\n",
                frames, drawn, parts, parts ? 100.0 * damaged / parts / frame_area : 0.0);
    return status ? status : rc;
}
