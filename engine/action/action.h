// Timed actions run on nodes. An action is single-use: run it on one node only.
//
// Stepping model: advance(dt) consumes time and reports, when the action finishes, how much
// of dt was left over, so that a sequence hands the rest of the tick to its next step. This
// makes zero-duration steps (instant actions, zero delays) fire in order within the tick in
// which their time comes.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/live_count.h"
#include "engine/core/math.h"

namespace engine {

class Node;
class Action;
using ActionPtr = std::shared_ptr<Action>;

class Action {
public:
    virtual ~Action() = default;
    // (Re)starts the action on a target; composite actions call it again for repeats.
    virtual void start(Node* target) { target_ = target; }
    // Advances by dt. Returns true when finished, with the unused part of dt in leftover.
    virtual bool advance(float dt, float& leftover) = 0;
    virtual float duration() const { return 0; }
    Node* target() const { return target_; }
    int tag() const { return tag_; }
    void set_tag(int t) { tag_ = t; }
    // Actions alive in the process (running, or held by a sequence or a caller).
    static long live_actions() { return LiveCount<Action>::live(); }

    // Set once the node has dropped the action (finished or stopped).
    bool stopped = false;

protected:
    Node* target_ = nullptr;
    int tag_ = -1;

private:
    LiveCount<Action> counted_;
};

// An action with a duration, driven by its completion fraction t in [0, 1].
class IntervalAction : public Action {
public:
    explicit IntervalAction(float duration) : duration_(duration < 0 ? 0 : duration) {}
    void start(Node* target) override;
    bool advance(float dt, float& leftover) override;
    float duration() const override { return duration_; }
    // Called with the eased or plain fraction of time elapsed.
    virtual void update(float t) = 0;

protected:
    float duration_;
    double elapsed_ = 0;
    bool first_ = true;
};

class InstantAction : public Action {
public:
    bool advance(float dt, float& leftover) override {
        execute();
        leftover = dt;
        return true;
    }
    virtual void execute() = 0;
};

// Easing curves, exposed for reuse (progress timers, scroll views).
namespace ease {
float in(float t, float rate);
float out(float t, float rate);
float in_out(float t, float rate);
float back_out(float t);
float back_in(float t);
float sine_in_out(float t);
float sine_out(float t);
float sine_in(float t);
float exponential_in_out(float t);
float exponential_out(float t);
float exponential_in(float t);
float bounce_out(float t);
float elastic_out(float t, float period = 0.3f);
}  // namespace ease

// ---- factories --------------------------------------------------------------
ActionPtr move_to(float duration, Vec2 to);
ActionPtr move_by(float duration, Vec2 delta);
ActionPtr place(Vec2 at);
ActionPtr scale_to(float duration, float s);
ActionPtr scale_to(float duration, float sx, float sy);
ActionPtr scale_by(float duration, float s);
ActionPtr scale_by(float duration, float sx, float sy);
ActionPtr rotate_to(float duration, float degrees);
ActionPtr rotate_by(float duration, float degrees);
ActionPtr fade_in(float duration);
ActionPtr fade_out(float duration);
ActionPtr fade_to(float duration, std::uint8_t opacity);
ActionPtr tint_to(float duration, std::uint8_t r, std::uint8_t g, std::uint8_t b);
ActionPtr jump_to(float duration, Vec2 to, float height, int jumps);
ActionPtr jump_by(float duration, Vec2 delta, float height, int jumps);
ActionPtr show();
ActionPtr hide();
ActionPtr delay(float duration);
ActionPtr call(std::function<void()> fn);
// Removes the target from its parent (with cleanup) once the current step is over.
ActionPtr remove_self();

ActionPtr sequence(std::vector<ActionPtr> steps);
ActionPtr spawn(std::vector<ActionPtr> parts);
template <class... A> ActionPtr seq(A... a) { return sequence(std::vector<ActionPtr>{std::move(a)...}); }
template <class... A> ActionPtr all(A... a) { return spawn(std::vector<ActionPtr>{std::move(a)...}); }
// times is unsigned: a caller's -1 means 4294967295 repetitions.
ActionPtr repeat(ActionPtr body, std::uint32_t times);
ActionPtr repeat_forever(ActionPtr body);

// Easing wrappers over a single interval action (not over sequences).
ActionPtr ease_in(ActionPtr inner, float rate);
ActionPtr ease_out(ActionPtr inner, float rate);
ActionPtr ease_in_out(ActionPtr inner, float rate);
ActionPtr ease_back_out(ActionPtr inner);
ActionPtr ease_back_in(ActionPtr inner);
ActionPtr ease_sine_in_out(ActionPtr inner);
ActionPtr ease_sine_out(ActionPtr inner);
ActionPtr ease_exponential_in_out(ActionPtr inner);
ActionPtr ease_exponential_out(ActionPtr inner);
ActionPtr ease_bounce_out(ActionPtr inner);
ActionPtr ease_elastic_out(ActionPtr inner, float period = 0.3f);
// Any curve over [0, 1].
ActionPtr ease_with(ActionPtr inner, std::function<float(float)> curve);

}  // namespace engine
