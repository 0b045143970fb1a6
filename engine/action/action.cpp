/*
 * Implements the actions that change a node over time, and the functions that build them. An
 * action is started on a node and then advanced by each tick's time. Interval actions turn elapsed
 * time into a fraction for update, while instant ones do their work in execute. Time an action
 * does not use is returned as leftover, which Sequence and Repeat pass on so that chains do not
 * drift. After each child's advance, the composites compare the node's action_epoch with the value
 * taken at the start of the tick, because a child may have stopped all the node's actions.
 */
#include "engine/action/action.h"

#include <algorithm>
#include <cmath>

#include "engine/core/node.h"

namespace engine {

namespace {
// Frame times are float sums: a delay of 0.5 s must end on the 30th tick of 1/60 s.
constexpr double kTimeEpsilon = 1e-5;
// A body that takes no time would otherwise spin through billions of repeats in one tick.
constexpr std::uint32_t kMaxZeroTimeRepeatsPerTick = 10000;
}  // namespace

// Resets the clock, so Repeat can start the same object again for each round.
void IntervalAction::start(Node* target) {
    Action::start(target);
    elapsed_ = 0;
    first_ = true;
}

bool IntervalAction::advance(float dt, float& leftover) {
    first_ = false;
    elapsed_ += dt;
    if (duration_ <= 0 || elapsed_ + kTimeEpsilon >= duration_) {
        update(1.0f);
        // The epsilon can end the action just before its full time; the max keeps leftover from
        // going negative then.
        leftover = duration_ <= 0 ? dt : static_cast<float>(std::max(0.0, elapsed_ - duration_));
        return true;
    }
    update(static_cast<float>(elapsed_ / duration_));
    return false;
}

// ---- easing curves ---------------------------------------------------------------------------

namespace ease {
// A rate above 1 starts slowly: in(0.5, 2) is 0.25.
float in(float t, float rate) { return std::pow(t, rate); }
// The inverse of `in` for the same rate, which must not be 0: out(0.25, 2) is 0.5.
float out(float t, float rate) { return std::pow(t, 1.0f / rate); }
// Two mirrored halves that meet at 0.5. With rate 2, t = 0.25 gives 0.125 and t = 0.75 gives
// 0.875.
float in_out(float t, float rate) {
    t *= 2;
    if (t < 1) return 0.5f * std::pow(t, rate);
    return 1.0f - 0.5f * std::pow(2.0f - t, rate);
}
// Goes past 1 before settling: t = 0.5 gives about 1.09, so a move or scale passes its target and
// comes back.
float back_out(float t) {
    const float k = 1.70158f;
    t -= 1;
    return t * t * ((k + 1) * t + k) + 1;
}
// Dips below 0 first: t = 0.5 gives about -0.09, a short pull backwards.
float back_in(float t) {
    const float k = 1.70158f;
    return t * t * ((k + 1) * t - k);
}
float sine_in_out(float t) { return -0.5f * (cos_f(kPi * t) - 1); }
float sine_out(float t) { return sin_f(t * kPi / 2); }
float sine_in(float t) { return 1 - cos_f(t * kPi / 2); }
// The ends are pinned because the formula misses them slightly: at t = 0 it would give 0.5 *
// 2^-10, about 0.0005.
float exponential_in_out(float t) {
    if (t <= 0 || t >= 1) return t <= 0 ? 0.0f : 1.0f;
    t *= 2;
    if (t < 1) return 0.5f * std::pow(2.0f, 10 * (t - 1));
    return 0.5f * (2 - std::pow(2.0f, -10 * (t - 1)));
}
// Without the test, t = 1 would give about 0.999 and stop just short.
float exponential_out(float t) { return t >= 1 ? 1.0f : 1 - std::pow(2.0f, -10 * t); }
float exponential_in(float t) { return t <= 0 ? 0.0f : std::pow(2.0f, 10 * (t - 1)); }
float bounce_out(float t) {
    if (t < 1 / 2.75f) return 7.5625f * t * t;
    if (t < 2 / 2.75f) { t -= 1.5f / 2.75f; return 7.5625f * t * t + 0.75f; }
    if (t < 2.5f / 2.75f) { t -= 2.25f / 2.75f; return 7.5625f * t * t + 0.9375f; }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}
float elastic_out(float t, float period) {
    if (t <= 0 || t >= 1) return t <= 0 ? 0.0f : 1.0f;
    // A quarter-period shift makes the sine -1 at t = 0, so the curve leaves from 0. The period
    // must not be 0.
    const float s = period / 4;
    return std::pow(2.0f, -10 * t) * sin_f((t - s) * kPi * 2 / period) + 1;
}
}  // namespace ease

// ---- interval actions --------------------------------------------------------------------------

namespace {

// The start point is read in start, not at construction, so a move inside a sequence begins where
// the step before left the node. Each update sets the whole position, so two moves running
// together on one node overwrite each other rather than add up.
class MoveTo : public IntervalAction {
public:
    MoveTo(float d, Vec2 to, bool relative) : IntervalAction(d), to_(to), relative_(relative) {}
    void start(Node* t) override {
        IntervalAction::start(t);
        from_ = t->position();
        delta_ = relative_ ? to_ : to_ - from_;
    }
    void update(float t) override { target_->set_position(from_ + delta_ * t); }

private:
    Vec2 to_, from_, delta_;
    bool relative_;
};

class ScaleTo : public IntervalAction {
public:
    ScaleTo(float d, float sx, float sy, bool relative) : IntervalAction(d), sx_(sx), sy_(sy), relative_(relative) {}
    void start(Node* t) override {
        IntervalAction::start(t);
        fx_ = t->scale_x();
        fy_ = t->scale_y();
        // Relative scaling multiplies: a node at 2 scaled by 1.5 ends at 3, and a node at 0 stays
        // at 0.
        ex_ = relative_ ? fx_ * sx_ : sx_;
        ey_ = relative_ ? fy_ * sy_ : sy_;
    }
    void update(float t) override { target_->set_scale(lerp(fx_, ex_, t), lerp(fy_, ey_, t)); }

private:
    float sx_, sy_, fx_ = 1, fy_ = 1, ex_ = 1, ey_ = 1;
    bool relative_;
};

class RotateTo : public IntervalAction {
public:
    RotateTo(float d, float deg, bool relative) : IntervalAction(d), deg_(deg), relative_(relative) {}
    void start(Node* t) override {
        IntervalAction::start(t);
        from_ = t->rotation();
        if (relative_) {
            delta_ = deg_;
        } else {
            // The short way round, as a person turning a dial would.
            float start = std::fmod(from_, 360.0f);
            // The start is wrapped as well, so a node at 370 continues from 10, which looks the
            // same.
            from_ = start;
            delta_ = deg_ - start;
            // From 350 to 10 the difference is -340, which becomes 20: the node turns forward to
            // 370 instead of almost all the way back.
            if (delta_ > 180) delta_ -= 360;
            if (delta_ < -180) delta_ += 360;
        }
    }
    void update(float t) override { target_->set_rotation(from_ + delta_ * t); }

private:
    float deg_, from_ = 0, delta_ = 0;
    bool relative_;
};

class FadeTo : public IntervalAction {
public:
    FadeTo(float d, std::uint8_t to) : IntervalAction(d), to_(to) {}
    void start(Node* t) override {
        IntervalAction::start(t);
        from_ = t->opacity();
    }
    void update(float t) override {
        // Mixed as float and rounded to nearest: halfway from 0 to 255 is 127.5, stored as 128.
        target_->set_opacity(static_cast<std::uint8_t>(std::lround(lerp<float>(from_, to_, t))));
    }

private:
    std::uint8_t to_, from_ = 255;
};

class TintTo : public IntervalAction {
public:
    TintTo(float d, Color3B to) : IntervalAction(d), to_(to) {}
    void start(Node* t) override {
        IntervalAction::start(t);
        from_ = t->color();
    }
    void update(float t) override {
        // Each channel is mixed on its own, as float, then rounded back to a byte.
        auto mix = [t](std::uint8_t a, std::uint8_t b) {
            return static_cast<std::uint8_t>(std::lround(lerp<float>(a, b, t)));
        };
        target_->set_color({mix(from_.r, to_.r), mix(from_.g, to_.g), mix(from_.b, to_.b)});
    }

private:
    Color3B to_, from_;
};

class JumpTo : public IntervalAction {
public:
    JumpTo(float d, Vec2 to, float h, int jumps, bool relative)
        : IntervalAction(d), to_(to), h_(h), jumps_(std::max(0, jumps)), relative_(relative) {}
    // With `relative_` the target is already an offset; otherwise it is turned into one from the
    // current position.
    void start(Node* t) override {
        IntervalAction::start(t);
        from_ = t->position();
        delta_ = relative_ ? to_ : to_ - from_;
    }
    void update(float t) override {
        // The fraction within the current hop. With two jumps, t = 0.25 gives 0.5, the top of the
        // first hop, and t = 0.5 gives 0, back on the line.
        float frac = std::fmod(t * jumps_, 1.0f);
        // An easing curve may pass 1 before the end; no new hop starts then.
        if (t >= 1.0f) frac = 0;
        // A parabola that is 0 at both ends of a hop and exactly h_ at its middle.
        const float y = h_ * 4 * frac * (1 - frac);
        target_->set_position(from_ + delta_ * t + Vec2(0, y));
    }

private:
    Vec2 to_, from_, delta_;
    float h_;
    int jumps_;
    bool relative_;
};

class Delay : public IntervalAction {
public:
    using IntervalAction::IntervalAction;
    // Nothing to change on the node; the base class does the counting.
    void update(float) override {}
};

class Ease : public IntervalAction {
public:
    // The base is built first, so the duration is read before `inner` is moved into the member.
    Ease(std::shared_ptr<IntervalAction> inner, std::function<float(float)> f)
        : IntervalAction(inner->duration()), inner_(std::move(inner)), f_(std::move(f)) {}
    void start(Node* t) override {
        IntervalAction::start(t);
        inner_->start(t);
    }
    // The inner action's own clock is not used: it is only started and updated, with the curved
    // fraction. The last update skips the curve, so the action lands on its target whatever the
    // curve returns near the end.
    void update(float t) override { inner_->update(t >= 1.0f ? 1.0f : f_(t)); }

private:
    std::shared_ptr<IntervalAction> inner_;
    std::function<float(float)> f_;
};

// ---- instant actions ---------------------------------------------------------------------------

class Place : public InstantAction {
public:
    explicit Place(Vec2 p) : p_(p) {}
    void execute() override { target_->set_position(p_); }

private:
    Vec2 p_;
};

class SetVisible : public InstantAction {
public:
    explicit SetVisible(bool v) : v_(v) {}
    void execute() override { target_->set_visible(v_); }

private:
    bool v_;
};

class Call : public InstantAction {
public:
    explicit Call(std::function<void()> fn) : fn_(std::move(fn)) {}
    void execute() override {
        // An empty std::function would throw when called, so it is skipped.
        if (fn_) fn_();
    }

private:
    std::function<void()> fn_;
};

class RemoveSelf : public InstantAction {
public:
    void execute() override {
        // The director holds a reference to the node for the whole step, so removing it
        // here frees it only once the step is over.
        target_->remove_from_parent(true);
    }
};

// ---- composites --------------------------------------------------------------------------------

class Sequence : public Action {
public:
    // Null steps are dropped, so a caller may pass nullptr for an optional one.
    explicit Sequence(std::vector<ActionPtr> steps) : steps_(std::move(steps)) {
        std::erase(steps_, nullptr);
    }
    void start(Node* t) override {
        Action::start(t);
        index_ = 0;
        // Only the first step starts here. Later ones start when their turn comes, so they read
        // the node's state as it is then.
        if (!steps_.empty()) steps_[0]->start(t);
    }
    bool advance(float dt, float& leftover) override {
        // A step may stop every action of the node (cleanup); honour that at once.
        const auto epoch = target_->action_epoch();
        while (index_ < steps_.size()) {
            float lo = 0;
            if (!steps_[index_]->advance(dt, lo)) return false;
            if (stopped || target_->action_epoch() != epoch) return true;
            ++index_;
            // With two steps of 0.1 and a dt of 0.15, the first hands back 0.05 and the second
            // starts and uses it in the same tick.
            dt = lo;
            if (index_ < steps_.size()) steps_[index_]->start(target_);
        }
        leftover = dt;
        return true;
    }
    // A repeat_forever step counts as 0 in this sum.
    float duration() const override {
        float d = 0;
        for (auto& s : steps_) d += s->duration();
        return d;
    }

private:
    std::vector<ActionPtr> steps_;
    std::size_t index_ = 0;
};

class Spawn : public Action {
public:
    explicit Spawn(std::vector<ActionPtr> parts) : parts_(std::move(parts)) { std::erase(parts_, nullptr); }
    void start(Node* t) override {
        Action::start(t);
        done_.assign(parts_.size(), false);
        for (auto& p : parts_) p->start(t);
    }
    bool advance(float dt, float& leftover) override {
        bool all = true;
        // The group ends with its last part, so the smallest leftover counts: parts handing back
        // 0.04 and 0.01 give 0.01. An empty group hands back the whole dt.
        float lo_min = dt;
        const auto epoch = target_->action_epoch();
        for (std::size_t i = 0; i < parts_.size(); ++i) {
            // Parts that ended in an earlier tick must not be advanced again.
            if (done_[i]) continue;
            float lo = 0;
            if (parts_[i]->advance(dt, lo)) {
                done_[i] = true;
                lo_min = std::min(lo_min, lo);
            } else {
                all = false;
            }
            if (stopped || target_->action_epoch() != epoch) return true;
        }
        if (all) leftover = lo_min;
        return all;
    }
    float duration() const override {
        float d = 0;
        for (auto& p : parts_) d = std::max(d, p->duration());
        return d;
    }

private:
    std::vector<ActionPtr> parts_;
    std::vector<bool> done_;
};

class Repeat : public Action {
public:
    Repeat(ActionPtr body, std::uint64_t times, bool forever) : body_(std::move(body)), times_(times), forever_(forever) {}
    void start(Node* t) override {
        Action::start(t);
        count_ = 0;
        if (forever_ || times_ > 0) body_->start(t);
    }
    bool advance(float dt, float& leftover) override {
        // Reached with a count of 0, where the body was never started and must not be advanced.
        if (!forever_ && count_ >= times_) {
            leftover = dt;
            return true;
        }
        std::uint32_t zero_time_runs = 0;
        const auto epoch = target_->action_epoch();
        // One tick may cover several rounds: a 0.1 body with a dt of 0.25 runs twice and starts a
        // third round with the remaining 0.05.
        for (;;) {
            float lo = 0;
            if (!body_->advance(dt, lo)) return false;
            if (stopped || target_->action_epoch() != epoch) return true;
            ++count_;
            if (!forever_ && count_ >= times_) {
                leftover = lo;
                return true;
            }
            // A body without duration uses up no time, so the loop would not end by itself. At the
            // cap the body is restarted and the remaining rounds wait for the next tick.
            if (body_->duration() <= 0 && ++zero_time_runs >= kMaxZeroTimeRepeatsPerTick) {
                body_->start(target_);
                return false;
            }
            body_->start(target_);
            dt = lo;
        }
    }
    // 0 here means no fixed length, not that the action ends at once.
    float duration() const override { return forever_ ? 0 : body_->duration() * static_cast<float>(times_); }

private:
    ActionPtr body_;
    std::uint64_t times_;
    std::uint64_t count_ = 0;
    bool forever_;
};

std::shared_ptr<IntervalAction> as_interval(const ActionPtr& a) {
    // A null action gives a null cast too, and so also becomes the zero-length wait.
    auto p = std::dynamic_pointer_cast<IntervalAction>(a);
    // Easing a composite has no defined meaning here; treat it as a zero-length wait.
    return p ? p : std::make_shared<Delay>(0.0f);
}

}  // namespace

// In the pairs below, the last constructor argument chooses an absolute target or a change
// relative to the start.
ActionPtr move_to(float d, Vec2 to) { return std::make_shared<MoveTo>(d, to, false); }
ActionPtr move_by(float d, Vec2 delta) { return std::make_shared<MoveTo>(d, delta, true); }
ActionPtr place(Vec2 at) { return std::make_shared<Place>(at); }
ActionPtr scale_to(float d, float s) { return std::make_shared<ScaleTo>(d, s, s, false); }
ActionPtr scale_to(float d, float sx, float sy) { return std::make_shared<ScaleTo>(d, sx, sy, false); }
ActionPtr scale_by(float d, float s) { return std::make_shared<ScaleTo>(d, s, s, true); }
ActionPtr scale_by(float d, float sx, float sy) { return std::make_shared<ScaleTo>(d, sx, sy, true); }
ActionPtr rotate_to(float d, float deg) { return std::make_shared<RotateTo>(d, deg, false); }
ActionPtr rotate_by(float d, float deg) { return std::make_shared<RotateTo>(d, deg, true); }
ActionPtr fade_in(float d) { return std::make_shared<FadeTo>(d, 255); }
ActionPtr fade_out(float d) { return std::make_shared<FadeTo>(d, 0); }
ActionPtr fade_to(float d, std::uint8_t o) { return std::make_shared<FadeTo>(d, o); }
ActionPtr tint_to(float d, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return std::make_shared<TintTo>(d, Color3B(r, g, b));
}
ActionPtr jump_to(float d, Vec2 to, float h, int jumps) { return std::make_shared<JumpTo>(d, to, h, jumps, false); }
ActionPtr jump_by(float d, Vec2 delta, float h, int jumps) {
    return std::make_shared<JumpTo>(d, delta, h, jumps, true);
}
ActionPtr show() { return std::make_shared<SetVisible>(true); }
ActionPtr hide() { return std::make_shared<SetVisible>(false); }
ActionPtr delay(float d) { return std::make_shared<Delay>(d); }
ActionPtr call(std::function<void()> fn) { return std::make_shared<Call>(std::move(fn)); }
ActionPtr remove_self() { return std::make_shared<RemoveSelf>(); }
ActionPtr sequence(std::vector<ActionPtr> steps) { return std::make_shared<Sequence>(std::move(steps)); }
ActionPtr spawn(std::vector<ActionPtr> parts) { return std::make_shared<Spawn>(std::move(parts)); }
ActionPtr repeat(ActionPtr body, std::uint32_t times) { return std::make_shared<Repeat>(std::move(body), times, false); }
// The 0 is not a limit: Repeat tests the forever flag before the count.
ActionPtr repeat_forever(ActionPtr body) { return std::make_shared<Repeat>(std::move(body), 0, true); }

// The result lasts as long as the inner action and is itself an interval action, so eased actions
// can be eased again.
ActionPtr ease_with(ActionPtr inner, std::function<float(float)> curve) {
    return std::make_shared<Ease>(as_interval(inner), std::move(curve));
}
// The rate is captured by value, because the curve is called long after this function returns.
ActionPtr ease_in(ActionPtr a, float rate) { return ease_with(std::move(a), [rate](float t) { return ease::in(t, rate); }); }
ActionPtr ease_out(ActionPtr a, float rate) { return ease_with(std::move(a), [rate](float t) { return ease::out(t, rate); }); }
ActionPtr ease_in_out(ActionPtr a, float rate) {
    return ease_with(std::move(a), [rate](float t) { return ease::in_out(t, rate); });
}
ActionPtr ease_back_out(ActionPtr a) { return ease_with(std::move(a), ease::back_out); }
ActionPtr ease_back_in(ActionPtr a) { return ease_with(std::move(a), ease::back_in); }
ActionPtr ease_sine_in_out(ActionPtr a) { return ease_with(std::move(a), ease::sine_in_out); }
ActionPtr ease_sine_out(ActionPtr a) { return ease_with(std::move(a), ease::sine_out); }
ActionPtr ease_exponential_in_out(ActionPtr a) { return ease_with(std::move(a), ease::exponential_in_out); }
ActionPtr ease_exponential_out(ActionPtr a) { return ease_with(std::move(a), ease::exponential_out); }
ActionPtr ease_bounce_out(ActionPtr a) { return ease_with(std::move(a), ease::bounce_out); }
ActionPtr ease_elastic_out(ActionPtr a, float period) {
    return ease_with(std::move(a), [period](float t) { return ease::elastic_out(t, period); });
}

}  // namespace engine
