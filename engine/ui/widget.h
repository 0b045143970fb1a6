// Common ground of the touchable UI nodes: the touch phases handed to callbacks, hit tests in
// world space, and the chain through which a child widget lets a container (a scroll view)
// watch its touch and take it over.
#pragma once

#include "engine/core/node.h"
#include "engine/input/dispatcher.h"

namespace engine {

enum class TouchEventType { began, moved, ended, cancelled };

// Whether a world point (window points, y up) lies on the node's rectangle
// (0, 0, content size). The point is taken into node space, so scale, rotation and every
// parent's transform count exactly.
bool node_contains_world_point(const Node& node, Vec2 world);
// The node and all its ancestors are visible.
bool visible_in_tree(const Node& node);

class Widget : public Node {
public:
    bool init() override;

    // A disabled widget ignores touches, and so do the widgets inside it.
    bool is_enabled() const { return enabled_; }
    virtual void set_enabled(bool on) { set_drawn(enabled_, on); }
    // Whether a touch this widget claims is kept from the listeners behind it.
    bool swallows_touches() const { return swallow_; }
    void set_swallow_touches(bool on);

    // Running, visible up to the root, enabled along with every enclosing widget, and the
    // point not cut away by an enclosing clipping container.
    bool accepts_touch_at(Vec2 world) const;
    bool hit_test(Vec2 world) const { return node_contains_world_point(*this, world); }

    // A child widget reports each phase of its own touch here; containers that react to
    // the finger (scroll views) override it. The default passes it further up.
    virtual void intercept_touch(TouchEventType type, Widget* sender, Touch& touch);
    // Whether a point that hits a descendant is within what this widget shows.
    virtual bool shows_world_point(Vec2 world) const { return true; }

    // Ends the widget's current touch as cancelled, because a container took it over.
    // Later phases of that touch are only passed up.
    virtual void cancel_touch() {}

    void on_enter() override;

protected:
    // The listener the widget registers when it enters the running scene.
    virtual TouchListener make_listener() = 0;
    // Sends a phase of this widget's touch to the nearest enclosing widget.
    void propagate(TouchEventType type, Touch& touch);
    Widget* parent_widget() const;

private:
    bool enabled_ = true;
    bool swallow_ = true;
    std::shared_ptr<TouchListener> listener_;
};

}  // namespace engine
