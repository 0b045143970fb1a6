// A scroll view: a rectangle (the view, its content size) showing part of a larger inner
// container that the finger drags along the scroll direction.
//
// The container's bottom-left corner sits at its position in the view's space; it can go
// from (view - inner) up to 0 on each scrolling axis. A touch only counts when it begins
// inside the view. A touch that begins on a child button stays the button's until the
// finger has moved more than a small distance; then the view takes it over, scrolls, and
// the button's touch is cancelled.
#pragma once

#include <cstdint>

#include "engine/ui/widget.h"

namespace engine {

enum class ScrollDirection { horizontal, vertical, both };

class ScrollView : public Widget {
public:
    static ScrollView* create() { return make<ScrollView>(); }
    bool init() override;

    // How far (window points) a finger that began on a child may move before it scrolls.
    static constexpr float kTakeOverDistance = 10.0f;
    // Time an overscrolled container takes to spring back.
    static constexpr float kBounceBackTime = 0.3f;

    ScrollDirection direction() const { return direction_; }
    void set_direction(ScrollDirection d) { direction_ = d; }

    // The view size is the node's content size; the inner container is never smaller.
    Size view_size() const { return content_size(); }
    void set_view_size(Size s) { set_content_size(s); }
    void set_content_size(Size s) override;
    Size inner_container_size() const { return container_->content_size(); }
    // Resizing keeps the content's top-left corner at the view's top-left corner.
    void set_inner_container_size(Size s);
    Node* container() const { return container_; }
    void add_to_container(Node* child, int z = 0) { container_->add_child(child, z); }

    bool bounce_enabled() const { return bounce_; }
    void set_bounce_enabled(bool on) { bounce_ = on; }
    // No scroll bar is ever drawn; the flag is kept for callers that switch it.
    bool scroll_bar_enabled() const { return scroll_bar_; }
    void set_scroll_bar_enabled(bool on) { scroll_bar_ = on; }
    bool clipping_enabled() const { return clipping_; }
    void set_clipping_enabled(bool on) { set_drawn(clipping_, on); }

    void jump_to_left();
    void jump_to_right();
    void jump_to_top();
    void jump_to_bottom();
    // Glides to an end over `seconds` of game time; attenuated eases out (fast, then slow).
    void scroll_to_left(float seconds, bool attenuated);
    void scroll_to_right(float seconds, bool attenuated);
    void scroll_to_top(float seconds, bool attenuated);
    void scroll_to_bottom(float seconds, bool attenuated);
    bool is_auto_scrolling() const { return auto_.active; }
    bool is_dragging() const { return drag_.scrolling; }

    // The container's position range: min is (view - inner), max is 0, per axis.
    Vec2 min_offset() const;
    Vec2 max_offset() const { return {0, 0}; }
    // The view rectangle in world space.
    Rect world_view_rect() const;

    void intercept_touch(TouchEventType type, Widget* sender, Touch& touch) override;
    bool shows_world_point(Vec2 world) const override;

    void update(float dt) override;
    void visit(Renderer& r, const Affine& parent_world, std::uint8_t parent_opacity) override;
    bool draws_children_plainly() const override { return !clipping_; }

protected:
    TouchListener make_listener() override;

private:
    bool scrolls_x() const { return direction_ != ScrollDirection::vertical; }
    bool scrolls_y() const { return direction_ != ScrollDirection::horizontal; }
    bool inside_view(Vec2 world) const;
    void begin_drag(Touch& t, bool from_child);
    void drag_to(Touch& t);
    void end_drag();
    Vec2 clamp(Vec2 p) const;
    // Past an end the container follows the finger at half speed, when bounce is on.
    Vec2 resist(Vec2 p) const;
    void start_auto_scroll(Vec2 to, float seconds, bool attenuated);
    void stop_auto_scroll();

    Node* container_ = nullptr;
    ScrollDirection direction_ = ScrollDirection::vertical;
    bool bounce_ = false;
    bool scroll_bar_ = true;
    bool clipping_ = true;

    struct Drag {
        bool active = false;     // a touch that began in the view is being followed
        bool scrolling = false;  // it moves the container
        Vec2 start_container;
        // Where and when it began, to tell a repeat of the same touch from a new one.
        Vec2 start_touch;
        std::uint64_t frame = 0;
    } drag_;

    struct AutoScroll {
        bool active = false;
        Vec2 from, to;
        float duration = 0;
        double elapsed = 0;
        bool attenuated = false;
    } auto_;
};

}  // namespace engine
