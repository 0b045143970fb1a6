// Hostile hosts: a flood of callbacks from other threads, and a URL opener pressed again and
// again.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "game/globals.h"
#include "game/progress_keys.h"
#include "bridge/Host_Callbacks.h"
#include "engine/backend/headless/harness.h"
#include "engine/core/director.h"
#include "engine/system/host.h"
#include "engine/system/store.h"
#include "engine/system/trace.h"
#include "engine/system/url.h"

namespace {

// Both callback tests share this fixture. The globals are reset on both sides of a test, so
// neither sees values left by the other, and an empty scene runs so that a tick has a frame in
// which raised callbacks are handled.
struct HostFlood : ::testing::Test {
    engine::Harness h;
    void SetUp() override {
        reset_globals();
        host_callbacks::register_all();
        engine::director().run_with_scene(engine::Scene::create());
        h.tick();
    }
    void TearDown() override { reset_globals(); }
};

TEST_F(HostFlood, AFloodRunsOncePerFrameWithItsLatestValueAndOneStoreWrite) {
    constexpr int kRaises = 20000;
    // The check below uses the difference, so writes made before the flood do not count against
    // it.
    const std::uint64_t writes_before = engine::store().file_writes();
    std::vector<std::thread> hosts;
    // Each thread raises both callbacks 10000 times, 40000 raises in all, which is 2 * kRaises.
    // Thread 0 sends "1.5" and thread 1 sends "2.5".
    for (int t = 0; t < 2; ++t)
        hosts.emplace_back([t] {
            for (int n = 0; n < kRaises / 2; ++n) {
                engine::raise_host_callback("callScaleMyView", std::to_string(1 + t) + ".5");
                engine::raise_host_callback("callCheckFullScreenAdStatus", "");
            }
        });
    // Joining before the tick puts every raise ahead of that one frame; a raise arriving later
    // would fall out of the counted total.
    for (auto& t : hosts) t.join();
    engine::trace().clear();
    h.tick();
    const auto lines = engine::trace().of_type("host_callback");
    ASSERT_EQ(lines.size(), 2u) << "one run for each callback raised";
    int raised = 0;
    for (auto& e : lines) raised += std::stoi(e.get("count"));
    EXPECT_EQ(raised, 2 * kRaises);
    const float ratio = engine::store().get_float(progress::kAdScaleRatio);
    // Which thread raises last is up to the scheduler, so either value may win. Both are exact in
    // binary floating point, so == is enough.
    EXPECT_TRUE(ratio == 1.5f || ratio == 2.5f) << ratio;
    for (auto& e : lines)
        if (e.get("name") == "callScaleMyView") {
            EXPECT_EQ(std::stof(e.get("value")), ratio) << "the latest is stored";
        }
    EXPECT_TRUE(engine::store().get_bool(progress::kFullScreenAdStatus));
    EXPECT_LE(engine::store().file_writes() - writes_before, 2u) << "not one write per callback";
    // The next frame has nothing left to run.
    engine::trace().clear();
    h.tick();
    EXPECT_TRUE(engine::trace().of_type("host_callback").empty());
}

TEST_F(HostFlood, CallbacksOfDifferentFramesEachRunAndKeepTheirOrder) {
    engine::raise_host_callback("callSetRewardedVideoClosed", "true");
    engine::raise_host_callback("callCheckRewardedVideoAdStatus", "");
    h.tick();
    engine::raise_host_callback("callSetRewardedVideoClosed", "true");
    h.tick();
    std::vector<std::string> names;
    // The trace is not cleared between the two ticks, so it holds both frames in order, and the
    // repeated name shows that merging stops at the frame boundary.
    for (auto& e : engine::trace().of_type("host_callback")) {
        names.push_back(e.get("name"));
        EXPECT_FALSE(e.has("count")) << "a single raise has no count";
    }
    EXPECT_EQ(names, (std::vector<std::string>{"callSetRewardedVideoClosed", "callCheckRewardedVideoAdStatus",
                                               "callSetRewardedVideoClosed"}));
}

// Children of this process that have ended but were never waited for.
int zombie_children() {
    // Returns -1 when /proc cannot be opened, which ends the wait loop below but still fails the
    // final comparison with 0.
    int zombies = 0;
    DIR* proc = opendir("/proc");
    if (!proc) return -1;
    const std::string me = std::to_string(getpid());
    while (dirent* e = readdir(proc)) {
        if (e->d_name[0] < '0' || e->d_name[0] > '9') continue;
        std::ifstream in(std::string("/proc/") + e->d_name + "/stat");
        std::string line;
        // A process may vanish between the listing and this read; it is then skipped.
        if (!std::getline(in, line)) continue;
        // pid (comm) state ppid ...: comm may hold spaces, so read after the last ')'.
        std::istringstream rest(line.substr(line.rfind(')') + 1));
        std::string state, ppid;
        // For "123 (a b) Z 77", the text after the last ')' gives state "Z" and ppid "77".
        rest >> state >> ppid;
        if (state == "Z" && ppid == me) ++zombies;
    }
    closedir(proc);
    return zombies;
}

TEST(UrlOpener, EveryOpenerStartedIsReaped) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(SAGA_TEST_OUT_DIR) / ("url_opener_" + std::to_string(getpid()));
    fs::create_directories(dir);
    const fs::path log = dir / "opened.txt";
    {
        // The inner block closes the script before it is run, so its text is flushed and no write
        // handle stays open on it.
        std::ofstream script(dir / "xdg-open");
        script << "#!/bin/sh\necho \"$1\" >> '" << log.string() << "'\n";
    }
    fs::permissions(dir / "xdg-open", fs::perms::owner_all);
    const std::string old_path = std::getenv("PATH") ? std::getenv("PATH") : "";
    // The directory goes first, so this xdg-open is found ahead of an installed one.
    setenv("PATH", (dir.string() + ":" + old_path).c_str(), 1);
    constexpr int kPresses = 12;
    for (int i = 0; i < kPresses; ++i) EXPECT_TRUE(engine::spawn_url_opener("https://example.com/" + std::to_string(i)));
    setenv("PATH", old_path.c_str(), 1);
    // The openers end on their own; each must then be reaped, not left behind.
    auto opened = [&] {
        std::ifstream in(log);
        int lines = 0;
        for (std::string l; std::getline(in, l);) ++lines;
        return lines;
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Both conditions are needed: an opener writes its line before it ends, and zero zombies may
    // only mean that some have not run yet. On a timeout the checks below report the failure.
    while ((opened() < kPresses || zombie_children() > 0) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(opened(), kPresses);
    EXPECT_EQ(zombie_children(), 0);
    EXPECT_FALSE(engine::spawn_url_opener("file:///etc/passwd")) << "only web addresses are opened";
    fs::remove_all(dir);
}

}  // namespace
