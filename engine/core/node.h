// The scene-graph node: transform, appearance, children, actions, timers and listeners.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/redraw.h"
#include "engine/core/ref.h"

namespace engine {

class Action;
class Renderer;
using ActionPtr = std::shared_ptr<Action>;

constexpr int kDefaultTag = -1;

class Node : public Ref {
public:
    Node();

    // Allocates T, calls its init(); on failure frees it and returns nullptr.
    // The result is autoreleased: add it to a parent to keep it.
    template <class T = Node, class... Args> static T* make(Args&&... args) {
        T* n = new T(std::forward<Args>(args)...);
        if (!n->init()) {
            n->release();
            return nullptr;
        }
        n->autorelease();
        return n;
    }
    static Node* create() { return make<Node>(); }

    virtual bool init() { return true; }

    // ---- transform -------------------------------------------------------
    Vec2 position() const { return position_; }
    void set_position(Vec2 p) { set_drawn(position_, p); }
    void set_position(float x, float y) { set_drawn(position_, Vec2{x, y}); }
    Vec2 anchor_point() const { return anchor_; }
    void set_anchor_point(Vec2 a) { set_drawn(anchor_, a); }
    Size content_size() const { return size_; }
    virtual void set_content_size(Size s) { set_drawn(size_, s); }
    // Layers and scenes place their bottom-left corner at the position but still scale and
    // rotate about their anchor.
    bool ignores_anchor_for_position() const { return ignore_anchor_; }
    void set_ignore_anchor_for_position(bool v) { set_drawn(ignore_anchor_, v); }

    float scale_x() const { return scale_x_; }
    float scale_y() const { return scale_y_; }
    // The uniform scale; meaningful when both axes agree.
    float scale() const { return scale_x_; }
    void set_scale(float s) { set_scale(s, s); }
    void set_scale(float sx, float sy) {
        set_drawn(scale_x_, sx);
        set_drawn(scale_y_, sy);
    }
    void set_scale_x(float s) { set_drawn(scale_x_, s); }
    void set_scale_y(float s) { set_drawn(scale_y_, s); }
    // Degrees, clockwise.
    float rotation() const { return rotation_; }
    void set_rotation(float deg) { set_drawn(rotation_, deg); }

    // Maps this node's space into its parent's.
    Affine node_to_parent() const;
    Affine node_to_world() const;
    Affine world_to_node() const { return node_to_world().inverse(); }
    Vec2 convert_to_node_space(Vec2 world) const { return world_to_node().apply(world); }
    Vec2 convert_to_world_space(Vec2 local) const { return node_to_world().apply(local); }
    // The node's rectangle (0, 0, content size) in its parent's space.
    Rect bounding_box() const;

    // ---- appearance ------------------------------------------------------
    std::uint8_t opacity() const { return opacity_; }
    virtual void set_opacity(std::uint8_t o) { set_drawn(opacity_, o); }
    Color3B color() const { return color_; }
    virtual void set_color(Color3B c) { set_drawn(color_, c); }
    bool visible() const { return visible_; }
    void set_visible(bool v) { set_drawn(visible_, v); }
    bool flip_x() const { return flip_x_; }
    bool flip_y() const { return flip_y_; }
    void set_flip_x(bool f) { set_drawn(flip_x_, f); }
    void set_flip_y(bool f) { set_drawn(flip_y_, f); }
    // When on, children are drawn with this node's opacity multiplied in.
    bool cascades_opacity() const { return cascade_opacity_; }
    void set_cascade_opacity(bool c) { set_drawn(cascade_opacity_, c); }

    int tag() const { return tag_; }
    void set_tag(int t) { tag_ = t; }
    const std::string& name() const { return name_; }
    void set_name(std::string n) { name_ = std::move(n); }

    // ---- tree --------------------------------------------------------------
    void add_child(Node* child, int z = 0);
    void add_child(Node* child, int z, int tag) { add_child(child, z); child->set_tag(tag); }
    // cleanup stops the child's actions, timers and listeners (the usual case).
    void remove_child(Node* child, bool cleanup = true);
    void remove_from_parent(bool cleanup = true);
    void remove_all_children(bool cleanup = true);
    Node* parent() const { return parent_; }
    const std::vector<Node*>& children() const { return children_; }
    Node* child_by_tag(int tag) const;
    Node* child_by_name(const std::string& name) const;
    int local_z() const { return z_; }
    void set_local_z(int z);
    // Children in drawing order: by z, equal z in the order they were added.
    void sort_children();
    // Front-most last; used by input dispatch and queries.
    void collect_in_draw_order(std::vector<Node*>& out);

    // ---- life --------------------------------------------------------------
    // Running means attached to the scene the director is showing (or transitioning to).
    bool is_running() const { return running_; }
    virtual void on_enter();
    virtual void on_exit();
    // Stops actions, timers and listeners of this node and its children.
    void cleanup();
    // A paused node keeps its actions and timers but does not advance them or receive input.
    void pause() { paused_ = true; }
    void resume() { paused_ = false; }
    bool is_paused() const { return paused_; }

    // ---- actions -------------------------------------------------------------
    Action* run_action(ActionPtr action);
    void stop_all_actions();
    void stop_action(Action* action);
    void stop_action_by_tag(int tag);
    Action* action_by_tag(int tag) const;
    std::size_t running_action_count() const;
    // Changes whenever all actions are stopped, so composites notice mid-step.
    std::uint64_t action_epoch() const { return action_epoch_; }

