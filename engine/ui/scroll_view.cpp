/*
 * Moves one container node inside the view rectangle, by touch or by a timed glide, and clips
 * drawing to that rectangle. Touches come in by two ways, the view's own listener and
 * intercept_touch from child widgets, and both feed the same drag state: begin_drag records the
 * start, drag_to places the container and end_drag sends it back into range. A glide is advanced
 * by update and stops when a drag begins. init must come first, since it creates the container
 * that the moves rely on.
 */
#include "engine/ui/scroll_view.h"

#include <algorithm>

#include "engine/core/director.h"
#include "engine/render/renderer.h"

namespace engine {

bool ScrollView::init() {
    Widget::init();
    set_anchor_point({0, 0});
    container_ = Node::create();
    container_->set_anchor_point({0, 0});
    add_child(container_);
    return true;
}

void ScrollView::set_content_size(Size s) {
    // The base size is set first because set_inner_container_size reads it back through view_size.
    // Before init there is no container to adjust.
    Node::set_content_size(s);
    // A new view size changes the limits; the container must still cover the view.
    if (container_) set_inner_container_size(container_->content_size());
}

void ScrollView::set_inner_container_size(Size s) {
    const Size view = view_size();
    s.width = std::max(s.width, view.width);
    s.height = std::max(s.height, view.height);
    container_->set_content_size(s);
    // With y pointing up, the tops meet at view minus inner height: a view 200 high and a
    // container 500 high give y = -300, and -300 + 500 = 200.
    container_->set_position(0, view.height - s.height);
}

Vec2 ScrollView::min_offset() const {
    const Size view = view_size(), inner = inner_container_size();
    // The cap at 0 keeps the lower limit from passing max_offset even if the container is smaller
    // than the view; std::clamp needs its limits in that order.
    return {std::min(0.0f, view.width - inner.width), std::min(0.0f, view.height - inner.height)};
}

Rect ScrollView::world_view_rect() const {
    const Size v = view_size();
    return node_to_world().apply(Rect(0, 0, v.width, v.height));
}

Vec2 ScrollView::clamp(Vec2 p) const {
    const Vec2 lo = min_offset(), hi = max_offset();
    return {std::clamp(p.x, lo.x, hi.x), std::clamp(p.y, lo.y, hi.y)};
}

Vec2 ScrollView::resist(Vec2 p) const {
    if (!bounce_) return clamp(p);
    const Vec2 lo = min_offset(), hi = max_offset();
    auto axis = [](float v, float a, float b) {
        // For a range of -300 to 0, a wanted 40 becomes 20 and a wanted -340 becomes -320.
        if (v > b) return b + (v - b) * 0.5f;
        if (v < a) return a + (v - a) * 0.5f;
        return v;
    };
    return {axis(p.x, lo.x, hi.x), axis(p.y, lo.y, hi.y)};
}

// ---- jumps and glides -----------------------------------------------------------------

void ScrollView::jump_to_left() {
    stop_auto_scroll();
    container_->set_position(0, container_->position().y);
}

void ScrollView::jump_to_right() {
    stop_auto_scroll();
    container_->set_position(min_offset().x, container_->position().y);
}

void ScrollView::jump_to_top() {
    stop_auto_scroll();
    container_->set_position(container_->position().x, min_offset().y);
}

void ScrollView::jump_to_bottom() {
    stop_auto_scroll();
    container_->set_position(container_->position().x, 0);
}

void ScrollView::scroll_to_left(float seconds, bool attenuated) {
    start_auto_scroll({0, container_->position().y}, seconds, attenuated);
}

void ScrollView::scroll_to_right(float seconds, bool attenuated) {
    start_auto_scroll({min_offset().x, container_->position().y}, seconds, attenuated);
}

void ScrollView::scroll_to_top(float seconds, bool attenuated) {
    start_auto_scroll({container_->position().x, min_offset().y}, seconds, attenuated);
}

void ScrollView::scroll_to_bottom(float seconds, bool attenuated) {
    start_auto_scroll({container_->position().x, 0}, seconds, attenuated);
}

void ScrollView::start_auto_scroll(Vec2 to, float seconds, bool attenuated) {
    if (seconds <= 0) {
        stop_auto_scroll();
        container_->set_position(to);
        return;
    }
    auto_ = {true, container_->position(), to, seconds, 0, attenuated};
    schedule_update();
}

void ScrollView::stop_auto_scroll() {
    if (!auto_.active) return;
    auto_.active = false;
    unschedule_update();
}

void ScrollView::update(float dt) {
    if (!auto_.active) return;
    auto_.elapsed += dt;
    // Same tolerance as the director's transitions, so n frames of 1/n s end on the last one.
    if (auto_.elapsed + 1e-5 >= auto_.duration) {
        // The end point is set as given rather than interpolated, so the glide lands on it without
        // rounding error.
        container_->set_position(auto_.to);
        stop_auto_scroll();
        return;
    }
    float t = static_cast<float>(auto_.elapsed / auto_.duration);
    if (auto_.attenuated) {
        const float rest = 1.0f - t;
        // Cubic ease-out: at half the time rest is 0.5, so t becomes 1 - 0.125 = 0.875 of the way.
        t = 1.0f - rest * rest * rest;
    }
    container_->set_position(lerp(auto_.from, auto_.to, t));
}

// ---- touches ------------------------------------------------------------------------

bool ScrollView::inside_view(Vec2 world) const { return node_contains_world_point(*this, world); }

bool ScrollView::shows_world_point(Vec2 world) const { return !clipping_ || inside_view(world); }

void ScrollView::begin_drag(Touch& t, bool from_child) {
    // A running glide must end first, or update would keep moving the container away from the
    // start recorded here.
    stop_auto_scroll();
    drag_.active = true;
    // A touch on the background scrolls at once; one on a child waits until it clearly moves.
    drag_.scrolling = !from_child;
    drag_.start_container = container_->position();
    drag_.start_touch = t.start_location();
    drag_.frame = director().frames();
}

void ScrollView::drag_to(Touch& t) {
    // Taken from the start of the touch, not from the last move, so rounding and the half-speed
    // pull do not add up. On takeover the container therefore catches up with the whole distance
    // at once.
    const Vec2 moved = t.location() - t.start_location();
    if (!drag_.scrolling && moved.length() > kTakeOverDistance) drag_.scrolling = true;
    if (!drag_.scrolling) return;
    // The container is in the view's space: a squashed or scaled view still tracks the finger.
    const Affine to_world = node_to_world();
    // A view drawn at half scale turns 10 window points into 20 of its own; a view squashed to
    // nothing has no inverse, so the movement counts as zero.
    const Vec2 local = to_world.determinant() == 0 ? Vec2{} : to_world.inverse().apply_vector(moved);
    const Vec2 p = drag_.start_container + Vec2(scrolls_x() ? local.x : 0, scrolls_y() ? local.y : 0);
    container_->set_position(resist(p));
}

void ScrollView::end_drag() {
    drag_ = {};
    const Vec2 at = container_->position();
    const Vec2 in_range = clamp(at);
    // This also covers a drag that never scrolled: the touch may have stopped a spring-back
    // halfway, and the container must still return.
    if (!(in_range == at)) start_auto_scroll(in_range, kBounceBackTime, true);
}

TouchListener ScrollView::make_listener() {
    TouchListener l;
    l.on_began = [this](Touch& t, Event&) {
        // Already following this very touch through a child that let it pass on: claim it
        // (to swallow it) without starting over; drag_to is idempotent for one position and
        // the second end finds the drag over. A drag left over from a child that went away
        // mid-touch is simply replaced.
        if (drag_.active && drag_.frame == director().frames() && drag_.start_touch == t.start_location())
            return true;
        const Vec2 p = t.location();
        if (!accepts_touch_at(p) || !inside_view(p)) return false;
        begin_drag(t, false);
        return true;
    };
    l.on_moved = [this](Touch& t, Event&) {
        if (drag_.active) drag_to(t);
    };
    l.on_ended = [this](Touch&, Event&) {
        if (drag_.active) end_drag();
    };
    l.on_cancelled = l.on_ended;
    return l;
}

// Phases are not passed on to outer widgets, so of nested scroll views only the innermost is told
// of a child's touch.
void ScrollView::intercept_touch(TouchEventType type, Widget* sender, Touch& touch) {
    switch (type) {
        case TouchEventType::began:
            // With clipping off a child may be touched outside the view, and such a touch must not
            // scroll it.
            if (accepts_touch_at(touch.location()) && inside_view(touch.location())) begin_drag(touch, true);
            break;
        case TouchEventType::moved:
            if (drag_.active) {
                const bool was_scrolling = drag_.scrolling;
                drag_to(touch);
                // Only the move that crosses the distance cancels the child; was_scrolling keeps
                // later moves from doing it again.
                if (!was_scrolling && drag_.scrolling && sender) sender->cancel_touch();
            }
            break;
        case TouchEventType::ended:
        case TouchEventType::cancelled:
            if (drag_.active) end_drag();
            break;
    }
}

// ---- drawing --------------------------------------------------------------------------

void ScrollView::visit(Renderer& r, const Affine& parent_world, std::uint8_t parent_opacity) {
    if (!visible() || !clipping_) {
        Widget::visit(r, parent_world, parent_opacity);
        return;
    }
    const Size v = view_size();
    // The clip has to enclose the whole visit, and each push needs its pop; hidden or unclipped
    // views return above without pushing.
    r.push_clip((parent_world * node_to_parent()).apply(Rect(0, 0, v.width, v.height)));
    Widget::visit(r, parent_world, parent_opacity);
    r.pop_clip();
}

}  // namespace engine
