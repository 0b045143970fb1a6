// The desktop stand-in host: loading delays, the covering advertisement and the video.
#include <gtest/gtest.h>

#include <memory>

#include "game/globals.h"
#include "bridge/BridgeClass.h"
#include "bridge/Host_Callbacks.h"
#include "bridge/SimulatedHost.h"
#include "bridge/stand_in_overlay.h"
#include "engine/backend/headless/harness.h"
#include "engine/core/director.h"
#include "engine/system/store.h"
#include "engine/system/trace.h"

namespace {

// A screen that counts the touches it gets.
struct Counting_Layer : engine::Layer {
    // Touches that got through to this layer. Each scene from counting_scene has its own count,
    // which starts at zero.
    int touches = 0;
    bool init() override {
        if (!Layer::init()) return false;
        engine::TouchListener l;
        // Returning true claims the touch. A touch reaches this listener only if nothing above the
        // layer swallowed it, so the count shows whether the game was covered.
        l.on_began = [this](engine::Touch&, engine::Event&) {
            ++touches;
            return true;
        };
        engine::director().dispatcher().add_touch_listener(std::move(l), this);
        return true;
    }
};

engine::Scene* counting_scene() {
    auto* s = engine::Scene::create();
    s->add_child(engine::Node::make<Counting_Layer>());
    return s;
}

struct SimHost : ::testing::Test {
    engine::Harness h;
    std::unique_ptr<SimulatedHost> host;
    // Callbacks are registered and the host installed before the two requests, so that the
    // requests reach this host. Both loads start at the same moment, and every load time in the
    // tests counts from here. The ending decides how a shown video finishes.
    void start(SimulatedHost::VideoEnding ending) {
        reset_globals();
        host_callbacks::register_all();
        host = std::make_unique<SimulatedHost>(ending);
        host->install();
        engine::director().run_with_scene(counting_scene());
        BridgeClass::requestFullScreenAd();
        BridgeClass::requestRewardedVideo();
    }
    // The fallback host and the globals outlive the fixture, so both are cleared here to keep one
    // test's host and flags out of the next.
    void TearDown() override {
        host.reset();
        engine::java::set_fallback_host(nullptr);
        reset_globals();
    }
    // Looks the layer up in the running scene at each call, so after a scene change it gives the
    // new layer, with its own count.
    Counting_Layer* screen() { return h.layer<Counting_Layer>(); }
    // Empty when nothing is showing, because a dynamic_cast of a null overlay is null too.
    std::string caption() {
        auto* o = dynamic_cast<Stand_In_Overlay*>(host->overlay());
        return o ? o->caption() : "";
    }
};

TEST_F(SimHost, AdvertisementsLoadAfterAShortDelayAndReportIt) {
    start(SimulatedHost::VideoEnding::complete);
    // 0.05 s short of the load time; the next step of 0.1 s ends 0.05 s past it.
    h.advance(SimulatedHost::kInterstitialLoadSeconds - 0.05);
    EXPECT_FALSE(host->interstitial_loaded());
    EXPECT_FALSE(engine::store().get_bool("FullScreenAdStatus"));
    h.advance(0.1);
    EXPECT_TRUE(host->interstitial_loaded());
    // The host's own state is read straight after the advance, the stored flag only after one more
    // frame.
    h.tick();
    EXPECT_TRUE(engine::store().get_bool("FullScreenAdStatus"));
    // The clock stands at the interstitial's load time plus 0.05 s, so adding the difference lands
    // 0.05 s past the video's load time.
    h.advance(SimulatedHost::kVideoLoadSeconds - SimulatedHost::kInterstitialLoadSeconds);
    h.tick();
    EXPECT_TRUE(host->video_loaded());
    EXPECT_TRUE(engine::store().get_bool("RewardedVideoAdStatus"));
}

TEST_F(SimHost, NothingToShowBeforeItLoaded) {
    start(SimulatedHost::VideoEnding::complete);
    BridgeClass::showFullScreenAd();
    BridgeClass::showRewardedVideo();
    h.tick();
    EXPECT_EQ(host->overlay(), nullptr);
    EXPECT_EQ(screen()->touches, 0);
    // With no overlay up, the tap must reach the game.
    h.tap(384, 512);
    EXPECT_EQ(screen()->touches, 1);
}

TEST_F(SimHost, FullScreenAdCoversTheGameForThreeSecondsAndFollowsSceneChanges) {
    start(SimulatedHost::VideoEnding::complete);
    h.advance(1.6);
    BridgeClass::showFullScreenAd();
    ASSERT_TRUE(host->showing_interstitial());
    EXPECT_EQ(caption(), "ADVERTISEMENT (stand-in)");
    EXPECT_EQ(host->overlay()->parent(), h.scene());
    h.tap(384, 512);
    EXPECT_EQ(screen()->touches, 0) << "the advertisement swallows touches";
    // The game moves on underneath; the advertisement stays on top.
    engine::director().replace_scene(counting_scene());
    // Gives the scene change and the overlay's move to the new scene frames to happen in.
    h.tick(2);
    EXPECT_EQ(host->overlay()->parent(), h.scene());
    h.tap(100, 100);
    // This is the new scene's counter, so it shows that the moved overlay still swallows touches.
    EXPECT_EQ(screen()->touches, 0);
    // Stops short by 0.2 s because the taps and ticks above have already used some of the showing
    // time. The next 0.25 s goes past the end.
    h.advance(SimulatedHost::kInterstitialSeconds - 0.2);
    EXPECT_TRUE(host->showing_interstitial());
    h.advance(0.25);
    EXPECT_FALSE(host->showing_interstitial());
    EXPECT_EQ(host->overlay(), nullptr);
    h.tap(384, 512);
    EXPECT_EQ(screen()->touches, 1);
    // It was used up: the next show needs a new request.
    BridgeClass::showFullScreenAd();
    EXPECT_FALSE(host->showing_interstitial());
}

TEST_F(SimHost, VideoWatchedToTheEndReportsCompletion) {
    start(SimulatedHost::VideoEnding::complete);
    h.advance(1.6);
    BridgeClass::showRewardedVideo();
    ASSERT_TRUE(host->showing_video());
    EXPECT_TRUE(Show_Reward_Ad);
    EXPECT_EQ(caption(), "REWARDED VIDEO (stand-in)");
    h.advance(2.0);
    EXPECT_EQ(host->video_seconds_left(), 3);
    EXPECT_FALSE(Complete_Ad);
    h.advance(3.1);
    // 2.0 s and 3.1 s make 5.1 s, just past the end of a video that had 3 s left after 2 s.
    EXPECT_FALSE(host->showing_video());
    EXPECT_TRUE(Complete_Ad);
    // The global is set by the time the video is gone; the stored flags are read one frame later.
    h.tick();
    EXPECT_TRUE(engine::store().get_bool("isVideoCompleted"));
    EXPECT_FALSE(engine::store().get_bool("isVideoClosed"));
}

// One loaded video plays once: showing it again needs a new request and its loading time.
TEST_F(SimHost, AVideoIsUsedUpByShowingIt) {
    start(SimulatedHost::VideoEnding::complete);
    h.advance(1.6);
    BridgeClass::showRewardedVideo();
    ASSERT_TRUE(host->showing_video());
    h.advance(SimulatedHost::kVideoSeconds + 0.2);
    ASSERT_FALSE(host->showing_video());
    EXPECT_FALSE(host->video_loaded());
    // No request came before this call, so it must show nothing.
    BridgeClass::showRewardedVideo();
    EXPECT_FALSE(host->showing_video()) << "the same video shown twice";
    BridgeClass::requestRewardedVideo();
    h.advance(SimulatedHost::kVideoLoadSeconds + 0.1);
    BridgeClass::showRewardedVideo();
    EXPECT_TRUE(host->showing_video());
}

TEST_F(SimHost, HeadlessCloseEndsTheVideoAfterOneSecondWithoutReward) {
    start(SimulatedHost::VideoEnding::close);
    h.advance(1.6);
    BridgeClass::showRewardedVideo();
    h.advance(SimulatedHost::kAutoCloseSeconds - 0.1);
    EXPECT_TRUE(host->showing_video());
    h.advance(0.2);
    EXPECT_FALSE(host->showing_video());
    // Longer than the whole video, so a completion still pending after the close would show up
    // here.
    h.advance(6);
    EXPECT_FALSE(Complete_Ad);
    EXPECT_TRUE(engine::store().get_bool("isVideoClosed"));
    EXPECT_FALSE(engine::store().get_bool("isVideoCompleted"));
}

TEST_F(SimHost, PressingCloseEndsTheVideoEarly) {
    start(SimulatedHost::VideoEnding::complete);
    h.advance(1.6);
    BridgeClass::showRewardedVideo();
    h.advance(0.5);
    const engine::Rect b = SimulatedHost::kCloseButton;
    // The button's rectangle is measured from the bottom and view points from the top, so y is
    // flipped: a centre 1000 up in a window 1024 high is at view y 24.
    const engine::Vec2 view{b.mid_x(), engine::director().win_size().height - b.mid_y()};
    h.down_view(view);
    h.tick();
    h.up_view(view);
    h.tick();
    EXPECT_FALSE(host->showing_video());
    h.advance(6);
    EXPECT_FALSE(Complete_Ad);
    EXPECT_TRUE(engine::store().get_bool("isVideoClosed"));
    // Neither the press nor the release on the button got through to the game.
    EXPECT_EQ(screen()->touches, 0);

    // The next video of the run is not closed by that press: it plays out and rewards.
    BridgeClass::requestRewardedVideo();
    h.advance(SimulatedHost::kVideoLoadSeconds + 0.1);
    BridgeClass::showRewardedVideo();
    ASSERT_TRUE(host->showing_video());
    // 0.2 s before the end, then 0.4 s more ends 0.2 s past it. A close left over from the first
    // video would end this one before the first check.
    h.advance(SimulatedHost::kVideoSeconds - 0.2);
    EXPECT_TRUE(host->showing_video()) << "the second video ended early";
    EXPECT_FALSE(Complete_Ad);
    h.advance(0.4);
    EXPECT_FALSE(host->showing_video());
    EXPECT_TRUE(Complete_Ad);
    h.tick();
    EXPECT_TRUE(engine::store().get_bool("isVideoCompleted"));
}

TEST_F(SimHost, NeverShowsNoVideoAndReportsNothing) {
    start(SimulatedHost::VideoEnding::never);
    h.advance(1.6);
    BridgeClass::showRewardedVideo();
    // Long enough for a video to have played out, had one been shown.
    h.advance(7);
    EXPECT_EQ(host->overlay(), nullptr);
    EXPECT_FALSE(Complete_Ad);
    EXPECT_FALSE(engine::store().get_bool("isVideoClosed"));
    // Looks only for the two callbacks that end a video; those for loading may be in the trace.
    for (auto& e : engine::trace().of_type("host_callback"))
        EXPECT_TRUE(e.get("name") != "callSetRewardedVideoClosed" && e.get("name") != "callSetRewardedVideoCompleted");
}

TEST_F(SimHost, RateOpensTheStorePageAndShareOnlyLogs) {
    start(SimulatedHost::VideoEnding::complete);
    BridgeClass::shareImage();
    EXPECT_TRUE(engine::trace().of_type("url").empty());
    BridgeClass::rateUs();
    auto urls = engine::trace().of_type("url");
    ASSERT_EQ(urls.size(), 1u);
    // Searching from position 0 backwards can match only at the start, so this is a prefix check.
    EXPECT_EQ(urls[0].get("url").rfind("https://", 0), 0u);
}

// Needs no fixture, since the names are turned into endings without a host or a scene.
TEST(SimHostOptions, VideoEndingNames) {
    EXPECT_EQ(SimulatedHost::video_ending_from("complete"), SimulatedHost::VideoEnding::complete);
    EXPECT_EQ(SimulatedHost::video_ending_from("close"), SimulatedHost::VideoEnding::close);
    EXPECT_EQ(SimulatedHost::video_ending_from("never"), SimulatedHost::VideoEnding::never);
}

}  // namespace
