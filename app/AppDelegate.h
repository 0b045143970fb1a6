// The application object: the launch sequence, background/foreground and the in-process
// relaunch reset.
#pragma once

#include <memory>
#include <string>

#include "engine/system/application.h"

class SimulatedHost;

class AppDelegate : public engine::Application {
public:
    // host_video picks how the simulated host's rewarded video ends: "complete", "close"
    // or "never". It only matters when no JavaVM answers the bridge.
    explicit AppDelegate(std::string host_video = "complete");
    ~AppDelegate() override;

    engine::SurfaceAttributes surface_attributes() override;
    bool did_finish_launching() override;
    void did_enter_background() override;
    void will_enter_foreground() override;
    void reset_process_state() override;
    bool screen_covered() const override;

    SimulatedHost* simulated_host() const { return host_.get(); }

private:
    std::string host_video_;
    std::unique_ptr<SimulatedHost> host_;
};
