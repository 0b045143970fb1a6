// The launch sequence: store defaults, their order in the trace, and the first screens.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "app_fixture.h"
#include "engine/core/director.h"
#include "engine/system/audio.h"
#include "engine/system/store.h"

namespace {

// The unlock defaults, written out independently of the game's own table.
std::map<std::string, bool> expected_defaults() {
    // Holds every key the store should have after a launch: 1 + 15 + 10 + 110 + 30 + 3 = 169.
    std::map<std::string, bool> m;
    m["firstLoad"] = true;
    const std::set<int> locked_levels{3, 6, 9, 12, 15};
    for (int i = 1; i <= 15; ++i) m["Level_Open[" + std::to_string(i) + "]"] = !locked_levels.count(i);
    const std::set<int> locked_designs{4, 7, 10};
    for (int i = 1; i <= 10; ++i) m["HMehndi_Open[" + std::to_string(i) + "]"] = !locked_designs.count(i);
    // Only categories 8, 10 and 11 have locked designs, three each, so 9 of the 110 start false.
    for (int c = 1; c <= 11; ++c)
        for (int j = 1; j <= 10; ++j)
            m["Makeup_Open[" + std::to_string(c) + "][" + std::to_string(j) + "]"] =
                !((c == 8 || c == 10 || c == 11) && (j == 4 || j == 7 || j == 10));
    // Category 1 alone has locks, on designs 1, 4 and 7; the other 27 of 30 are open.
    for (int c = 1; c <= 3; ++c)
        for (int j = 1; j <= 10; ++j)
            m["Dressup_Open[" + std::to_string(c) + "][" + std::to_string(j) + "]"] =
                !(c == 1 && (j == 1 || j == 4 || j == 7));
    m["FullScreenAdStatus"] = false;
    m["RewardedVideoAdStatus"] = false;
    m["isVideoCompleted"] = false;
    return m;
}

// The launch's store writes in the order they must happen.
std::vector<std::string> expected_write_order() {
    // The tables are interleaved, not written one by one: for each i come the level, the mehndi
    // design, then ten makeup and ten dressup keys. Dressup drops out after i = 3, mehndi after 10
    // and makeup after 11, so 12 to 15 write levels alone. The three advertisement flags are left
    // out, since host calls fall between them.
    std::vector<std::string> keys{"firstLoad"};
    for (int i = 1; i <= 15; ++i) {
        keys.push_back("Level_Open[" + std::to_string(i) + "]");
        if (i <= 10) keys.push_back("HMehndi_Open[" + std::to_string(i) + "]");
        if (i <= 11)
            for (int j = 1; j <= 10; ++j)
                keys.push_back("Makeup_Open[" + std::to_string(i) + "][" + std::to_string(j) + "]");
        if (i <= 3)
            for (int j = 1; j <= 10; ++j)
                keys.push_back("Dressup_Open[" + std::to_string(i) + "][" + std::to_string(j) + "]");
    }
    return keys;
}

using Launch = Launched;

TEST_F(Launch, FreshStoreHoldsExactlyTheDefaults) {
    launch();
    const auto expected = expected_defaults();
    const auto& values = engine::store().values();
    // Equal sizes, together with finding each expected key below, rule out extra keys.
    ASSERT_EQ(values.size(), expected.size());
    for (const auto& [key, value] : expected) {
        auto it = values.find(key);
        ASSERT_NE(it, values.end()) << key;
        ASSERT_TRUE(std::holds_alternative<bool>(it->second)) << key;
        EXPECT_EQ(std::get<bool>(it->second), value) << key;
    }
    // And the same on disk.
    engine::SettingsStore reread;
    // A second store opened on the same path sees what was really saved, not what the game's store
    // holds in memory.
    reread.open(h.store_path());
    EXPECT_EQ(reread.values(), values);
}

TEST_F(Launch, UnlocksFromTheLastRunAreLockedAgain) {
    // The last run had the store to itself: this one has not opened it yet.
    engine::store().reset();
    {
        // Stands in for the earlier run, with one unlock from each of the four tables; its scope
        // ends before the game's store opens the file.
        engine::SettingsStore previous;
        previous.open(h.store_path());
        for (const char* key : {"Level_Open[3]", "HMehndi_Open[4]", "Makeup_Open[8][4]", "Dressup_Open[1][7]"})
            previous.set_bool(key, true);
        ASSERT_TRUE(previous.flush());
    }
    engine::store().open(h.store_path());
    // Proves that the unlock reached the file; without it the test could pass on a store that
    // never held one.
    ASSERT_TRUE(engine::store().get_bool("Level_Open[3]"));
    launch();
    // Asking with true as the fallback makes a missing key fail too: the launch must have stored
    // false.
    for (const char* key : {"Level_Open[3]", "HMehndi_Open[4]", "Makeup_Open[8][4]", "Dressup_Open[1][7]"})
        EXPECT_FALSE(engine::store().get_bool(key, true)) << key;
}

// Most of these names lie one step outside a table, such as levels 0 and 16, where a loop with a
// wrong bound would write.
TEST_F(Launch, KeysOutsideTheTablesAreNeverWritten) {
    launch();
    // Long enough to go past the loading screen, which ends at 2.1 seconds.
    h.advance(3);
    for (const char* key : {"Level_Open[16]", "Level_Open[0]", "HMehndi_Open[11]", "Makeup_Open[12][1]",
                            "Makeup_Open[1][11]", "Dressup_Open[4][1]", "isVideoClosed", "AdScaleRatio"}) {
        EXPECT_FALSE(engine::store().has(key)) << key;
        // The trace also shows a key that was written and removed again, which the store alone
        // would not.
        for (auto& e : engine::trace().of_type("store")) EXPECT_NE(e.get("key"), key);
    }
    EXPECT_FALSE(engine::store().get_bool("Level_Open[16]"));
}

// Walks the trace once from the start. Types that are not watched are skipped, but among the six
// watched ones every event must come exactly in this order, so an extra write or sound also fails.
TEST_F(Launch, TraceShowsTheSequenceInOrder) {
    launch();
    const auto& ev = engine::trace().events();
    std::size_t i = 0;
    // Each call uses up the event it returns, and null means the trace has run out.
    auto next_of = [&](const std::set<std::string>& types) -> const engine::TraceEvent* {
        while (i < ev.size() && !types.count(ev[i].type)) ++i;
        return i < ev.size() ? &ev[i++] : nullptr;
    };
    const std::set<std::string> watched{"music", "volume", "store", "flush", "host_call", "scene"};

    auto* e = next_of(watched);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->type, "music");
    EXPECT_EQ(e->get("file"), "Bg_Music.mp3");
    EXPECT_EQ(e->get("loop"), "true");
    e = next_of(watched);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->type, "volume");
    EXPECT_FLOAT_EQ(std::stof(e->get("music")), 0.2f);

    // Takes two events, the write and its own flush, so writes gathered under a single flush would
    // fail. A failed ASSERT in here leaves only the lambda.
    auto expect_write = [&](const std::string& key, const char* value) {
        auto* w = next_of(watched);
        ASSERT_TRUE(w) << key;
        EXPECT_EQ(w->type, "store") << key;
        EXPECT_EQ(w->get("key"), key);
        if (value) {
            EXPECT_EQ(w->get("value"), value) << key;
        }
        auto* f = next_of(watched);
        ASSERT_TRUE(f) << key;
        EXPECT_EQ(f->type, "flush") << "a flush right after " << key;
    };
    const auto defaults = expected_defaults();
    for (const auto& key : expected_write_order()) expect_write(key, defaults.at(key) ? "true" : "false");

    // Each request to the host has its place among the flags: the interstitial is asked for after
    // its status is cleared, the rewarded video after both of its flags.
    expect_write("FullScreenAdStatus", "false");
    e = next_of(watched);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->type, "host_call");
    EXPECT_EQ(e->get("method"), "requestNewInterstitial");
    expect_write("RewardedVideoAdStatus", "false");
    expect_write("isVideoCompleted", "false");
    e = next_of(watched);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->get("method"), "requestNewRewardedVideo");
    e = next_of(watched);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->type, "scene");
    EXPECT_EQ(e->get("name"), "Loading_Screen");
    // Time 0 means the first scene was put up during the launch itself, before any frame ran.
    EXPECT_DOUBLE_EQ(e->t, 0.0);
    EXPECT_EQ(e->get("transition"), "none");
}

