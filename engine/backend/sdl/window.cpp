#include "engine/backend/sdl/window.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/sdl/finger_marker.h"
#include "engine/backend/sdl/frame_source.h"
#include "engine/backend/sdl/geometry.h"
#include "engine/backend/sdl/input.h"
#include "engine/backend/sdl/launch_mark.h"
#include "engine/backend/sdl/mixer_audio.h"
#include "engine/core/director.h"
#include "engine/render/image_io.h"
#include "engine/system/audio.h"
#include "engine/system/log.h"
#include "engine/system/url.h"

namespace engine {

namespace {

// Taken while the program's statics are built, just before main: the start-up figure of
// SAGA_WINDOW_STATS counts from here to the first presented frame.
const std::chrono::steady_clock::time_point g_process_start = std::chrono::steady_clock::now();

// Long stalls (a debugger, a dragged window) must not fast-forward the game.
constexpr double kMaxDt = 0.1;
// How long to sleep between event checks while the game is in the background.
constexpr int kBackgroundWaitMs = 100;
// Room left for the window's title bar and borders before they can be measured.
constexpr int kDecorationAllowance = 40;

class WindowRun {
public:
    explicit WindowRun(Session& s) : session_(s) {}
    ~WindowRun();
    int run();

private:
    bool open_window();
    bool fit_texture(int w, int h);
    void handle(const SDL_Event& e);
    void go_background();
    void go_foreground();
    void window_resized();
    bool draw();
    void present();
    bool create_renderer();
    bool save_presented(const std::string& path, std::string& why);

    Session& session_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    MixerAudio* mixer_ = nullptr;  // owned by the audio engine
    FingerMarker marker_;
    std::vector<std::uint32_t> marked_;  // the frame with the marker over it
    FrameSource frame_;
    bool video_ = false;
    bool quit_ = false;
    bool background_ = false;
    bool drawn_ = false;
    bool exposed_ = false;  // the window lost its picture and must be shown again
    bool software_ = false;  // SDL's software renderer: the window can be updated in parts
    std::vector<SDL_Rect> parts_;  // the frame rectangles uploaded since the last present; empty: all
    Uint64 render_ticks_ = 0;  // time spent in our rasterizer, for the frame statistics
    InputTranslator input_{director().dispatcher()};
};

WindowRun::~WindowRun() {
    // The audio engine outlives this run; SDL_mixer must not.
    if (mixer_) audio().set_backend(nullptr);
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (video_) SDL_Quit();
}

// Opened before the game boots, so that the game draws its first screen with the art that
// suits the window's pixel size; the title follows once the game has named it.
bool WindowRun::open_window() {
    const View& view = director().view();
    const Size design = view.design_size;
    const double scale = session_.options().scale;
    SDL_Rect usable{0, 0, int(design.width), int(design.height)};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
    PixelSize size = scale > 0 ? PixelSize{int(std::lround(design.width * scale)), int(std::lround(design.height * scale))}
                               : fit_window({usable.w, usable.h - kDecorationAllowance}, design);
    window_ = SDL_CreateWindow(view.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.w, size.h,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        std::fprintf(stderr, "cannot open the window: %s\n", SDL_GetError());
        return false;
    }
    int top = 0, left = 0, bottom = 0, right = 0;
    if (scale <= 0 && SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) == 0) {
        PixelSize fitted = fit_window({usable.w - left - right, usable.h - top - bottom}, design);
        if (fitted.h > size.h || fitted.w < size.w) SDL_SetWindowSize(window_, fitted.w, fitted.h);
    }
    if (!create_renderer()) return false;
    int pw = 0, ph = 0;
    SDL_GetRendererOutputSize(renderer_, &pw, &ph);
    session_.set_frame_pixels({pw, ph});
    return fit_texture(pw, ph);
}

// The frame texture at the window's own pixel size: the frame goes up one to one, unstretched.
bool WindowRun::fit_texture(int w, int h) {
    int tw = 0, th = 0;
    if (texture_ && SDL_QueryTexture(texture_, nullptr, nullptr, &tw, &th) == 0 && tw == w && th == h) return true;
    if (texture_) SDL_DestroyTexture(texture_);
    // Bytes in memory R, G, B, A: the layout of our framebuffer pixels.
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STREAMING, std::max(1, w),
                                 std::max(1, h));
    drawn_ = false;
    if (!texture_) {
        std::fprintf(stderr, "cannot create the frame texture: %s\n", SDL_GetError());
        return false;
    }
    // The frame is opaque; its alpha must not let the window's clear colour through.
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
    return true;
}

// True when the GL behind an accelerated renderer is a software rasterizer (Mesa's llvmpipe
// under a virtual display): it only adds a second software pass over our finished frame.
bool software_gl(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name) return false;
    const std::string name = info.name;
    if (name.rfind("opengl", 0) != 0) return false;
    using GetString = const unsigned char* (*)(unsigned);
    auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!get_string) return false;
    constexpr unsigned kGlRenderer = 0x1F01;
    const unsigned char* r = get_string(kGlRenderer);
    if (!r) return false;
    const std::string gl = reinterpret_cast<const char*>(r);
    for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"})
        if (gl.find(soft) != std::string::npos) return true;
    return false;
}

