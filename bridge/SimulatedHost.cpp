/*
 * Stands in for a phone's host by answering the game's static Java calls with timers and an
 * overlay, then raising the same named callbacks a host would. answer() changes the shared State
 * and queues pump(), which acts on moments that have come and queues itself again while anything
 * is pending. An advertisement has to be requested and its load time has to pass before it can be
 * shown, and showing it uses up the load. Time is the director's, so nothing moves on unless
 * frames run.
 */
#include "bridge/SimulatedHost.h"

#include <cmath>
#include <thread>

#include "bridge/host_config.h"
#include "bridge/stand_in_overlay.h"
#include "engine/core/director.h"
#include "engine/system/host.h"
#include "engine/system/log.h"
#include "engine/system/url.h"

namespace {
// Pending moments, in director time; negative when nothing is due.
struct Due {
    double at = -1;
    bool pending() const { return at >= 0; }
    // The small slack absorbs rounding in summed frame times: with at = 3.0, a time of 2.9999995
    // already counts as reached.
    bool reached() const { return pending() && engine::director().time() + 1e-6 >= at; }
    // A second call replaces the earlier moment, so a repeated request starts its wait afresh.
    void set_after(double seconds) { at = engine::director().time() + seconds; }
    void clear() { at = -1; }
};
}  // namespace

// Held by shared_ptr so that a queued pump can keep a weak reference and notice that the host is
// gone.
struct SimulatedHost::State {
    VideoEnding ending;
    bool interstitial_loaded = false;
    bool video_loaded = false;
    Due interstitial_load, video_load;
    enum class Showing { nothing, interstitial, video } showing = Showing::nothing;
    Due overlay_ends, auto_close;
    engine::RefPtr<engine::Node> overlay;
    int seconds_left = 0;
    // True while a pump is queued, which keeps it to one run a frame however many calls arrive.
    bool pumping = false;
    bool close_pressed = false;

    // The two overlay timers need no test here, since they are set only while something is
    // showing.
    bool busy() const {
        return interstitial_load.pending() || video_load.pending() || showing != Showing::nothing;
    }
};

namespace {

using State = SimulatedHost::State;

void raise(const char* name, const std::string& value = "") { engine::raise_host_callback(name, value); }

// Clearing both timers matters: a leftover auto_close would end the next video early. No callback
// is raised here, so the destructor can use it too.
void take_down(State& s) {
    if (s.overlay) stand_in_overlay::remove(s.overlay.get());
    s.overlay = engine::RefPtr<engine::Node>();
    s.showing = State::Showing::nothing;
    s.overlay_ends.clear();
    s.auto_close.clear();
}

// A watched video raises only the completed callback and an abandoned one only the closed
// callback.
void finish_video(State& s, bool watched) {
    take_down(s);
    if (watched) {
        // A phone's ad network reports on its own thread; so does the stand-in.
        std::thread reporter([] { raise("callSetRewardedVideoCompleted", "true"); });
        reporter.join();
    } else {
        raise("callSetRewardedVideoClosed", "true");
    }
}

void pump(const std::weak_ptr<State>& weak);

// The whole seconds until the stand-in ends, shown on it when they change.
void count_down(State& s) {
    // Rounds up, so 4.2 seconds left shows 5. The subtraction keeps a rounding surplus such as
    // 4.0000000002 from showing 5 instead of 4.
    const int left = int(std::ceil(s.overlay_ends.at - engine::director().time() - 1e-6));
    if (left == s.seconds_left) return;
    s.seconds_left = left;
    stand_in_overlay::set_countdown(s.overlay.get(), left);
}

void ensure_pump(const std::shared_ptr<State>& s) {
    if (s->pumping) return;
    s->pumping = true;
    engine::director().post([weak = std::weak_ptr<State>(s)] { pump(weak); });
}

// Runs at the start of every frame while something is pending.
void pump(const std::weak_ptr<State>& weak) {
    auto s = weak.lock();
    if (!s) return;
    // Cleared before the work, or ensure_pump at the end would take this run for one still queued
    // and the chain would stop.
    s->pumping = false;
    if (s->interstitial_load.reached()) {
        s->interstitial_load.clear();
        s->interstitial_loaded = true;
        raise("callCheckFullScreenAdStatus");
    }
    if (s->video_load.reached()) {
        s->video_load.clear();
        s->video_loaded = true;
        raise("callCheckRewardedVideoAdStatus");
    }
    if (s->showing != State::Showing::nothing) {
        // The stand-in stays above whatever scene is running now.
        stand_in_overlay::keep_on_running_scene(s->overlay.get(), SimulatedHost::kOverlayZ);
        if (s->showing == State::Showing::interstitial) {
            if (s->overlay_ends.reached())
                take_down(*s);
            else
                count_down(*s);
        } else if (s->close_pressed || s->auto_close.reached()) {
            // Tested before the natural end, so a close pressed in the frame where the video runs
            // out still counts as not watched.
            finish_video(*s, false);
        } else if (s->overlay_ends.reached()) {
            finish_video(*s, true);
        } else {
            count_down(*s);
        }
    }
    if (s->busy()) ensure_pump(s);
}

}  // namespace