TEST_F(Launch, FirstLoadingScreenOpensTheMainMenuAfter2_1sWithoutTransition) {
    launch();
    const std::size_t mark = engine::trace().events().size();
    // Stops two frames early, at about 2.067 seconds, where the loading screen must still be up;
    // three more frames reach about 2.117 and cross the mark.
    h.advance(2.1 - 2 * kFrame);
    EXPECT_EQ(h.scene_name(), "Loading_Screen");
    h.advance(3 * kFrame);
    auto scenes = scenes_since(mark);
    ASSERT_EQ(scenes.size(), 1u);
    EXPECT_EQ(scenes[0].get("name"), "MainScreen");
    EXPECT_EQ(scenes[0].get("transition"), "none");
    // The switch can only happen on a frame, so it may be one frame off, plus a little for
    // rounding.
    EXPECT_NEAR(scenes[0].t, 2.1, kFrame + 1e-6);
    EXPECT_EQ(First_Time, 1);
}

TEST_F(Launch, StartupPathShowsNoAdvertisement) {
    launch();
    // Past the change to the main menu at 2.1 seconds, so both first screens are covered.
    h.advance(2.5);
    EXPECT_TRUE(host_calls("ShowFullScreenAd").empty());
    // Requesting an advertisement is allowed, once; showing it is not.
    EXPECT_EQ(host_calls("requestNewInterstitial").size(), 1u);
    EXPECT_EQ(app->simulated_host()->overlay(), nullptr);
}