// Without a GPU device node no GL can be hardware: asking for one would only start a software
// GL, which costs more at start-up (about 45 ms for llvmpipe here) than the whole game does.
bool gpu_device_present() {
#if defined(__linux__)
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("card", 0) == 0 || name.rfind("renderD", 0) == 0) return true;
    }
    return false;
#else
    return true;
#endif
}

bool WindowRun::create_renderer() {
    // SAGA_RENDERER=software skips the probe; =accelerated keeps whatever SDL picks.
    const char* choice = std::getenv("SAGA_RENDERER");
    std::string want = choice ? choice : "";
    if (want.empty() && !gpu_device_present()) {
        log("window: no GPU device; presenting through the software renderer");
        want = "software";
    }
    if (want != "software") {
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (renderer_ && want != "accelerated" && software_gl(renderer_)) {
            log("window: the accelerated renderer is software GL; presenting through the software renderer");
            SDL_DestroyRenderer(renderer_);
            renderer_ = nullptr;
        }
    }
    if (!renderer_) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!renderer_) {
        std::fprintf(stderr, "cannot draw into the window: %s\n", SDL_GetError());
        return false;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_RendererInfo info{};
    software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    return true;
}

void WindowRun::window_resized() {
    int pw = 0, ph = 0, w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &pw, &ph);
    SDL_GetWindowSize(window_, &w, &h);
    // The art set stays the one chosen at start; only the frame follows the window.
    director().view().frame_size = Size(float(pw), float(ph));
    session_.set_frame_pixels({pw, ph});
    fit_texture(pw, ph);
    input_.set_window_size({w, h});
    input_.set_design_size(director().view().design_size);
}

void WindowRun::go_background() {
    if (background_) return;
    background_ = true;
    input_.cancel();
    if (Application* app = session_.app()) app->did_enter_background();
}

void WindowRun::go_foreground() {
    if (!background_) return;
    background_ = false;
    if (Application* app = session_.app()) app->will_enter_foreground();
}

void WindowRun::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT: quit_ = true; break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE: quit_ = true; break;
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN: go_background(); break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_MAXIMIZED: go_foreground(); break;
                case SDL_WINDOWEVENT_FOCUS_LOST: input_.cancel(); break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    window_resized();
                    exposed_ = true;
                    break;
                case SDL_WINDOWEVENT_EXPOSED: exposed_ = true; break;
                default: break;
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND: go_background(); break;
        case SDL_APP_DIDENTERFOREGROUND: go_foreground(); break;
        default: input_.handle(e); break;
    }
}

// Returns false when nothing that shows changed: no upload, nothing to present.
bool WindowRun::draw() {
    const Uint64 t0 = SDL_GetPerformanceCounter();
    const std::uint32_t* pixels = frame_.render();
    render_ticks_ += SDL_GetPerformanceCounter() - t0;
    const int w = frame_.width(), h = frame_.height();
    const ScriptPlayer::Finger* finger = session_.finger();
    const bool marked = finger && FingerMarker::strength(*finger, director().time()) > 0;
    // The finger marker is painted over a copy of the whole frame; it and its trail go whole.
    const bool whole = !drawn_ || frame_.whole() || marked || marker_.changed(finger, director().time());
    if (marked) {
        marked_.assign(pixels, pixels + std::size_t(w) * h);
        marker_.paint(marked_.data(), w, h, finger, director().time(), float(w) / director().win_size().width);
        pixels = marked_.data();
    } else {
        marker_.paint(nullptr, 0, 0, nullptr, 0);
    }
    if (whole) {
        SDL_UpdateTexture(texture_, nullptr, pixels, w * 4);
        parts_.clear();
        parts_.push_back({0, 0, w, h});
    } else {
        if (frame_.damage().empty()) return false;
        for (const PixelRect& r : frame_.damage()) {
            const SDL_Rect part{r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0};
            SDL_UpdateTexture(texture_, &part, pixels + std::size_t(r.y0) * w + r.x0, w * 4);
            parts_.push_back(part);
        }
    }
    drawn_ = true;
    return true;
}

void WindowRun::present() {
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    const int fw = frame_.width(), fh = frame_.height();
    const bool whole = exposed_ || !software_ || parts_.empty() || fw <= 0 || fh <= 0 ||
                       (parts_.size() == 1 && parts_[0].w == fw && parts_[0].h == fh);
    if (whole) {
        SDL_RenderClear(renderer_);
        SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
        SDL_RenderPresent(renderer_);
    } else {
        // The software renderer draws into the window's own surface: copy the changed parts
        // (a pixel wider, so the stretch blends their edges as the whole copy does) and send
        // only those to the screen.
        std::vector<SDL_Rect> shown;
        for (const SDL_Rect& p : parts_) {
            const int x0 = std::max(p.x - 1, 0), y0 = std::max(p.y - 1, 0);
            const int x1 = std::min(p.x + p.w + 1, fw), y1 = std::min(p.y + p.h + 1, fh);
            const SDL_Rect src{x0, y0, x1 - x0, y1 - y0};
            const int dx0 = int(std::int64_t(x0) * ow / fw), dy0 = int(std::int64_t(y0) * oh / fh);
            const int dx1 = int((std::int64_t(x1) * ow + fw - 1) / fw), dy1 = int((std::int64_t(y1) * oh + fh - 1) / fh);
            const SDL_Rect dst{dx0, dy0, dx1 - dx0, dy1 - dy0};
            SDL_RenderCopy(renderer_, texture_, &src, &dst);
            shown.push_back(dst);
        }
        SDL_RenderFlush(renderer_);
        SDL_UpdateWindowSurfaceRects(window_, shown.data(), int(shown.size()));
    }
    parts_.clear();
    exposed_ = false;
}

