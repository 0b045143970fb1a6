#include "engine/backend/runner.h"

#include <cstdio>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "engine/backend/headless/stop_request.h"
#include "engine/backend/sdl/window.h"
#include "engine/core/director.h"
#include "engine/render/frame.h"
#include "engine/render/image_io.h"

namespace engine {

namespace {
constexpr int kOwnMappingBytes = 256 * 1024;
}  // namespace

int run_main(int argc, char** argv, Session::AppFactory factory) {
    catch_stop_requests();
#ifdef __GLIBC__
    // Decoded images and frames are megabytes each and come and go with the screens. Left to
    // itself the allocator raises its mmap threshold after the first such block is freed and
    // then carves the next ones out of its heap, where the holes they leave stay resident;
    // with a fixed threshold each one is its own mapping, given back whole when it goes.
    mallopt(M_MMAP_THRESHOLD, kOwnMappingBytes);
#endif
    RunOptions opts;
    if (auto err = parse_options(argc, argv, opts)) {
        std::fprintf(stderr, "shaadi-saga: %s\n%s", err->c_str(), usage_text());
        return 2;
    }
    if (opts.help) {
        std::fputs(usage_text(), stdout);
        return 0;
    }
    Session session(opts, std::move(factory));
    // Bad file arguments are reported before a window opens, alike in both modes.
    if (int rc = session.check_files()) return rc;
    if (opts.check) return 0;
    // The window sets up sound and drawing before it boots the game itself.
    if (!opts.headless) return run_window(session);
    if (int rc = session.boot()) return rc;
    install_transition_painter();
    // Headless frames are drawn only when a screenshot asks for one.
    session.save_screenshot = [](const std::string& path, std::string& why) {
        Framebuffer fb;
        render_frame(fb);
        return write_png(fb, path, &why);
    };
    while (!session.done()) session.frame(1.0f / 60.0f);
    return session.finish();
}

}  // namespace engine
