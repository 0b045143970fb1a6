/*
 * Implements the node tree: transforms, child order, entering and leaving, actions, timers and
 * drawing. A parent holds one reference to each child, and the running flag spreads down the tree
 * as nodes are entered or exited. The director steps each node's actions and timers, while visit()
 * walks the tree to draw it, passing the world transform and opacity down. Callbacks may change
 * the lists being walked, so the loops work on copies or mark entries as dead and erase them
 * afterwards. Changes that can be seen on screen are reported through mark_changed(), which is why
 * several methods ask can_show() first.
 */
#include "engine/core/node.h"

#include <algorithm>

#include "engine/action/action.h"
#include "engine/core/director.h"

namespace engine {

namespace {
// Shared by all nodes and only ever counting up, so siblings with equal z always have distinct
// arrivals.
std::uint64_t g_arrival = 0;

// Multiplies two opacities on the 0 to 255 scale, rounding to nearest: 200 and 200 give 40127 /
// 255 = 157, where plain division would give 156. 255 leaves the other value unchanged.
std::uint8_t times_opacity(std::uint8_t own, std::uint8_t incoming) {
    return static_cast<std::uint8_t>((static_cast<unsigned>(own) * incoming + 127) / 255);
}

// A point of slack around the window: bilinear fringes reach half a pixel past a quad.
constexpr float kWindowSlack = 1;
}

Node::Node() = default;

Node::~Node() {
    // A child may outlive this node if something else holds it, so its parent pointer is cleared
    // before the reference is given up.
    for (Node* c : children_) {
        c->parent_ = nullptr;
        c->release();
    }
    if (listener_count > 0) director().dispatcher().remove_listeners_for(this);
}

// ---- transform -------------------------------------------------------------------

Affine Node::node_to_parent() const {
    // The anchor in the node's own units: the point that scaling and rotation leave fixed.
    const Vec2 ap{anchor_.x * size_.width, anchor_.y * size_.height};
    Vec2 origin = position_;
    // Here position_ means the bottom-left corner instead of the anchor, yet the node still turns
    // about its anchor. For a 768x1024 node at (0, 0) with anchor 0.5, origin and ap are both
    // (384, 512), so unscaled and unrotated the translation is 0.
    if (ignore_anchor_) origin += ap;
    const float rad = deg_to_rad(rotation_);
    const float cs = cos_f(rad), sn = sin_f(rad);
    // Clockwise rotation in a y-up space: x' = x cos + y sin, y' = -x sin + y cos.
    Affine m;
    m.a = cs * scale_x_;
    m.b = -sn * scale_x_;
    m.c = sn * scale_y_;
    m.d = cs * scale_y_;
    // Chosen so that the anchor point ap lands exactly on origin.
    m.tx = origin.x - (m.a * ap.x + m.c * ap.y);
    m.ty = origin.y - (m.b * ap.x + m.d * ap.y);
    return m;
}

Affine Node::node_to_world() const {
    Affine m = node_to_parent();
    // Each ancestor is multiplied on the left, because the node's own transform has to apply
    // first.
    for (const Node* p = parent_; p; p = p->parent_) m = p->node_to_parent() * m;
    return m;
}

// ---- what the screen shows ---------------------------------------------------------

std::uint8_t Node::incoming_opacity() const {
    // A parent that does not cascade cuts off everything above it, so the walk stops there with
    // full opacity.
    if (!parent_ || !parent_->cascade_opacity_) return 255;
    return times_opacity(parent_->opacity_, parent_->incoming_opacity());
}

// Errs towards true: a node with children counts as showing without a bounds test, since they may
// lie outside its own rectangle. Only a cascading opacity of 0 rules the children out as well.
bool Node::can_show() const {
    if (!running_) return false;
    for (const Node* n = this; n; n = n->parent_)
        if (!n->visible_) return false;
    const std::uint8_t shown = times_opacity(opacity_, incoming_opacity());
    if (!children_.empty() && !(cascade_opacity_ && shown == 0)) return true;
    if (shown == 0 && !draws_when_clear()) return false;
    const Affine world = node_to_world();
    Rect r;
    if (!drawn_bounds(world, r)) return false;
    const Size win = director().win_size();
    return r.max_x() >= -kWindowSlack && r.min_x() <= win.width + kWindowSlack && r.max_y() >= -kWindowSlack &&
           r.min_y() <= win.height + kWindowSlack;
}

void Node::mark_look() {
    if (can_show()) mark_changed();
}

bool Node::content_bounds(const Affine& world, Rect& out) const {
    // An empty size has no bounds, and out is left untouched.
    if (size_.width <= 0 || size_.height <= 0) return false;
    out = world.apply(Rect(0, 0, size_.width, size_.height));
    return true;
}

// Passes the recorded rectangles of this subtree to detail::vacated. Clearing walked first makes a
// repeated call do nothing, and the descent stops at any node that was not walked.
void Node::vacate() {
    if (!shown_.walked) return;
    shown_.walked = false;
    if (!shown_.rect.empty()) detail::vacated.push_back(shown_.rect);
    for (Node* c : children_) c->vacate();
}

// In the parent's coordinates. A 100x50 node turned by 90 degrees gives a box of 50x100.
Rect Node::bounding_box() const { return node_to_parent().apply(Rect(0, 0, size_.width, size_.height)); }

// ---- tree ------------------------------------------------------------------------------

void Node::add_child(Node* child, int z) {
    if (!child || child == this) return;
    // Our reference first, so moving a node between parents never frees it.
    child->retain();
    // Moving passes false for cleanup, so the child keeps its actions, timers and listeners. It is
    // still exited by a running old parent and entered again below if this node runs.
    if (child->parent_) child->parent_->remove_child(child, false);
    child->parent_ = this;
    child->z_ = z;
    // A fresh arrival places the child after siblings of the same z, even when it is added again
    // to the same parent.
    child->arrival_ = ++g_arrival;
    children_.push_back(child);
    children_dirty_ = true;
    if (running_) child->on_enter();
    if (child->can_show()) mark_changed();
}

void Node::remove_child(Node* child, bool do_cleanup) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    // Asked while the child is still linked and running, because can_show() depends on both.
    const bool showed = child->can_show();
    children_.erase(it);
    if (showed || child->shown_.walked) mark_changed();
    child->vacate();
    // The child exits and cleans up while parent_ is still set. The release comes last, as it may
    // free the child.
    if (child->running_) child->on_exit();
    if (do_cleanup) child->cleanup();
    child->parent_ = nullptr;
    child->release();
}

