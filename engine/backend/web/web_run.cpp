// The page's main loop: the same session as the desktop window, driven by the browser's
// animation frames, with the page's pointer, key and visibility events.
#include <emscripten.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/runner.h"
#include "engine/backend/sdl/frame_source.h"
#include "engine/backend/web/input_queue.h"
#include "engine/backend/web/web_audio.h"
#include "engine/backend/web/web_store.h"
#include "engine/core/director.h"
#include "engine/render/frame.h"
#include "engine/render/image_io.h"
#include "engine/system/store.h"
#include "engine/system/url.h"

namespace engine {

namespace {

// Long stalls (a debugger, a throttled tab) must not fast-forward the game.
constexpr double kMaxDt = 0.1;

// clang-format off
EM_JS(void, js_present, (const void* pixels, int w, int h, const int* rects, int n),
      { Module.saga.present(pixels, w, h, rects, n); });
EM_JS(void, js_open_url, (const char* url), { Module.saga.openUrl(UTF8ToString(url)); });
EM_JS(void, js_ended, (int status), { Module.saga.ended(status); });
EM_JS(int, js_hidden, (), { return document.hidden ? 1 : 0; });
// clang-format on

// How the game clock advances: with the wall clock, one fixed step per animation frame, or
// only when the page asks (tests step it frame by frame to match a headless run).
enum class Clock { real, fixed, manual };

struct WebRun {
    std::unique_ptr<Session> session;
    FrameSource frame;
    InputQueue input;
    WebStore saved;
    Clock clock = Clock::real;
    bool hidden = false;
    bool ended = false;
    double last_ms = 0;
    long ticked = 0, presented = 0;
    double ticking_ms = 0;  // wall time spent in frames (ticks, drawing, presenting)
    std::string text;       // the last string handed to the page

    void go_background() {
        input.cancel();
        // The pending cancel reaches the game before it stops.
        input.deliver(director().dispatcher());
        if (Application* app = session->app()) app->did_enter_background();
        WebAudio::suspend(true);
    }
    void go_foreground() {
        if (Application* app = session->app()) app->will_enter_foreground();
        WebAudio::suspend(false);
        last_ms = emscripten_get_now();
    }

    // Draws the frame when the picture may have changed and copies the changed parts to the page.
    void present() {
        if (!frame.needs_render()) return;
        const std::uint32_t* px = frame.render();
        if (frame.damage().empty()) return;
        std::vector<int> rects;
        for (const PixelRect& r : frame.damage()) rects.insert(rects.end(), {r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0});
        js_present(px, frame.width(), frame.height(), rects.data(), int(frame.damage().size()));
        ++presented;
    }

    // One frame of the game; then the picture when it changed, and the store when it was written.
    void step(double dt) {
        if (ended) return;
        const double t0 = emscripten_get_now();
        input.deliver(director().dispatcher());
        session->frame(float(dt));
        ++ticked;
        present();
        saved.sync();
        ticking_ms += emscripten_get_now() - t0;
        if (session->done()) {
            ended = true;
            const int rc = session->finish();
            saved.sync();
            emscripten_cancel_main_loop();
            js_ended(rc);
        }
    }