TEST_F(Launch, BackgroundStopsOnlyTheFrameLoop) {
    launch();
    h.advance(2.5);
    auto* before = h.scene();
    // Counted before the pause, so any sound call made on the way out or back changes the total.
    const std::size_t audio_calls = engine::audio().calls().size();
    app->did_enter_background();
    EXPECT_FALSE(engine::director().animating());
    app->will_enter_foreground();
    EXPECT_TRUE(engine::director().animating());
    EXPECT_EQ(engine::audio().calls().size(), audio_calls);
    h.tick(2);
    // The same pointer after two more ticks shows that coming back did not rebuild or replace the
    // scene.
    EXPECT_EQ(h.scene(), before);
}

TEST_F(Launch, ViewAndSurfaceAreConfigured) {
    launch();
    const auto& view = engine::director().view();
    EXPECT_EQ(view.title, "Shaadi_Saga");
    EXPECT_EQ(view.design_size, engine::Size(768, 1024));
    EXPECT_DOUBLE_EQ(engine::director().animation_interval(), 1.0 / 60.0);
    // The order is red, green, blue, alpha, depth, stencil, samples: 8 bits for each colour
    // channel, 24 for depth, 8 for stencil and no multisampling.
    const auto a = app->surface_attributes();
    EXPECT_EQ(std::vector<int>({a.red, a.green, a.blue, a.alpha, a.depth, a.stencil, a.samples}),
              std::vector<int>({8, 8, 8, 8, 24, 8, 0}));
}

TEST_F(Launch, ResetProcessStateRestoresTheGlobals) {
    launch();
    // Each global gets a value other than the one expected below, so a reset that forgets one is
    // noticed.
    Selected_Level = 9;
    First_Time = 1;
    music = 1;
    Open_Reward = true;
    Complete_Ad = true;
    Show_Reward_Ad = true;
    Even_Odd_Maintain[0] = 3;
    // Index 49 lies far from index 0, so clearing just the front of the array would leave this 7
    // for the loop to find.
    Even_Odd_Maintain[49] = 7;
    app->reset_process_state();
    EXPECT_EQ(Selected_Level, 1);
    EXPECT_EQ(First_Time, 0);
    EXPECT_EQ(music, 0);
    EXPECT_FALSE(Open_Reward);
    EXPECT_FALSE(Complete_Ad);
    EXPECT_FALSE(Show_Reward_Ad);
    for (int v : Even_Odd_Maintain) EXPECT_EQ(v, 0);
}

}  // namespace