void Node::remove_from_parent(bool do_cleanup) {
    if (parent_) parent_->remove_child(this, do_cleanup);
}

void Node::remove_all_children(bool do_cleanup) {
    std::vector<Node*> kids;
    bool showed = false;
    for (Node* c : children_) showed = showed || c->can_show() || c->shown_.walked;
    // Emptied before any callback runs: a child that removes itself in on_exit() then finds no
    // entry and returns, instead of being released twice.
    kids.swap(children_);
    if (showed) mark_changed();
    for (Node* c : kids) {
        c->vacate();
        if (c->running_) c->on_exit();
        if (do_cleanup) c->cleanup();
        c->parent_ = nullptr;
        c->release();
    }
}

Node* Node::child_by_tag(int tag) const {
    for (Node* c : children_)
        if (c->tag_ == tag) return c;
    return nullptr;
}

Node* Node::child_by_name(const std::string& name) const {
    for (Node* c : children_)
        if (c->name_ == name) return c;
    return nullptr;
}

void Node::set_local_z(int z) {
    // Setting the same z keeps the node's place; a real change moves it after siblings already at
    // the new z.
    if (z_ == z) return;
    z_ = z;
    arrival_ = ++g_arrival;
    if (parent_) parent_->children_dirty_ = true;
    mark_look();
}

void Node::sort_children() {
    if (!children_dirty_) return;
    std::stable_sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
        return a->z_ != b->z_ ? a->z_ < b->z_ : a->arrival_ < b->arrival_;
    });
    children_dirty_ = false;
}

// Children with negative z come before the node itself and the others after it, matching visit():
// children at -1 and 0 give child, node, child.
void Node::collect_in_draw_order(std::vector<Node*>& out) {
    sort_children();
    std::size_t i = 0;
    for (; i < children_.size() && children_[i]->z_ < 0; ++i) children_[i]->collect_in_draw_order(out);
    out.push_back(this);
    for (; i < children_.size(); ++i) children_[i]->collect_in_draw_order(out);
}

// ---- life ------------------------------------------------------------------------------------

void Node::on_enter() {
    // Set before the children are entered, so one added by a callback is entered by add_child().
    // The running check below then keeps it from being entered twice.
    running_ = true;
    // Copy: a child's on_enter may add or remove siblings.
    std::vector<Node*> kids = children_;
    for (Node* c : kids)
        if (c->parent_ == this && !c->running_) c->on_enter();
}

void Node::on_exit() {
    running_ = false;
    std::vector<Node*> kids = children_;
    for (Node* c : kids)
        if (c->parent_ == this && c->running_) c->on_exit();
}

// Does not touch running_; callers exit a running node first.
void Node::cleanup() {
    stop_all_actions();
    unschedule_all();
    unschedule_update();
    if (listener_count > 0) director().dispatcher().remove_listeners_for(this);
    std::vector<Node*> kids = children_;
    for (Node* c : kids) c->cleanup();
}

// ---- actions -----------------------------------------------------------------------------------

Action* Node::run_action(ActionPtr action) {
    if (!action) return nullptr;
    // Cleared so that an action stopped earlier can be run again. The returned pointer is not an
    // extra reference; actions_ holds the action.
    action->stopped = false;
    action->start(this);
    actions_.push_back(action);
    return action.get();
}

void Node::stop_all_actions() {
    ++action_epoch_;
    for (auto& a : actions_) a->stopped = true;
    // During a step the entries are only flagged, because clearing would pull the list from under
    // step_actions(), which erases them when it ends.
    if (!stepping_actions_) actions_.clear();
}