    void animation_frame() {
        const double now = emscripten_get_now();
        const double real_dt = std::clamp((now - last_ms) / 1000.0, 0.0, kMaxDt);
        last_ms = now;
        if (clock == Clock::manual || hidden || !director().animating()) return;
        step(clock == Clock::fixed ? director().animation_interval() : real_dt);
    }
};

WebRun* g_run = nullptr;

void loop() { g_run->animation_frame(); }

}  // namespace

int run_main(int argc, char** argv, Session::AppFactory factory) {
    RunOptions opts;
    if (auto err = parse_options(argc, argv, opts)) {
        std::fprintf(stderr, "shaadi-saga: %s\n", err->c_str());
        return 2;
    }
    g_run = new WebRun;
    const char* clock = std::getenv("SAGA_CLOCK");
    const std::string c = clock ? clock : "";
    g_run->clock = c == "manual" ? Clock::manual : c == "fixed" ? Clock::fixed : Clock::real;
    if (opts.store.empty()) opts.store = WebStore::kPath;
    g_run->session = std::make_unique<Session>(opts, std::move(factory));
    Session& session = *g_run->session;
    // Before the game launches, so that its first music is asked for (and heard from the first touch).
    audio().set_backend(std::make_unique<WebAudio>());
    set_url_opener([](const std::string& url) { js_open_url(url.c_str()); });
    g_run->frame.install();
    if (int rc = session.boot()) return rc;
    director().view().exists = true;
    session.save_screenshot = [](const std::string& path, std::string& why) {
        Framebuffer fb;
        render_frame(fb);
        return write_png(fb, path, &why);
    };
    g_run->last_ms = emscripten_get_now();
    // A page opened in a background tab starts paused.
    if (js_hidden()) {
        g_run->hidden = true;
        g_run->go_background();
    }
    // The launched scene goes up at once, before the first animation frame; it is not a tick,
    // so frame N of the game is frame N of a headless run.
    g_run->present();
    emscripten_set_main_loop(loop, 0, 1);
    return 0;
}

}  // namespace engine

// The page's side: events in, state out.
extern "C" {

EMSCRIPTEN_KEEPALIVE void saga_pointer(int phase, int id, float x, float y) {
    if (!engine::g_run) return;
    const engine::Size d = engine::director().view().design_size;
    const engine::Vec2 p{std::clamp(x, 0.0f, d.width), std::clamp(y, 0.0f, d.height)};
    engine::g_run->input.pointer(engine::InputQueue::Phase(phase), id, p);
}

EMSCRIPTEN_KEEPALIVE void saga_back(int pressed) {
    if (engine::g_run) engine::g_run->input.back(pressed != 0);
}

EMSCRIPTEN_KEEPALIVE void saga_visibility(int hidden) {
    engine::WebRun* r = engine::g_run;
    if (!r || r->hidden == (hidden != 0)) return;
    r->hidden = hidden != 0;
    if (r->hidden) r->go_background();
    else r->go_foreground();
}

// Steps the game by whole frames of the fixed interval (the manual clock).
EMSCRIPTEN_KEEPALIVE void saga_step(int frames) {
    engine::WebRun* r = engine::g_run;
    if (!r) return;
    for (int i = 0; i < frames && !r->ended; ++i) r->step(engine::director().animation_interval());
}

// Switches the clock (0 real, 1 fixed, 2 manual): a benchmark steps to a moment, then lets it run.
EMSCRIPTEN_KEEPALIVE void saga_set_clock(int clock) {
    engine::WebRun* r = engine::g_run;
    if (!r || clock < 0 || clock > 2) return;
    r->clock = engine::Clock(clock);
    r->last_ms = emscripten_get_now();
}

EMSCRIPTEN_KEEPALIVE int saga_pending_input() { return engine::g_run ? int(engine::g_run->input.pending()) : 0; }

EMSCRIPTEN_KEEPALIVE const char* saga_state() {
    engine::WebRun* r = engine::g_run;
    if (!r) return "{}";
    char buf[384];
    std::string scene;
    for (char ch : engine::scene_class_name(engine::director().running_scene()))
        if (std::isalnum(static_cast<unsigned char>(ch)) || ch == '_' || ch == ':') scene += ch;
    std::snprintf(buf, sizeof buf,
                  "{\"scene\":\"%.80s\",\"time\":%.6f,\"ticked\":%ld,\"presented\":%ld,\"tickingMs\":%.3f,\"storeCopies\":%llu,"
                  "\"storeWrites\":%llu,\"hidden\":%s,\"ended\":%s,\"animating\":%s}",
                  scene.c_str(), engine::director().time(), r->ticked, r->presented, r->ticking_ms,
                  static_cast<unsigned long long>(r->saved.copies()),
                  static_cast<unsigned long long>(engine::store().file_writes()), r->hidden ? "true" : "false",
                  r->ended ? "true" : "false", engine::director().animating() ? "true" : "false");
    r->text = buf;
    return r->text.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* saga_store_dump() {
    if (!engine::g_run) return "";
    engine::g_run->text = engine::store().dump();
    return engine::g_run->text.c_str();
}

}  // extern "C"