    // ---- timers ---------------------------------------------------------------
    // One-shot timer by key; scheduling an existing key replaces it.
    void schedule_once(std::function<void()> fn, float delay, const std::string& key);
    void unschedule(const std::string& key);
    void unschedule_all();
    bool is_scheduled(const std::string& key) const;
    // Per-frame update() calls.
    void schedule_update() { update_scheduled_ = true; }
    void unschedule_update() { update_scheduled_ = false; }
    bool is_update_scheduled() const { return update_scheduled_; }
    virtual void update(float dt) {}

    // Called by the director once a frame, in the order actions, timers, update.
    void step_actions(float dt);
    void step_timers(float dt);
    bool has_work() const { return !actions_.empty() || !timers_.empty() || update_scheduled_; }

    // ---- what the screen shows -----------------------------------------------------
    // Whether a change to this node can change pixels now: it is in the running tree, it and
    // its ancestors are visible, and it draws something not fully transparent inside the
    // window, or has children that are not hidden by its cascaded transparency.
    bool can_show() const;
    // The node's own look changed (texture, text, state): counts when it can show.
    void mark_look();
    // Bumped by every counted change of this node; the damage tracker compares it.
    std::uint64_t look() const { return look_; }
    // The world rectangle draw() may touch for a given world transform; false when the node
    // draws nothing itself. Overridden by every node that draws.
    virtual bool drawn_bounds(const Affine& world, Rect& out) const { return false; }
    // Differs whenever the node's pixels may differ at the same transform and look (a texture
    // that was drawn into).
    virtual std::uint64_t content_version() const { return 0; }
    // Where the content changed since the last call (world space, for this world transform),
    // starting afresh; false when unknown (then the whole node counts).
    virtual bool take_changed_area(const Affine& world, Rect& out) { return false; }
    // Whether draw() writes pixels even at opacity 0 (blends that multiply or replace).
    virtual bool draws_when_clear() const { return false; }
    // Where draw() replaces pixels with opaque ones regardless of what was there (world
    // space, exact pixel centres inside), at this shown opacity; false when nowhere.
    virtual bool opaque_bounds(const Affine& world, std::uint8_t shown, Rect& out) const { return false; }
    // False for nodes that draw their children in a way of their own (clipped, faded by tiles).
    virtual bool draws_children_plainly() const { return true; }
    // The opacity the parent passes down when drawing this node.
    std::uint8_t incoming_opacity() const;
    // What the damage tracker saw of this node in the last frame it walked.
    struct Shown {
        bool walked = false;
        ScreenRect rect;
        Affine world;
        std::uint8_t opacity = 0;
        std::uint64_t look = 0, content = 0;
    };
    Shown& shown() { return shown_; }
    // Hands the rectangles of this subtree's last frame to the tracker and forgets them.
    void vacate();

    // ---- drawing ----------------------------------------------------------------
    // Draws this node and its subtree: negative-z children, the node itself, the rest.
    // Overridable by nodes that clip or redirect their children.
    virtual void visit(Renderer& r, const Affine& parent_world, std::uint8_t parent_opacity);
    // Draws the node alone; plain nodes draw nothing.
    virtual void draw(Renderer& r, const Affine& world, std::uint8_t opacity) {}

    // Listener bookkeeping for the event dispatcher.
    int listener_count = 0;

protected:
    ~Node() override;
    // Assigns and counts a change when the value differs and the node could show before or
    // after (NaN always differs, which is safe).
    template <class T, class U> void set_drawn(T& field, const U& value) {
        if (field == value) return;
        const bool before = can_show();
        field = value;
        if (before || can_show()) mark_changed();
    }
    // A change known to alter what shows.
    void mark_changed() {
        ++look_;
        note_redraw();
    }
    // The content rectangle through a world transform, for drawn_bounds; false when empty.
    bool content_bounds(const Affine& world, Rect& out) const;

private:
    Vec2 position_;
    Vec2 anchor_;
    Size size_;
    float scale_x_ = 1, scale_y_ = 1;
    float rotation_ = 0;
    std::uint8_t opacity_ = 255;
    Color3B color_;
    bool visible_ = true;
    bool flip_x_ = false, flip_y_ = false;
    bool cascade_opacity_ = false;
    bool ignore_anchor_ = false;
    int tag_ = kDefaultTag;
    std::string name_;

    Node* parent_ = nullptr;
    std::vector<Node*> children_;
    int z_ = 0;
    std::uint64_t arrival_ = 0;
    bool children_dirty_ = false;

    bool running_ = false;
    bool paused_ = false;

    std::vector<ActionPtr> actions_;

    struct Timer {
        std::string key;
        double delay;
        double elapsed;
        std::function<void()> fn;
        bool dead;
    };
    std::vector<Timer> timers_;
    bool update_scheduled_ = false;
    bool stepping_actions_ = false;
    std::uint64_t action_epoch_ = 0;
    bool stepping_timers_ = false;
    std::uint64_t look_ = 0;
    Shown shown_;
};

// A node covering the window, placed at the origin and scaled about its centre.
class Layer : public Node {
public:
    bool init() override;
    static Layer* create() { return make<Layer>(); }
};

class Scene : public Node {
public:
    bool init() override;
    static Scene* create() { return make<Scene>(); }
};

}  // namespace engine
