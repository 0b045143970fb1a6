/*
 * Runs scenes through a queue. Requests to replace, push or pop only append to pending_, and
 * tick() applies them at two points: after the posted tasks and again after the nodes have done
 * their work. Applying a change enters the new scene first, then either exits the old one at once
 * or hands both to a transition that exits it later. Scenes dropped for good wait in a graveyard
 * until the end of the tick, so no scene is freed under its own running code. Only the posted
 * tasks are guarded by a mutex; the rest of the state belongs to the thread that ticks.
 */
#include "engine/core/director.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "engine/system/leaving.h"
#include "engine/system/log.h"
#include "engine/system/trace.h"

namespace engine {

const char* transition_name(TransitionKind k) {
    switch (k) {
        case TransitionKind::none: return "none";
        case TransitionKind::page_forward: return "page_forward";
        case TransitionKind::page_backward: return "page_backward";
        case TransitionKind::fade: return "fade";
        case TransitionKind::slide_in_right: return "slide_in_right";
    }
    return "none";
}

namespace {

// typeid on the dereferenced node gives its dynamic class. The demangled buffer is malloc'ed, so
// it is copied and then freed here; if demangling fails, the raw type name is used and free() gets
// a null pointer, which is harmless.
std::string demangled(const Node* n) {
    int status = 0;
    char* s = abi::__cxa_demangle(typeid(*n).name(), nullptr, nullptr, &status);
    std::string out = (status == 0 && s) ? s : typeid(*n).name();
    std::free(s);
    return out;
}

}  // namespace

// The class name of a scene: its own name if set, else the class of its first child (the
// screen's layer), else its own class.
std::string scene_class_name(const Scene* s) {
    if (!s) return "";
    if (!s->name().empty()) return s->name();
    if (!s->children().empty()) return demangled(s->children().front());
    return demangled(s);
}

Director& Director::instance() {
    static Director d;
    return d;
}

// The first scene is entered at once, since there is no old scene whose code could be running.
// Later calls go through the queue and can be refused like any other change.
void Director::run_with_scene(Scene* s) {
    if (!s) return;
    if (running_) {
        replace_scene(s);
        return;
    }
    running_ = RefPtr<Scene>(s);
    s->on_enter();
    trace().emit("scene", {{"name", scene_class_name(s)}, {"how", "run"}, {"transition", "none"}, {"duration", 0.0}});
}

// The queued entry holds a reference, so the scene lives until the change is applied.
// leaving_work_ is set only while tick() steps a node of a scene being left, so such a node cannot
// queue a second change.
bool Director::replace_scene(Scene* s, TransitionKind kind, float duration) {
    if (!s || leaving_work_) return false;
    pending_.push_back({Pending::replace, RefPtr<Scene>(s), kind, duration});
    return true;
}

bool Director::push_scene(Scene* s, TransitionKind kind, float duration) {
    if (!s || leaving_work_) return false;
    pending_.push_back({Pending::push, RefPtr<Scene>(s), kind, duration});
    return true;
}

bool Director::pop_scene(TransitionKind kind, float duration) {
    if (leaving_work_) return false;
    pending_.push_back({Pending::pop, {}, kind, duration});
    return true;
}

void Director::begin_leaving(Node* by) {
    leaving_scene_ = running_;
    leaving_by_ = by;
}

void Director::cancel_leaving() {
    leaving_scene_ = RefPtr<Scene>();
    leaving_by_ = RefPtr<Node>();
}

// A queued change marks the whole scene as left, with no exception for leaving_by_. Before that, a
// node is exempt if walking up its parents reaches the leaving control.
bool Director::left_by_running_scene(const Node* n) const {
    if (!pending_.empty()) return true;
    if (!leaving_scene_ || leaving_scene_ != running_) return false;
    for (const Node* p = n; p; p = p->parent())
        if (p == leaving_by_.get()) return false;
    return true;
}

Scene* Director::running_scene() const { return running_.get(); }

// Only the first call counts: later ones change neither the status nor the trace.
void Director::end(int status) {
    if (ended_) return;
    ended_ = true;
    exit_status_ = status;
    trace().emit("exit", {{"status", status}});
}

void Director::post(std::function<void()> fn) {
    std::lock_guard<std::mutex> lock(posted_mutex_);
    posted_.push_back(std::move(fn));
}

// The map stores an index into posted_. It stays valid because the queue only grows until tick()
// or reset() empties both together under this lock. With two tasks waiting, a new key gets index
// 2, and a second call with that key overwrites slot 2.
void Director::post_latest(const std::string& key, std::function<void()> fn) {
    std::lock_guard<std::mutex> lock(posted_mutex_);
    auto [it, added] = posted_keys_.try_emplace(key, posted_.size());
    if (added) posted_.push_back(std::move(fn));
    else posted_[it->second] = std::move(fn);
}

void Director::apply_pending() {
    while (!pending_.empty()) {
        // Taken off the queue before any callback runs, because on_enter() and on_exit() may queue
        // further changes, which this loop then picks up.
        Pending p = std::move(pending_.front());
        pending_.erase(pending_.begin());
        // A change arriving during a transition cuts it short, so its outgoing scene still gets
        // its exit. Input stays off here; the code below decides whether it comes back.
        if (transition_.in) finish_transition(false);
        const bool animated = p.kind != TransitionKind::none && p.duration > 0;
        const char* how = p.what == Pending::pop ? "pop" : p.what == Pending::push ? "push" : "replace";
        RefPtr<Scene> old = running_;
        if (p.what == Pending::pop) {
            // Popping the last scene ends the engine with status 0 and leaves running_ in place.
            if (stack_.empty()) {
                dispatcher_.end_scene_change();
                end(0);
                return;
            }
            running_ = stack_.back();
            stack_.pop_back();
        } else {
            const bool push = p.what == Pending::push;
            if (push && old) stack_.push_back(old);
            if (!push) {
                // Replacing a pushed scene leaves the whole stack: nothing can pop back to the
                // covered scenes any more, so they go with it rather than pile up.
                for (auto& covered : stack_) drop(covered);
                stack_.clear();
            }
            running_ = p.scene;
        }
        // Cleared before on_enter(), so the new scene may call begin_leaving() itself without
        // losing the mark.
        cancel_leaving();
        running_->on_enter();
        const bool animate = animated && old;
        trace().emit("scene", {{"name", scene_class_name(running_.get())},
                               {"how", how},
                               {"transition", animate ? transition_name(p.kind) : "none"},
                               {"duration", animate ? p.duration : 0.0f}});
        // The old scene stays entered while the transition runs; finish_transition() exits it, and
        // drops it unless it was covered by a push.
        if (animate) {
            transition_ = ActiveTransition{p.kind, p.duration, 0, running_, old};
            transition_keeps_out_ = p.what == Pending::push;
            dispatcher_.begin_scene_change();
            continue;
        }
        dispatcher_.end_scene_change();
        if (old) {
            if (p.what == Pending::push)
                old->on_exit();
            else
                drop(old);
        }
    }
}

// Covered scenes already had their on_exit() when they were pushed under, hence the check. The
// graveyard reference delays the freeing until release_dead().
void Director::drop(const RefPtr<Scene>& s) {
    if (!s) return;
    if (s->is_running()) s->on_exit();
    s->cleanup();
    graveyard_.push_back(s);
}

void Director::finish_transition(bool end_scene_change) {
    // Moved out and reset first, so that callbacks from the exiting scene see no transition
    // running.
    ActiveTransition t = std::move(transition_);
    transition_ = ActiveTransition{};
    if (t.out) {
        if (transition_keeps_out_)
            t.out->on_exit();
        else
            drop(t.out);
    }
    if (end_scene_change) dispatcher_.end_scene_change();
}

// A paused node holds back its whole subtree. The list keeps references, so a node removed by
// another node's step stays alive until work_ is cleared.
void Director::collect_work(Node* n) {
    if (n->is_paused()) return;
    if (n->has_work()) work_.emplace_back(n);
    for (Node* c : n->children()) collect_work(c);
}

void Director::tick(float dt) {
    if (ended_) return;
    time_ += dt;
    ++frames_;
    {
        // Swapped out under the lock and run without it, so a task may post again without
        // deadlock; that new task waits for the next tick. The keys go too, as their indices refer
        // to the old queue.
        std::vector<std::function<void()>> run;
        {
            std::lock_guard<std::mutex> lock(posted_mutex_);
            run.swap(posted_);
            posted_keys_.clear();
        }
        for (auto& fn : run) fn();
    }
    apply_pending();

    work_.clear();
    if (running_) collect_work(running_.get());
    // Nodes from this index on belong to the outgoing scene. With 5 incoming and 3 outgoing nodes,
    // indices 5 to 7 are always treated as leaving.
    const std::size_t leaving_from = work_.size();
    if (transition_.out) collect_work(transition_.out.get());
    // The scene being transitioned away from keeps animating, but what it runs may no longer
    // touch input, sound, the host or scenes; nor may the running scene once it is being left.
    auto each = [&](auto&& step) {
        for (std::size_t i = 0; i < work_.size(); ++i) {
            Node* n = work_[i].get();
            if (!n->is_running()) continue;
            // Worked out anew for each node, because a step may ask for a scene change halfway
            // through the pass; the nodes after it are then already leaving.
            leaving_work_ = i >= leaving_from || left_by_running_scene(n);
            dispatcher_.set_muted(leaving_work_);
            set_leaving_scene_at_work(leaving_work_);
            step(n);
        }
        leaving_work_ = false;
        dispatcher_.set_muted(false);
        set_leaving_scene_at_work(false);
    };
    each([dt](Node* n) { n->step_actions(dt); });
    each([dt](Node* n) { n->step_timers(dt); });
    each([dt](Node* n) {
        if (n->is_update_scheduled()) n->update(dt);
    });
    // Released before release_dead(), or these references would keep dropped nodes alive while the
    // hooks run.
    work_.clear();

    if (transition_.in) {
        transition_.elapsed += dt;
        // The small tolerance absorbs rounding in the summed steps: at 0.499995 of 0.5 seconds the
        // transition ends now instead of one frame later.
        if (transition_.elapsed + 1e-5f >= transition_.duration) finish_transition(true);
    }
    apply_pending();
    release_dead();
}

void Director::release_dead() {
    // Noted before the clear. The pool is drained before the hooks run, since they expect the
    // scene's nodes to be gone.
    const bool gone = !graveyard_.empty();
    graveyard_.clear();
    AutoreleasePool::instance().drain();
    if (gone)
        for (auto& h : scene_gone_hooks_) h();
}

void Director::render(Renderer& r) {
    if (transition_.in && painter_) {
        painter_(r, transition_);
        return;
    }
    if (running_) running_->visit(r, Affine::identity(), 255);
}

// Scenes are dropped and released before the dispatcher is cleared. The transition painter and the
// scene-gone hooks are kept.
void Director::reset() {
    pending_.clear();
    leaving_work_ = false;
    set_leaving_scene_at_work(false);
    cancel_leaving();
    transition_ = ActiveTransition{};
    if (running_) drop(running_);
    running_ = RefPtr<Scene>();
    for (auto& s : stack_) drop(s);
    stack_.clear();
    work_.clear();
    release_dead();
    dispatcher_.clear();
    {
        std::lock_guard<std::mutex> lock(posted_mutex_);
        posted_.clear();
        posted_keys_.clear();
    }
    ended_ = false;
    exit_status_ = 0;
    time_ = 0;
    frames_ = 0;
    animating_ = true;
    interval_ = 1.0 / 60;
    view_ = View{};
}

}  // namespace engine

namespace engine {

int art_scale_for(Size frame_pixels, Size design) {
    // Written as negations so that a NaN size also gives 1.
    if (!(design.width > 0) || !(design.height > 0)) return 1;
    // The more stretched axis decides: a 900x1400 frame over 768x1024 gives about 1.17 and 1.37,
    // so the result is 2.
    const float scale = std::max(frame_pixels.width / design.width, frame_pixels.height / design.height);
    return scale > 1.25f ? 2 : 1;
}

}  // namespace engine
