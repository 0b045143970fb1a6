// A launched game on the headless harness, with the process-wide globals fresh.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "bridge/SimulatedHost.h"
#include "game/globals.h"
#include "engine/backend/headless/harness.h"
#include "engine/system/trace.h"

struct Launched : ::testing::Test {
    engine::Harness h;
    std::unique_ptr<AppDelegate> app;

    // Reset before as well as after, so a test does not depend on what ran earlier in the process.
    void SetUp() override { reset_globals(); }
    void TearDown() override {
        // The app goes first, so anything its destructor does to the globals is wiped by the
        // reset.
        app.reset();
        reset_globals();
    }
    void launch(const std::string& host_video = "complete") {
        app = std::make_unique<AppDelegate>(host_video);
        // A failed ASSERT leaves launch() only; the calling test carries on.
        ASSERT_TRUE(app->did_finish_launching());
    }
};

// Scene trace events after index `from`.
inline std::vector<engine::TraceEvent> scenes_since(std::size_t from) {
    // Events are copied, so the result stays valid while the trace grows.
    std::vector<engine::TraceEvent> out;
    const auto& ev = engine::trace().events();
    for (std::size_t i = from; i < ev.size(); ++i)
        if (ev[i].type == "scene") out.push_back(ev[i]);
    return out;
}

inline std::vector<engine::TraceEvent> host_calls(const std::string& method) {
    // Searches the whole trace, launch included.
    std::vector<engine::TraceEvent> out;
    for (auto& e : engine::trace().of_type("host_call"))
        if (e.get("method") == method) out.push_back(e);
    return out;
}

constexpr double kFrame = 1.0 / 60.0;
