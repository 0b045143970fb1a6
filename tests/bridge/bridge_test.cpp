// The bridge calls, the native callbacks' effects and their threading.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "game/globals.h"
#include "bridge/BridgeClass.h"
#include "bridge/Host_Callbacks.h"
#include "engine/backend/headless/harness.h"
#include "engine/core/director.h"
#include "engine/system/host.h"
#include "engine/system/java.h"
#include "engine/system/store.h"
#include "engine/system/trace.h"

namespace {

// gtest builds a new fixture for each test, so its members start afresh. The globals outlive it,
// which is why they are reset both before and after.
struct Bridge : ::testing::Test {
    engine::Harness h;
    std::vector<std::string> answered;  // methods the fake host received
    void SetUp() override {
        reset_globals();
        host_callbacks::register_all();
        engine::director().run_with_scene(engine::Scene::create());
        // Stands in for the Java side. It checks that each call goes to the one activity class
        // with no arguments and no result, which is what ()V means, and records the method.
        // Returning true says the call was answered.
        engine::java::set_fallback_host([this](const std::string& cls, const std::string& m, const std::string& sig,
                                               const std::vector<engine::java::Arg>& args) {
            EXPECT_EQ(cls, "org/shaadisaga/HostActivity");
            EXPECT_EQ(sig, "()V");
            EXPECT_TRUE(args.empty());
            answered.push_back(m);
            return true;
        });
    }
    void TearDown() override {
        // The handler holds a pointer to this fixture, so it must be taken out before the fixture
        // is destroyed.
        engine::java::set_fallback_host(nullptr);
        reset_globals();
    }
    // Store writes traced since `from`, as "key=value".
    static std::vector<std::string> writes_since(std::size_t from) {
        // Events keep their order, so comparing this list also checks the order of the writes.
        std::vector<std::string> out;
        const auto& ev = engine::trace().events();
        for (std::size_t i = from; i < ev.size(); ++i)
            if (ev[i].type == "store") out.push_back(ev[i].get("key") + "=" + ev[i].get("value"));
        return out;
    }
};

struct CallCase {
    const char* name;
    void (*call)();
    const char* method;
    std::vector<std::string> writes;
    bool sets_show_reward_ad;
};

TEST_F(Bridge, EachCallWritesItsKeysThenReachesItsMethod) {
    const std::vector<CallCase> cases = {
        {"requestFullScreenAd", &BridgeClass::requestFullScreenAd, "requestNewInterstitial",
         {"FullScreenAdStatus=false"}, false},
        {"showFullScreenAd", &BridgeClass::showFullScreenAd, "ShowFullScreenAd", {}, false},
        {"requestRewardedVideo", &BridgeClass::requestRewardedVideo, "requestNewRewardedVideo",
         {"RewardedVideoAdStatus=false", "isVideoCompleted=false"}, false},
        {"showRewardedVideo", &BridgeClass::showRewardedVideo, "ShowRewardedVideo",
         {"isVideoClosed=false", "isVideoCompleted=false"}, true},
        {"shareImage", &BridgeClass::shareImage, "openShare", {}, false},
        {"rateUs", &BridgeClass::rateUs, "RateUs", {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The keys start true, the opposite of what the calls write, and are flushed so that
        // dirty() afterwards speaks only of the call itself.
        engine::store().set_bool("FullScreenAdStatus", true);
        engine::store().set_bool("RewardedVideoAdStatus", true);
        engine::store().set_bool("isVideoCompleted", true);
        engine::store().set_bool("isVideoClosed", true);
        engine::store().flush();
        Show_Reward_Ad = false;
        answered.clear();
        // Taken after the setup writes, so they are not counted as the call's.
        const std::size_t mark = engine::trace().events().size();
        c.call();
        EXPECT_EQ(answered, std::vector<std::string>{c.method});
        EXPECT_EQ(writes_since(mark), c.writes);
        EXPECT_EQ(bool(Show_Reward_Ad), c.sets_show_reward_ad);
        // Writes are flushed at once and come before the call.
        const auto& ev = engine::trace().events();
        // Walks the events of this call. For requestRewardedVideo the order is store, flush,
        // store, flush, host_call: each write is followed at once by its flush, and none comes
        // after the call. The host may answer as soon as it is called, so a late write could undo
        // its answer.
        std::size_t call_at = 0;
        for (std::size_t i = mark; i < ev.size(); ++i) {
            if (ev[i].type == "store") {
                ASSERT_LT(i + 1, ev.size());
                EXPECT_EQ(ev[i + 1].type, "flush");
            }
            if (ev[i].type == "host_call") call_at = i;
        }
        EXPECT_EQ(ev[call_at].get("method"), c.method);
        for (std::size_t i = call_at; i < ev.size(); ++i) EXPECT_NE(ev[i].type, "store");
        EXPECT_FALSE(engine::store().dirty());
    }
}

TEST_F(Bridge, AHostWithoutTheMethodIsSilent) {
    engine::java::set_fallback_host(nullptr);
    BridgeClass::showFullScreenAd();
    BridgeClass::requestRewardedVideo();
    EXPECT_EQ(engine::trace().of_type("host_call").size(), 2u);
    EXPECT_EQ(engine::trace().of_type("host_call")[0].get("via"), "none");
    // The default given here is true, so reading false proves that the key was written even though
    // no host answered.
    EXPECT_FALSE(engine::store().get_bool("RewardedVideoAdStatus", true));
}

struct CallbackCase {
    const char* name;
    const char* value;
    // Key and expected value after the frame; none means the store is not written at all.
    std::vector<std::pair<std::string, std::string>> keys;
    bool complete_ad;
};

TEST_F(Bridge, CallbacksTakeEffectOnTheNextFrame) {
    // A closed or completed callback with false writes nothing, rather than storing false, and a
    // scale of nan or wide is dropped.
    const std::vector<CallbackCase> cases = {
        {"callCheckFullScreenAdStatus", "", {{"FullScreenAdStatus", "true"}}, false},
        {"callCheckRewardedVideoAdStatus", "", {{"RewardedVideoAdStatus", "true"}}, false},
        {"callSetRewardedVideoClosed", "true", {{"isVideoClosed", "true"}}, false},
        {"callSetRewardedVideoClosed", "false", {}, false},
        {"callSetRewardedVideoCompleted", "true", {{"isVideoCompleted", "true"}}, true},
        {"callSetRewardedVideoCompleted", "false", {}, false},
        {"callScaleMyView", "1.25", {{"AdScaleRatio", "1.25"}}, false},
        {"callScaleMyView", "nan", {}, false},
        {"callScaleMyView", "wide", {}, false},
        {"callSetAppType", "7", {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.value);
        // Starting from false and 0.5, an expected value can come only from the callback.
        for (const char* k : {"FullScreenAdStatus", "RewardedVideoAdStatus", "isVideoClosed", "isVideoCompleted"})
            engine::store().set_bool(k, false);
        engine::store().set_float("AdScaleRatio", 0.5f);
        engine::store().flush();
        Complete_Ad = false;
        // A copy, so later writes to the store do not change it.
        const auto before = engine::store().values();
        const std::size_t mark = engine::trace().events().size();
        ASSERT_TRUE(engine::raise_host_callback(c.name, c.value));
        EXPECT_EQ(bool(Complete_Ad), c.complete_ad) << "the flag is set at once";
        EXPECT_EQ(engine::store().values(), before) << "no store write before the main thread's frame";
        // The callbacks leave their store writes to the main thread, and this frame runs them.
        h.tick();
        // Values are read as text. 1.25 is exact in binary, so the float comes back with the same
        // digits.
        for (auto& [key, value] : c.keys) EXPECT_EQ(engine::store().get_string(key), value) << key;
        EXPECT_FALSE(engine::store().dirty());
        bool traced = false, written = false;
        const auto& ev = engine::trace().events();
        for (std::size_t i = mark; i < ev.size(); ++i) {
            if (ev[i].type == "host_callback" && ev[i].get("name") == c.name) traced = true;
            if (ev[i].type == "store") written = true;
        }
        // Equal values alone would miss a write of false over false, so the trace is searched as
        // well.
        if (c.keys.empty()) {
            EXPECT_EQ(engine::store().values(), before);
            EXPECT_FALSE(written);
        }
        // For the two rejected scales, nan and wide, the test leaves open whether the trace shows
        // the callback.
        if (std::string(c.name) != "callScaleMyView" || std::string(c.value) == "1.25") {
            EXPECT_TRUE(traced);
        }
    }
}

TEST_F(Bridge, BackFromTheHostEndsTheGameOnTheMainThread) {
    ASSERT_TRUE(engine::raise_host_callback("callBackOnKeyBack", ""));
    // Raising the callback must not end the game by itself; the next frame does, with status 0 for
    // a normal exit.
    EXPECT_FALSE(engine::director().ended());
    h.tick();
    EXPECT_TRUE(engine::director().ended());
    EXPECT_EQ(engine::director().exit_status(), 0);
}

TEST_F(Bridge, CompletionFromAnotherThreadSetsTheFlagAndDefersTheWrite) {
    engine::store().set_bool("isVideoCompleted", false);
    // Calls the function directly, not by name. After the join the callback has returned, so the
    // checks see its effect without racing it.
    std::thread host([] { host_callbacks::callSetRewardedVideoCompleted(true); });
    host.join();
    EXPECT_TRUE(Complete_Ad);
    EXPECT_FALSE(engine::store().get_bool("isVideoCompleted"));
    h.tick();
    EXPECT_TRUE(engine::store().get_bool("isVideoCompleted"));
    // A completion nobody asked for sets the flag but unlocks nothing.
    EXPECT_FALSE(Show_Reward_Ad);
    EXPECT_FALSE(engine::store().get_bool("Level_Open[3]"));
}

TEST_F(Bridge, ManyHostThreadsRaceWithTheFrameLoopSafely) {
    std::vector<std::thread> hosts;
    for (int i = 0; i < 4; ++i)
        hosts.emplace_back([] {
            for (int n = 0; n < 50; ++n) {
                engine::raise_host_callback("callCheckFullScreenAdStatus", "");
                engine::raise_host_callback("callSetRewardedVideoCompleted", "true");
            }
        });
    // These frames overlap the raises. Whatever arrives after the last of them is picked up by the
    // one more tick that follows the joins, without which the final checks could miss it.
    for (int f = 0; f < 20; ++f) h.tick();
    for (auto& t : hosts) t.join();
    h.tick();
    EXPECT_TRUE(engine::store().get_bool("FullScreenAdStatus"));
    EXPECT_TRUE(engine::store().get_bool("isVideoCompleted"));
    // Raises that wait for the same frame are run once; the trace still counts every one.
    int raised = 0;
    // An event that stands for several raises carries their count; one without it stands for a
    // single raise. Four threads raise two callbacks 50 times each: 4 * 50 * 2 = 400.
    for (auto& e : engine::trace().of_type("host_callback")) raised += e.has("count") ? std::stoi(e.get("count")) : 1;
    EXPECT_EQ(raised, 400);
}

TEST(HostFlag, ParsesTheUsualSpellings) {
    struct {
        const char* text;
        bool flag;
    } cases[] = {{"true", true}, {"1", true}, {"yes", true}, {"false", false}, {"0", false}, {"", false}, {"TRUEISH", false}};
    // Both an empty text and a longer word such as TRUEISH give false, so starting like a known
    // spelling is not enough.
    for (auto& c : cases) EXPECT_EQ(host_callbacks::parse_flag(c.text), c.flag) << c.text;
}

}  // namespace
