/*
 * Decides whether a touch may reach a widget and carries its phases up to enclosing widgets.
 * accepts_touch_at checks state and ancestors but not the widget's own rectangle, so a hit test
 * has to go with it. The touch listener is made when the widget enters the scene and takes the
 * value of swallow_ at that moment; later changes are written to it directly.
 */
#include "engine/ui/widget.h"

#include "engine/core/director.h"

namespace engine {

bool node_contains_world_point(const Node& node, Vec2 world) {
    const Affine to_world = node.node_to_world();
    // A node squashed to nothing cannot be hit (its inverse would be meaningless).
    if (to_world.determinant() == 0) return false;
    const Vec2 local = to_world.inverse().apply(world);
    const Size s = node.content_size();
    return Rect(0, 0, s.width, s.height).contains(local);
}

bool visible_in_tree(const Node& node) {
    for (const Node* n = &node; n; n = n->parent())
        if (!n->visible()) return false;
    return true;
}

bool Widget::init() {
    set_anchor_point({0.5f, 0.5f});
    return true;
}

void Widget::set_swallow_touches(bool on) {
    swallow_ = on;
    if (listener_) listener_->swallow = on;
}

bool Widget::accepts_touch_at(Vec2 world) const {
    if (!is_running() || !enabled_ || !visible_in_tree(*this)) return false;
    for (Node* p = parent(); p; p = p->parent()) {
        // Plain nodes in between, such as a scroll view's container, have no say and are skipped.
        if (auto* w = dynamic_cast<Widget*>(p)) {
            if (!w->is_enabled() || !w->shows_world_point(world)) return false;
        }
    }
    return true;
}

void Widget::intercept_touch(TouchEventType type, Widget* sender, Touch& touch) {
    if (Widget* up = parent_widget()) up->intercept_touch(type, sender, touch);
}

void Widget::propagate(TouchEventType type, Touch& touch) {
    // The sender stays this widget all the way up, so that a container knows whose touch to
    // cancel.
    if (Widget* up = parent_widget()) up->intercept_touch(type, this, touch);
}

Widget* Widget::parent_widget() const {
    for (Node* p = parent(); p; p = p->parent())
        if (auto* w = dynamic_cast<Widget*>(p)) return w;
    return nullptr;
}

void Widget::on_enter() {
    Node::on_enter();
    // Cleanup drops the listener; a widget that is added again needs a new one.
    if (!listener_ || !listener_->registered) {
        TouchListener l = make_listener();
        l.swallow = swallow_;
        listener_ = director().dispatcher().add_touch_listener(std::move(l), this);
    }
}

}  // namespace engine