void Node::stop_action(Action* action) {
    for (auto& a : actions_)
        if (a.get() == action) a->stopped = true;
    if (!stepping_actions_)
        std::erase_if(actions_, [](const ActionPtr& a) { return a->stopped; });
}

void Node::stop_action_by_tag(int tag) {
    for (auto& a : actions_)
        if (!a->stopped && a->tag() == tag) {
            // Stops the first match only and returns at once, since stop_action() may erase from
            // the list this loop is walking.
            stop_action(a.get());
            return;
        }
}

Action* Node::action_by_tag(int tag) const {
    for (auto& a : actions_)
        if (!a->stopped && a->tag() == tag) return a.get();
    return nullptr;
}

std::size_t Node::running_action_count() const {
    return std::count_if(actions_.begin(), actions_.end(), [](const ActionPtr& a) { return !a->stopped; });
}

void Node::step_actions(float dt) {
    if (actions_.empty()) return;
    stepping_actions_ = true;
    // Actions added during this step start advancing next frame.
    const std::size_t n = actions_.size();
    // The second bound guards against the list shrinking while actions run.
    for (std::size_t i = 0; i < n && i < actions_.size(); ++i) {
        ActionPtr a = actions_[i];  // keeps it alive if a step stops it
        if (a->stopped) continue;
        float leftover = 0;
        if (a->advance(dt, leftover)) a->stopped = true;
    }
    stepping_actions_ = false;
    std::erase_if(actions_, [](const ActionPtr& a) { return a->stopped; });
}

// ---- timers ------------------------------------------------------------------------------------

void Node::schedule_once(std::function<void()> fn, float delay, const std::string& key) {
    // A live timer with this key is restarted with the new delay and function. A timer that is
    // firing is already dead, so its callback can schedule the same key and gets a new entry.
    for (auto& t : timers_)
        if (!t.dead && t.key == key) {
            t.delay = delay;
            t.elapsed = 0;
            t.fn = std::move(fn);
            return;
        }
    timers_.push_back(Timer{key, delay, 0.0, std::move(fn), false});
}

void Node::unschedule(const std::string& key) {
    for (auto& t : timers_)
        if (t.key == key) t.dead = true;
    if (!stepping_timers_) std::erase_if(timers_, [](const Timer& t) { return t.dead; });
}

void Node::unschedule_all() {
    for (auto& t : timers_) t.dead = true;
    if (!stepping_timers_) timers_.clear();
}

bool Node::is_scheduled(const std::string& key) const {
    for (auto& t : timers_)
        if (!t.dead && t.key == key) return true;
    return false;
}

void Node::step_timers(float dt) {
    if (timers_.empty()) return;
    stepping_timers_ = true;
    // Timers added by a callback lie past this count and start counting on the next step.
    const std::size_t n = timers_.size();
    for (std::size_t i = 0; i < n && i < timers_.size(); ++i) {
        if (timers_[i].dead) continue;
        timers_[i].elapsed += dt;
        // The tolerance makes up for rounding in the sum: 0.4999995 counts as due for a delay of
        // 0.5.
        if (timers_[i].elapsed + 1e-6 >= timers_[i].delay) {
            // Marked before the call, so the timer fires once whatever the callback schedules or
            // cancels.
            timers_[i].dead = true;
            auto fn = std::move(timers_[i].fn);  // the vector may grow inside the call
            if (fn) fn();
        }
    }
    stepping_timers_ = false;
    std::erase_if(timers_, [](const Timer& t) { return t.dead; });
}

// ---- drawing ------------------------------------------------------------------------------------

void Node::visit(Renderer& r, const Affine& parent_world, std::uint8_t parent_opacity) {
    if (!visible_) return;
    const Affine world = parent_world * node_to_parent();
    // Rounds the same way as times_opacity(), so can_show() and the drawing agree on when a node
    // is fully clear.
    const std::uint8_t shown =
        static_cast<std::uint8_t>((static_cast<unsigned>(opacity_) * parent_opacity + 127) / 255);
    // Without cascading, the children start again from full opacity, whatever this node or its
    // ancestors have.
    const std::uint8_t for_children = cascade_opacity_ ? shown : 255;
    sort_children();
    std::size_t i = 0;
    // Children may not change the tree while it is drawn, so plain indexing is safe.
    for (; i < children_.size() && children_[i]->z_ < 0; ++i) children_[i]->visit(r, world, for_children);
    draw(r, world, shown);
    for (; i < children_.size(); ++i) children_[i]->visit(r, world, for_children);
}

// ---- layer and scene --------------------------------------------------------------------------------

bool Layer::init() {
    // The layer's corner sits at its position, so at (0, 0) it covers the window, while scaling
    // and rotation work about its centre.
    set_ignore_anchor_for_position(true);
    set_anchor_point({0.5f, 0.5f});
    set_content_size(director().win_size());
    return true;
}

bool Scene::init() {
    set_ignore_anchor_for_position(true);
    set_anchor_point({0.5f, 0.5f});
    set_content_size(director().win_size());
    return true;
}

}  // namespace engine