// Any unknown name, the empty one included, gives complete.
SimulatedHost::VideoEnding SimulatedHost::video_ending_from(const std::string& name) {
    if (name == "close") return VideoEnding::close;
    if (name == "never") return VideoEnding::never;
    return VideoEnding::complete;
}

SimulatedHost::SimulatedHost(VideoEnding ending) : state_(std::make_shared<State>()) { state_->ending = ending; }

SimulatedHost::~SimulatedHost() {
    // The video's close button calls back into this object, so the overlay must not outlive it.
    if (state_->overlay) take_down(*state_);
}

void SimulatedHost::install() {
    engine::java::set_fallback_host([this](const std::string& c, const std::string& m, const std::string& sig,
                                           const std::vector<engine::java::Arg>& a) { return answer(c, m, sig, a); });
}

// Returns false for a class, signature or method it does not know. A refused show still returns
// true, because the call itself was recognised.
bool SimulatedHost::answer(const std::string& class_path, const std::string& method, const std::string& signature,
                           const std::vector<engine::java::Arg>&) {
    State& s = *state_;
    if (class_path != host_config::kHostClass || signature != "()V") return false;
    if (method == "requestNewInterstitial") {
        // A new request discards an advertisement that is already loaded, so showing fails until
        // the wait is over.
        s.interstitial_loaded = false;
        s.interstitial_load.set_after(kInterstitialLoadSeconds);
    } else if (method == "requestNewRewardedVideo") {
        s.video_loaded = false;
        s.video_load.set_after(kVideoLoadSeconds);
    } else if (method == "ShowFullScreenAd") {
        if (!s.interstitial_loaded || s.showing != State::Showing::nothing) {
            engine::report("simulated host: no full-screen advertisement to show");
            return true;
        }
        s.interstitial_loaded = false;
        s.showing = State::Showing::interstitial;
        s.overlay = stand_in_overlay::create_interstitial();
        s.overlay_ends.set_after(kInterstitialSeconds);
        // count_down skips a number equal to the last one shown; the zero makes it write the first
        // number on the new overlay.
        s.seconds_left = 0;
        count_down(s);
        stand_in_overlay::keep_on_running_scene(s.overlay.get(), kOverlayZ);
    } else if (method == "ShowRewardedVideo") {
        // With the ending never, a video still loads and reports itself ready, but showing it is
        // refused.
        if (s.ending == VideoEnding::never || !s.video_loaded || s.showing != State::Showing::nothing) {
            engine::report("simulated host: no rewarded video to show");
            return true;
        }
        s.video_loaded = false;
        s.showing = State::Showing::video;
        // Nothing else resets this flag, so a press left from an earlier video would close the new
        // one at its first pump.
        s.close_pressed = false;
        s.seconds_left = kVideoSeconds;
        s.overlay = stand_in_overlay::create_video(kCloseButton, [this] { press_close(); });
        stand_in_overlay::set_countdown(s.overlay.get(), kVideoSeconds);
        s.overlay_ends.set_after(kVideoSeconds);
        if (s.ending == VideoEnding::close) s.auto_close.set_after(kAutoCloseSeconds);
        stand_in_overlay::keep_on_running_scene(s.overlay.get(), kOverlayZ);
    } else if (method == "openShare") {
        engine::report("simulated host: a phone would open the share sheet for the game now");
    } else if (method == "RateUs") {
        engine::report("simulated host: a phone would open the game's rating page now");
        engine::open_url(host_config::kRatePage);
    } else {
        return false;
    }
    // Sharing and rating also get here; their pump finds nothing pending and does not queue
    // another.
    ensure_pump(state_);
    return true;
}

bool SimulatedHost::interstitial_loaded() const { return state_->interstitial_loaded; }
bool SimulatedHost::video_loaded() const { return state_->video_loaded; }
bool SimulatedHost::showing_interstitial() const { return state_->showing == State::Showing::interstitial; }
bool SimulatedHost::showing_video() const { return state_->showing == State::Showing::video; }
engine::Node* SimulatedHost::overlay() const { return state_->overlay.get(); }
// The interstitial uses the same counter, and the last number stays after an overlay is taken
// down, so read it as video time only while showing_video() is true.
int SimulatedHost::video_seconds_left() const { return state_->seconds_left; }

void SimulatedHost::press_close() {
    // Handled at the next frame, so the overlay is not taken down inside its own touch handler.
    if (showing_video()) state_->close_pressed = true;
}