bool WindowRun::save_presented(const std::string& path, std::string& why) {
    if (!renderer_) {
        why = "the window is not open";
        return false;
    }
    // The texture still holds the presented frame: drawing it again and reading the back buffer
    // before the next present gives exactly what the window shows.
    if (!drawn_) draw();
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    std::vector<unsigned char> rgba(std::size_t(w) * h * 4);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ABGR8888, rgba.data(), w * 4) != 0) {
        why = std::string("cannot read the window back: ") + SDL_GetError();
        return false;
    }
    for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return write_png_rgba(rgba.data(), w, h, path, &why);
}

int WindowRun::run() {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "cannot start the desktop window (%s); run with --headless instead\n", SDL_GetError());
        return 1;
    }
    video_ = true;
    // Before the game launches, so that its first music and sounds are heard.
    auto mixer = std::make_unique<MixerAudio>();
    mixer_ = mixer.get();
    audio().set_backend(std::move(mixer));
    set_url_opener([](const std::string& url) { spawn_url_opener(url); });
    frame_.install();
    if (!open_window()) return 1;
    if (int rc = session_.boot()) return rc;
    SDL_SetWindowTitle(window_, director().view().title.c_str());
    director().view().exists = true;
    window_resized();
    session_.save_screenshot = [this](const std::string& path, std::string& why) { return save_presented(path, why); };

    const double freq = double(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    double deadline = double(last) / freq;
    const Uint64 began = last;
    long presented = 0, ticked = 0;
    double last_presented_at = 0;
    double first_present_ms = -1;
    SDL_Event e;
    // Tests that compare the window with a headless run need the same game time frame by frame.
    const bool fixed_step = std::getenv("SAGA_FIXED_STEP") != nullptr;
    while (!session_.done() && !quit_) {
        if (!director().animating()) {
            // In the background: no ticks, no frames, just wait to be woken.
            if (SDL_WaitEventTimeout(&e, kBackgroundWaitMs)) handle(e);
            while (!quit_ && SDL_PollEvent(&e)) handle(e);
            last = SDL_GetPerformanceCounter();
            deadline = double(last) / freq;
            continue;
        }
        while (!quit_ && SDL_PollEvent(&e)) handle(e);
        if (quit_) break;
        const Uint64 start = SDL_GetPerformanceCounter();
        const double dt =
            fixed_step ? director().animation_interval() : std::clamp(double(start - last) / freq, 0.0, kMaxDt);
        last = start;
        session_.frame(float(dt));
        mixer_->poll();
        ++ticked;
        // A picture that cannot have changed is neither drawn, uploaded nor presented again.
        // The last frame counts too, so a screenshot at exit is the moment the run ended.
        const bool changed = (frame_.needs_render() || marker_.changed(session_.finger(), director().time())) && draw();
        if (changed || exposed_) {
            present();
            ++presented;
            last_presented_at = director().time();
            if (first_present_ms < 0) {
                mark_first_present(frame_.width(), frame_.height());
                first_present_ms =
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - g_process_start).count();
            }
        }
        // Vsync may be absent (a virtual display): hold the frame rate to a steady cadence.
        const double interval = director().animation_interval();
        deadline += interval;
        const double now = double(SDL_GetPerformanceCounter()) / freq;
        if (deadline < now - interval) deadline = now;
        if (deadline > now + 0.001) SDL_Delay(Uint32((deadline - now) * 1000));
    }
    if (std::getenv("SAGA_WINDOW_STATS")) {
        const double wall = double(SDL_GetPerformanceCounter() - began) / freq;
        std::fprintf(stderr,
                     "window: %ld frames in %.2f s, %.1f frames a second, %ld presented (the last at %.2f s of game "
                     "time), %.2f ms a frame drawing, first frame %.1f ms after start\n",
                     ticked, wall, wall > 0 ? ticked / wall : 0.0, presented, last_presented_at,
                     presented ? 1000.0 * double(render_ticks_) / freq / double(presented) : 0.0, first_present_ms);
    }
    // Closing the window is a normal end: the store is flushed and the status is the game's.
    const int rc = session_.finish();
    session_.save_screenshot = nullptr;
    return rc;
}

}  // namespace

int run_window(Session& session) {
    WindowRun run(session);
    return run.run();
}

}  // namespace engine
