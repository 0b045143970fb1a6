// Shows part of a sprite as a percentage: a clockwise sweep from 12 o'clock (radial) or a
// bar that grows from its midpoint along the axes its change rate selects.
//
// Bar geometry per axis, with midpoint m and change rate k: the visible extent is
// e = (1 - k) + k * p of the full size (p = percentage / 100), placed from m * (1 - e) to
// m * (1 - e) + e. So midpoint (0, y) with rate (1, 0) fills from the left edge, full height.
#pragma once

#include <string>

#include "engine/action/action.h"
#include "engine/core/node.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"

namespace engine {

enum class ProgressType { radial, bar };

class ProgressTimer : public Node, private QuadMask {
public:
    // The timer draws the sprite's texture, colour, opacity and flips; it keeps the sprite.
    static ProgressTimer* create(Sprite* sprite);
    static ProgressTimer* create(const std::string& file) { return create(Sprite::create(file)); }
    bool init() override;

    Sprite* sprite() const { return sprite_.get(); }
    void set_sprite(Sprite* s);
    ProgressType type() const { return type_; }
    void set_type(ProgressType t) { set_drawn(type_, t); }
    float percentage() const { return percentage_; }
    void set_percentage(float p);
    Vec2 midpoint() const { return midpoint_; }
    void set_midpoint(Vec2 m);
    Vec2 bar_change_rate() const { return rate_; }
    void set_bar_change_rate(Vec2 r);

    // Whether a point of the timer's own space is shown at the current percentage.
    bool shows(Vec2 local) const;

    void draw(Renderer& r, const Affine& world, std::uint8_t opacity) override;
    bool drawn_bounds(const Affine& world, Rect& out) const override {
        return sprite_ && sprite_->texture() && percentage_ > 0 && content_bounds(world, out);
    }
    // The sprite is drawn through this node: its colour, opacity, blend and texture count here.
    std::uint64_t content_version() const override;
    bool draws_when_clear() const override { return sprite_ && sprite_->draws_when_clear(); }

private:
    bool covers(Vec2 local) const override { return shows(local); }
    RefPtr<Sprite> sprite_;
    ProgressType type_ = ProgressType::radial;
    float percentage_ = 0;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 rate_{1, 1};
};

// Runs a progress timer's percentage from its current value (or `from`) to `to`.
ActionPtr progress_to(float duration, float percent);
ActionPtr progress_from_to(float duration, float from, float to);

}  // namespace engine
