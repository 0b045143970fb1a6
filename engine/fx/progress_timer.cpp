/*
 * Draws a sprite cut down to a percentage of itself, and animates that percentage over time.
 * Drawing hands the renderer one quad carrying the sprite's image and look, with the timer itself
 * as the mask that decides, point by point, what shows. The actions at the end write through
 * set_percentage, so animated values are clamped like direct ones.
 */
#include "engine/fx/progress_timer.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace engine {

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    ProgressTimer* p = make<ProgressTimer>();
    p->set_sprite(sprite);
    return p;
}

bool ProgressTimer::init() {
    set_anchor_point({0.5f, 0.5f});
    return true;
}

void ProgressTimer::set_sprite(Sprite* s) {
    sprite_ = RefPtr<Sprite>(s);
    // The sprite pointer is assigned directly, not through set_drawn as the other settings are, so
    // the change has to be marked here.
    mark_look();
    set_content_size(s ? s->content_size() : Size{});
}

void ProgressTimer::set_percentage(float p) { set_drawn(percentage_, std::clamp(p, 0.0f, 100.0f)); }

void ProgressTimer::set_midpoint(Vec2 m) { set_drawn(midpoint_, Vec2{std::clamp(m.x, 0.0f, 1.0f), std::clamp(m.y, 0.0f, 1.0f)}); }

void ProgressTimer::set_bar_change_rate(Vec2 r) {
    set_drawn(rate_, Vec2{std::clamp(r.x, 0.0f, 1.0f), std::clamp(r.y, 0.0f, 1.0f)});
}

bool ProgressTimer::shows(Vec2 local) const {
    const Size s = content_size();
    if (s.width <= 0 || s.height <= 0) return false;
    const float p = percentage_ / 100.0f;
    if (type_ == ProgressType::radial) {
        // At 100 the angle test is skipped: a tiny negative angle plus 360 can round to 360
        // itself, which would fail the strict comparison below.
        if (p >= 1) return true;
        const float dx = local.x - midpoint_.x * s.width, dy = local.y - midpoint_.y * s.height;
        // Clockwise from straight up, in [0, 360).
        float deg = atan2_f(dx, dy) * 180.0f / kPi;
        if (deg < 0) deg += 360.0f;
        return deg < p * 360.0f;
    }
    // With m = 0.5, k = 1 and p = 0.4, e is 0.4 and lo is 0.3, so 0.3 up to but not including 0.7
    // shows. With k = 0 the axis is full at any percentage.
    auto axis = [p](float v, float m, float k) {
        const float e = (1 - k) + k * p;
        const float lo = m * (1 - e);
        return v >= lo && v < lo + e;
    };
    return axis(local.x / s.width, midpoint_.x, rate_.x) && axis(local.y / s.height, midpoint_.y, rate_.y);
}

std::uint64_t ProgressTimer::content_version() const {
    if (!sprite_) return 0;
    const Color3B c = sprite_->color();
    const BlendFunc b = sprite_->blend_func();
    // Colour starts at bit 24, opacity at 48 and the blend factors at 56 and 60; a factor above 15
    // would spill out of its four bits.
    return sprite_->content_version() * 31 + sprite_->look() +
           ((std::uint64_t(c.r) << 16 | std::uint64_t(c.g) << 8 | c.b) << 24) + (std::uint64_t(sprite_->opacity()) << 48) +
           (std::uint64_t(b.src) << 56) + (std::uint64_t(b.dst) << 60);
}

void ProgressTimer::draw(Renderer& r, const Affine& world, std::uint8_t opacity) {
    if (!sprite_ || !sprite_->texture() || percentage_ <= 0) return;
    const Color3B a = color(), b = sprite_->color();
    Quad q;
    q.image = &sprite_->texture()->image();
    q.world = world;
    q.size = content_size();
    q.tint = {std::uint8_t(mul255(a.r, b.r)), std::uint8_t(mul255(a.g, b.g)), std::uint8_t(mul255(a.b, b.b))};
    q.opacity = std::uint8_t(mul255(opacity, sprite_->opacity()));
    q.blend = sprite_->blend_func();
    q.flip_x = sprite_->flip_x();
    q.flip_y = sprite_->flip_y();
    const bool whole = percentage_ >= 100;
    q.mask = whole ? nullptr : static_cast<const QuadMask*>(this);
    r.draw(q);
}

namespace {

class ProgressAction : public IntervalAction {
public:
    ProgressAction(float duration, std::optional<float> from, float to) : IntervalAction(duration), from_(from), to_(to) {}
    void start(Node* target) override {
        IntervalAction::start(target);
        timer_ = dynamic_cast<ProgressTimer*>(target);
        // Read at start, not at construction, so a progress_to run after another action continues
        // from where that one left the timer.
        start_ = from_ ? *from_ : (timer_ ? timer_->percentage() : 0.0f);
    }
    void update(float t) override {
        if (timer_) timer_->set_percentage(start_ + (to_ - start_) * t);
    }

private:
    std::optional<float> from_;
    float to_;
    float start_ = 0;
    ProgressTimer* timer_ = nullptr;
};

}  // namespace

ActionPtr progress_to(float duration, float percent) {
    return std::make_shared<ProgressAction>(duration, std::nullopt, percent);
}

ActionPtr progress_from_to(float duration, float from, float to) {
    return std::make_shared<ProgressAction>(duration, from, to);
}

}  // namespace engine
