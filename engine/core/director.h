// The director owns the running scene, the scene stack, transitions, the view and time.
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/node.h"
#include "engine/core/ref.h"
#include "engine/input/dispatcher.h"

namespace engine {

class Renderer;

enum class TransitionKind { none, page_forward, page_backward, fade, slide_in_right };
const char* transition_name(TransitionKind k);

// The view: a title, the design resolution (stretched to the window, exact fit) and the
// window size in points. With the exact-fit policy the window size in points is the design size.
struct View {
    std::string title = "Shaadi Saga";
    Size design_size{768, 1024};
    // The frame in pixels (the window's drawable, the page's canvas): the design space is
    // drawn scaled onto it, each axis on its own.
    Size frame_size{768, 1024};
    // The art set in use, chosen once at start (art_scale_for): its images hold this many
    // pixels per design unit, and canvases and labels are drawn as finely.
    int art_scale = 1;
    bool exists = false;
};

// The art set that suits a frame of this many pixels: 2 once the design space is drawn more
// than 1.25 times its size (upscaled 1x art blurs; 2x art shrinks well down to half), else 1.
int art_scale_for(Size frame_pixels, Size design);

struct ActiveTransition {
    TransitionKind kind = TransitionKind::none;
    float duration = 0;
    float elapsed = 0;
    RefPtr<Scene> in, out;
    float progress() const { return duration > 0 ? std::min(1.0f, elapsed / duration) : 1.0f; }
};

class Director {
public:
    static Director& instance();

    // ---- view and frame loop ------------------------------------------------
    View& view() { return view_; }
    // Window size in points (the design size under exact fit).
    Size win_size() const { return view_.design_size; }
    void set_animation_interval(double seconds) { interval_ = seconds; }
    double animation_interval() const { return interval_; }
    void set_display_stats(bool on) { stats_ = on; }
    // The frame loop stops while the app is in the background.
    void stop_animation() { animating_ = false; }
    void start_animation() { animating_ = true; }
    bool animating() const { return animating_; }

    // ---- scenes ----------------------------------------------------------------
    void run_with_scene(Scene* s);
    // Scene changes take effect at the next frame boundary, so a handler of the old scene
    // always finishes running on a live scene.
    // While a transition runs, input stays off until it ends (see EventDispatcher). From the
    // moment a scene's change is asked for, the work of the scene being left (its actions,
    // timers and updates) switches no input and starts no sound, no host call and no scene
    // change (engine/system/leaving.h): its replacement has begun. What it started before may
    // finish. False when the change is refused.
    bool replace_scene(Scene* s, TransitionKind kind = TransitionKind::none, float duration = 0);
    bool push_scene(Scene* s, TransitionKind kind = TransitionKind::none, float duration = 0);
    bool pop_scene(TransitionKind kind = TransitionKind::none, float duration = 0);
    // A control of the running scene begins to leave it and will ask for the scene change when
    // its feedback ends (a menu panel button): from now on the scene is being left, except for
    // the work of `by` and its children. cancel_leaving() undoes it when the control finds
    // nowhere to go; the scene change ends it.
    void begin_leaving(Node* by);
    void cancel_leaving();
    // The scene being shown, or being transitioned to.
    Scene* running_scene() const;
    const ActiveTransition* transition() const { return transition_.in ? &transition_ : nullptr; }
    std::size_t stack_depth() const { return stack_.size(); }

    // Stops the engine; the backend then exits the process with this status.
    void end(int status = 0);
    bool ended() const { return ended_; }
    int exit_status() const { return exit_status_; }

    // ---- time ---------------------------------------------------------------------
    // Advances actions, timers, per-frame updates and transitions, in that order.
    void tick(float dt);
    double time() const { return time_; }
    std::uint64_t frames() const { return frames_; }

    // Draws the current frame (the transition when one runs).
    void render(Renderer& r);
    // The backend hooks a transition renderer in; without one, only the incoming scene is drawn.
    using TransitionPainter = std::function<void(Renderer&, const ActiveTransition&)>;
    void set_transition_painter(TransitionPainter p) { painter_ = std::move(p); }

    EventDispatcher& dispatcher() { return dispatcher_; }

    // Called after a scene has been dropped for good (replaced or popped), once its nodes
    // are freed: the texture cache releases what no node uses any more.
    void add_scene_gone_hook(std::function<void()> fn) { scene_gone_hooks_.push_back(std::move(fn)); }

    // Work to run on the main thread at the start of the next tick (host callbacks).
    void post(std::function<void()> fn);
    // Like post(), but a task still waiting under the same key is replaced by this one (in
    // its place in the queue): a flood of one host event runs once, with its latest value, at
    // the next tick, and the queue cannot grow with the flood.
    void post_latest(const std::string& key, std::function<void()> fn);

    // Drops every scene and listener and resets time: a fresh engine for the next test.
    void reset();

private:
    Director() = default;
    struct Pending {
        enum What { replace, push, pop } what;
        RefPtr<Scene> scene;
        TransitionKind kind;
        float duration;
    };
    void apply_pending();
    void drop(const RefPtr<Scene>& s);
    // Ends the running transition; input comes back unless another change starts at once.
    void finish_transition(bool end_scene_change);
    bool leaving_scene_work() const { return leaving_work_; }
    // Whether the work of n (a node of the running scene) is that of a scene being left.
    bool left_by_running_scene(const Node* n) const;
    void collect_work(Node* n);
    void release_dead();

    // Declared first so it outlives the scenes: their nodes unregister from it as they go.
    EventDispatcher dispatcher_;
    View view_;
    double interval_ = 1.0 / 60;
    bool stats_ = false;
    bool animating_ = true;

    RefPtr<Scene> running_;
    std::vector<RefPtr<Scene>> stack_;  // scenes paused under pushed ones, bottom first
    ActiveTransition transition_;
    bool transition_keeps_out_ = false;
    bool leaving_work_ = false;  // the work of a scene being left is running
    RefPtr<Scene> leaving_scene_;  // begin_leaving(): the scene, and the control leaving it
    RefPtr<Node> leaving_by_;
    std::vector<Pending> pending_;
    std::vector<RefPtr<Scene>> graveyard_;

    bool ended_ = false;
    int exit_status_ = 0;
    double time_ = 0;
    std::uint64_t frames_ = 0;

    TransitionPainter painter_;
    std::vector<std::function<void()>> scene_gone_hooks_;
    std::vector<RefPtr<Node>> work_;
    std::vector<std::function<void()>> posted_;
    std::map<std::string, std::size_t> posted_keys_;  // where each keyed task waits in posted_
    std::mutex posted_mutex_;
};

inline Director& director() { return Director::instance(); }
// The class name the trace uses for a scene.
std::string scene_class_name(const Scene* s);

}  // namespace engine
