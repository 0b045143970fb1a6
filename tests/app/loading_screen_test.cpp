// The loading screen's two animations, its advertisement step and the level router.
#include <gtest/gtest.h>

#include "app/Level_Router.h"
#include "app/Loading_Screen.h"
#include "app/loading_visuals.h"
#include "app_fixture.h"
#include "engine/core/director.h"
#include "engine/fx/progress_timer.h"
#include "engine/system/audio.h"
#include "engine/system/store.h"

namespace {

// Past the start-up animation, on the main menu (stand-in).
struct AfterStartup : Launched {
    void SetUp() override {
        Launched::SetUp();
        launch();
        // The start-up animation hands over at 2.1 s. First_Time is 1 from then on, so loading
        // screens opened later take the level route.
        h.advance(2.2);
        ASSERT_EQ(First_Time, 1);
    }
    // Opens a loading screen the way the menus do; returns the trace index before it.
    std::size_t open_loading(int level, bool show_ad) {
        // The mark precedes the replacement, so scenes_since(mark)[0] is the loading screen itself
        // and [1] is what it leads to. The one tick lets the new scene take over.
        const std::size_t mark = engine::trace().events().size();
        engine::director().replace_scene(Loading_Screen::createScene(level, show_ad),
                                         engine::TransitionKind::page_forward, 0.7f);
        h.tick();
        return mark;
    }
    double now() const { return engine::director().time(); }
};

TEST_F(AfterStartup, PlayFromTheMainMenuLeadsToLevelSelectionAfter1s) {
    ASSERT_EQ(h.scene_name(), "MainScreen");
    h.advance(2.2);  // the buttons have popped in
    const std::size_t mark = engine::trace().events().size();
    h.tap(384, 150);  // play, then its 0.2 s press feedback
    h.advance(0.2 - 2 * kFrame);
    auto scenes = scenes_since(mark);
    ASSERT_EQ(scenes.size(), 1u);
    EXPECT_EQ(scenes[0].get("name"), "Loading_Screen");
    // Taken from the trace, so the 1.0 s wait is measured from the real opening and not from the
    // tap.
    const double opened = scenes[0].t;
    ASSERT_EQ(h.layer<Loading_Screen>()->level(), 0);
    // Two frames short of the second there must still be one scene event; three frames later there
    // must be two.
    h.advance(1.0 - 2 * kFrame);
    EXPECT_EQ(scenes_since(mark).size(), 1u);
    h.advance(3 * kFrame);
    scenes = scenes_since(mark);
    ASSERT_EQ(scenes.size(), 2u);
    EXPECT_EQ(scenes[1].get("name"), "Level_Screen");
    EXPECT_EQ(scenes[1].get("transition"), "page_forward");
    EXPECT_FLOAT_EQ(std::stof(scenes[1].get("duration")), 0.7f);
    EXPECT_NEAR(scenes[1].t - opened, 1.0, kFrame + 1e-6);
}

TEST_F(AfterStartup, LevelSelectionStandInOpensTheSelectedLevel) {
    Selected_Level = 4;
    open_loading(0, false);
    // 1.0 s of loading and the 0.7 s page turn leave 1.1 s for the card.
    h.advance(2.8);  // the page turn is over and the card has slid in
    ASSERT_EQ(h.scene_name(), "Level_Screen");
    const std::size_t mark = engine::trace().events().size();
    h.tap(384, 512);  // the card, then its 1.0 s star burst
    h.advance(1.0 - 2 * kFrame);
    ASSERT_EQ(h.layer<Loading_Screen>()->level(), 4);
    // Long enough for the loading screen's 1.0 s wait; the two events are that screen and then the
    // spa.
    h.advance(1.1);
    auto scenes = scenes_since(mark);
    ASSERT_EQ(scenes.size(), 2u);
    EXPECT_EQ(scenes[1].get("name"), "Bridal_Spa_View");
}

TEST_F(AfterStartup, ShowAdShowsTheBadgeAndCallsTheHostAtHalfASecond) {
    // Counted first and compared as a difference, so earlier calls don't matter.
    const std::size_t before = host_calls("ShowFullScreenAd").size();
    open_loading(5, true);
    // open_loading has already run one frame, so the screen opened one frame ago.
    const double opened = now() - kFrame;
    auto* screen = h.layer<Loading_Screen>();
    ASSERT_TRUE(screen);
    EXPECT_TRUE(screen->ad_badge()->visible());
    // Brackets the half second: no call just before it, exactly one just after.
    h.advance(0.5 - 2 * kFrame);
    EXPECT_EQ(host_calls("ShowFullScreenAd").size(), before);
    h.advance(3 * kFrame);
    auto shows = host_calls("ShowFullScreenAd");
    ASSERT_EQ(shows.size(), before + 1);
    EXPECT_NEAR(shows.back().t - opened, 0.5, kFrame + 1e-6);
    // Then the next one is requested, with its status cleared first.
    const auto& ev = engine::trace().events();
    // Finds the show call by method and time. It is known to be in the trace, so the search ends,
    // and the next check keeps the three reads after it in range.
    std::size_t i = 0;
    while (!(ev[i].type == "host_call" && ev[i].get("method") == "ShowFullScreenAd" && ev[i].t == shows.back().t)) ++i;
    ASSERT_LT(i + 3, ev.size());
    EXPECT_EQ(ev[i + 1].type, "store");
    EXPECT_EQ(ev[i + 1].get("key"), "FullScreenAdStatus");
    EXPECT_EQ(ev[i + 1].get("value"), "false");
    EXPECT_EQ(ev[i + 2].type, "flush");
    EXPECT_EQ(ev[i + 3].type, "host_call");
    EXPECT_EQ(ev[i + 3].get("method"), "requestNewInterstitial");
    // The level still follows at 1.0 s.
    h.advance(0.5);
    EXPECT_EQ(h.scene_name(), "Groom_Spa_View");
}

TEST_F(AfterStartup, WithoutShowAdNoBadgeAndNoAdvertisement) {
    const std::size_t before = host_calls("ShowFullScreenAd").size();
    // The launch has already made one request, so the test asks for no change rather than zero.
    const std::size_t requests = host_calls("requestNewInterstitial").size();
    open_loading(8, false);
    EXPECT_FALSE(h.layer<Loading_Screen>()->ad_badge()->visible());
    h.advance(1.5);
    EXPECT_EQ(host_calls("ShowFullScreenAd").size(), before);
    EXPECT_EQ(host_calls("requestNewInterstitial").size(), requests);
}

struct RouteCase {
    int level;
    const char* scene;
    // Direction of the page turn; only levels 4 to 7 turn backward.
    const char* page;
};

constexpr RouteCase kRoutes[] = {
    {0, "Level_Screen", "page_forward"},        {1, "Dating_View", "page_forward"},
    {2, "Card_Decoration", "page_forward"},     {3, "Haldi_Making_View", "page_forward"},
    {4, "Bridal_Spa_View", "page_backward"},    {5, "Groom_Spa_View", "page_backward"},
    {6, "Hand_Mahendi_View", "page_backward"},  {7, "Leg_Mahendi_View", "page_backward"},
    {8, "Makeup_View", "page_forward"},         {9, "Bride_Dressup_View", "page_forward"},
    {10, "Dressup", "page_forward"},            {11, "Gajra_View", "page_forward"},
    {12, "Ganpati_Sthapan", "page_forward"},    {13, "Stage_Decoration", "page_forward"},
    {14, "Mandap_Decoration", "page_forward"},  {15, "Photoshoot", "page_forward"},
};

TEST_F(AfterStartup, EveryLevelArrivesWithItsPageTurnAfter1s) {
    for (const auto& c : kRoutes) {
        SCOPED_TRACE(c.level);
        const std::size_t mark = open_loading(c.level, false);
        // With the frame spent in open_loading this stops one frame before 1.0 s; the next two
        // frames carry it one past.
        h.advance(1.0 - 2 * kFrame);
        EXPECT_EQ(h.scene_name(), "Loading_Screen");
        h.advance(2 * kFrame);
        auto scenes = scenes_since(mark);
        ASSERT_EQ(scenes.size(), 2u);
        const std::string name = scenes[1].get("name");
        EXPECT_EQ(name, c.scene);
        EXPECT_EQ(scenes[1].get("transition"), c.page);
        EXPECT_FLOAT_EQ(std::stof(scenes[1].get("duration")), 0.7f);
        EXPECT_NEAR(scenes[1].t - scenes[0].t, 1.0, kFrame + 1e-6);
        // Lets the 0.7 s page turn finish before the next case replaces the scene.
        h.advance(1.0);
    }
}

TEST_F(AfterStartup, LevelsOutsideTheTableLeaveTheScreenAsItIs) {
    // One below the table, the first number past its end, and one far outside.
    for (int level : {-1, 16, 99}) {
        SCOPED_TRACE(level);
        const std::size_t mark = open_loading(level, false);
        auto* screen = h.layer<Loading_Screen>();
        // Three times the normal wait. One scene event and the same screen object show that no
        // route was taken.
        h.advance(3.0);
        EXPECT_EQ(scenes_since(mark).size(), 1u);
        EXPECT_EQ(h.layer<Loading_Screen>(), screen);
        EXPECT_EQ(router::level_route(level), nullptr);
    }
}

TEST_F(AfterStartup, BackKeyOnlyStopsSoundEffects) {
    open_loading(2, false);
    h.advance(0.75);  // past the page turn, which holds input off
    // Looped so that it cannot end by itself; if it is silent after the back key, the key stopped
    // it.
    const unsigned id = engine::audio().play_effect("Tap_Sound.mp3", true);
    auto* screen = h.layer<Loading_Screen>();
    h.back();
    EXPECT_FALSE(engine::audio().effect_playing(id));
    EXPECT_EQ(engine::audio().calls().back().kind, engine::AudioCall::stop_all);
    h.tick();
    EXPECT_EQ(h.layer<Loading_Screen>(), screen);
    // Brings the total past 1.0 s: the back key must not cancel the level change.
    h.advance(0.3);
    EXPECT_EQ(h.scene_name(), "Card_Decoration");
}

TEST_F(AfterStartup, TouchesOnlyWriteTheirLogLines) {
    const std::size_t mark = open_loading(8, false);
    h.advance(0.75);  // past the page turn, which holds input off
    auto* screen = h.layer<Loading_Screen>();
    // Starts at the tap, so log lines from opening the screen are left out and the list can be
    // compared whole.
    const std::size_t logs_from = engine::trace().events().size();
    h.tap(100, 200);
    std::vector<std::string> lines;
    const auto& ev = engine::trace().events();
    for (std::size_t i = logs_from; i < ev.size(); ++i)
        if (ev[i].type == "log") lines.push_back(ev[i].get("text"));
    EXPECT_EQ(lines, (std::vector<std::string>{"touch Began", "touch ended", "X=100.00,Y=200.00"}));
    EXPECT_EQ(h.layer<Loading_Screen>(), screen);
    EXPECT_EQ(scenes_since(mark).size(), 1u);
    h.advance(0.3);
    EXPECT_EQ(h.scene_name(), "Makeup_View");
}

TEST_F(AfterStartup, DotsBlinkTwiceInTurn) {
    open_loading(1, false);
    const double t0 = now() - kFrame;  // the screen was built in the previous frame's step
    auto* s = h.layer<Loading_Screen>();
    for (int i = 0; i < Loading_Screen::kDots; ++i) EXPECT_TRUE(s->blank_dot(i)->visible());
    // Sample a little after each expected edge.
    struct Sample {
        int dot;
        double at;
        bool lit;
    };
    std::vector<Sample> samples;
    for (int i = 0; i < Loading_Screen::kDots; ++i) {
        // Each dot waits 0.13 s times its place, stays lit for 0.7 s, then waits and lights again.
        // Dot 0 turns on at 0.13 s, off at 0.83 s and on at 0.96 s; dot 1 at 0.26, 0.96 and 1.22
        // s. Samples lie 0.03 s from an edge, nearly two frames, so frame rounding can't flip
        // them.
        const double wait = 0.13 * (i + 1);
        samples.push_back({i, wait - 0.03, false});
        samples.push_back({i, wait + 0.03, true});
        samples.push_back({i, wait + 0.67, true});
        samples.push_back({i, wait + 0.73, false});
        samples.push_back({i, 2 * wait + 0.7 + 0.03, true});
    }
    // The dots' times overlap and the clock only runs forward, so the samples must be visited in
    // time order.
    std::sort(samples.begin(), samples.end(), [](auto& a, auto& b) { return a.at < b.at; });
    for (auto& smp : samples) {
        while (now() - t0 < smp.at) h.tick();
        EXPECT_EQ(s->fill_dot(smp.dot)->visible(), smp.lit) << "dot " << smp.dot << " at " << smp.at;
        if (h.layer<Loading_Screen>() != s) break;  // the level replaced the screen at 1.0 s
    }
}

// Uses Launched directly because AfterStartup would already be past this animation. The bar is
// full at 2.0 s with the screen still up, and the last 0.15 s crosses the 2.1 s handover.
TEST_F(Launched, BackDuringTheStartupAnimationKeepsItRunning) {
    launch();
    h.advance(1.0);
    auto* screen = h.layer<Loading_Screen>();
    h.back();
    EXPECT_EQ(engine::audio().calls().back().kind, engine::AudioCall::stop_all);
    EXPECT_FALSE(engine::director().ended());
    h.advance(1.0);
    EXPECT_EQ(h.layer<Loading_Screen>(), screen);
    EXPECT_FLOAT_EQ(loading_visuals::bar_percent(screen->progress_bar()), 100);
    h.advance(0.15);
    EXPECT_EQ(h.scene_name(), "MainScreen");
}

TEST(LoadingLayout, ChildrenAsLaidOut) {
    engine::Harness h;
    reset_globals();
    // Selects the level variant without a launch; that is why the heart is expected to be hidden.
    First_Time = 1;
    engine::director().run_with_scene(Loading_Screen::createScene(3, false));
    auto* s = h.layer<Loading_Screen>();
    ASSERT_TRUE(s);
    EXPECT_FLOAT_EQ(s->scale_y(), 0.8f);
    EXPECT_FLOAT_EQ(s->scale_x(), 1.0f);
    EXPECT_EQ(s->heart()->position(), engine::Vec2(224, 262));
    EXPECT_EQ(s->heart()->local_z(), 1);
    EXPECT_FALSE(s->heart()->visible());
    EXPECT_EQ(s->outline()->position(), engine::Vec2(384, 265));
    EXPECT_EQ(s->progress_bar()->position(), engine::Vec2(384, 265));
    EXPECT_EQ(s->ad_badge()->position(), engine::Vec2(384, 265));
    for (int i = 0; i < Loading_Screen::kDots; ++i) {
        // The dots stand 30 apart from x = 345: 345, 375, 405 and so on.
        EXPECT_EQ(s->blank_dot(i)->position(), engine::Vec2(345 + 30.0f * i, 200));
        EXPECT_EQ(s->fill_dot(i)->position(), engine::Vec2(345 + 30.0f * i, 200));
    }
    // Drawing order: the badge after every dot, each filled dot right after its empty one.
    const auto& kids = s->children();
    // A node that is not a child gets the list's size as its index.
    auto index = [&](engine::Node* n) { return std::find(kids.begin(), kids.end(), n) - kids.begin(); };
    for (int i = 0; i < Loading_Screen::kDots; ++i) {
        EXPECT_EQ(index(s->fill_dot(i)), index(s->blank_dot(i)) + 1);
        EXPECT_LT(index(s->fill_dot(i)), index(s->ad_badge()));
    }
    // These plain tests have no TearDown, so the globals are put back by hand.
    reset_globals();
}

TEST(LoadingStartup, HeartTravelsWithTheBarAndMainMenuFollows) {
    engine::Harness h;
    reset_globals();
    // With First_Time at 0 the level and the advertisement flag have no effect: no badge shows, no
    // host call is made, and the main menu follows instead of level 7.
    engine::director().run_with_scene(Loading_Screen::createScene(7, true));
    auto* s = h.layer<Loading_Screen>();
    EXPECT_TRUE(s->heart()->visible());
    EXPECT_TRUE(s->outline()->visible());
    EXPECT_FALSE(s->ad_badge()->visible());
    EXPECT_EQ(First_Time, 1);
    auto* bar = dynamic_cast<engine::ProgressTimer*>(s->progress_bar());
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->type(), engine::ProgressType::bar);
    // The midpoint puts the fixed edge on the left, and the change rate lets the bar grow in width
    // only.
    EXPECT_EQ(bar->midpoint(), engine::Vec2(0, 1));
    EXPECT_EQ(bar->bar_change_rate(), engine::Vec2(1, 0));
    EXPECT_FLOAT_EQ(bar->percentage(), 0);
    h.advance(1.0);
    // Half of the 340 travelled in 2 s. The heart moves about 2.8 per frame, so the tolerance of 4
    // allows for one frame of rounding.
    EXPECT_NEAR(s->heart()->position().x, 224 + 170, 4);
    EXPECT_NEAR(bar->percentage(), 50, 1.5);
    // Filling from the left edge: the left end shows, the right end does not yet.
    const engine::Size size = bar->content_size();
    EXPECT_TRUE(bar->shows({size.width * 0.1f, size.height * 0.5f}));
    EXPECT_FALSE(bar->shows({size.width * 0.9f, size.height * 0.5f}));
    h.advance(1.0);
    EXPECT_NEAR(s->heart()->position().x, 224 + 340, 0.01);
    EXPECT_FLOAT_EQ(bar->percentage(), 100);
    EXPECT_NEAR(s->heart()->position().y, 262, 0.01);
    // Ends at 2.2 s, just past the handover at 2.1 s.
    h.advance(0.2);
    EXPECT_EQ(h.scene_name(), "MainScreen");
    EXPECT_TRUE(host_calls("ShowFullScreenAd").empty());
    reset_globals();
}

}  // namespace
