#include <memory>

#include "app/AppDelegate.h"
#include "engine/backend/headless/options.h"
#include "engine/backend/runner.h"
#include "engine/core/director.h"

int main(int argc, char** argv) {
    // The runner parses the command line itself; the game only needs the host video choice.
    engine::RunOptions opts;
    const std::string host_video = engine::parse_options(argc, argv, opts) ? "complete" : opts.host_video;
    const int status =
        engine::run_main(argc, argv, [host_video] { return std::make_unique<AppDelegate>(host_video); });
    // Scenes go before static destruction, while the input dispatcher they unregister from lives.
    engine::director().reset();
    return status;
}
