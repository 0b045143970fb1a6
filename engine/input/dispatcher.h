// Touch and key dispatch to listeners attached to nodes of the running scene.
//
// Touches go to listeners in front-to-back drawing order (the node drawn last first). A
// listener whose began handler returns true claims the touch and alone of the others gets
// its moved/ended events; a swallowing claimer stops the touch from reaching the rest.
// One enabled switch turns all dispatch off, for touches and keys alike.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class Node;

class Touch {
public:
    Touch() = default;
    Touch(int id, Vec2 view_point) : id_(id), view_(view_point), start_view_(view_point), prev_view_(view_point) {}
    int id() const { return id_; }
    // Window points, y down from the top-left corner (as the platform reports them).
    Vec2 location_in_view() const { return view_; }
    // Window points, y up from the bottom-left corner: the space nodes live in.
    Vec2 location() const;
    Vec2 previous_location() const;
    Vec2 start_location() const;
    Vec2 delta() const { return location() - previous_location(); }
    void move_to(Vec2 view_point) { prev_view_ = view_; view_ = view_point; }

private:
    int id_ = 0;
    Vec2 view_, start_view_, prev_view_;
};

// Handlers may inspect the event; nothing in it is required.
struct Event {
    Node* current_target = nullptr;
};

enum class KeyCode { none, back, enter, space, other };

struct TouchListener {
    std::function<bool(Touch&, Event&)> on_began;
    std::function<void(Touch&, Event&)> on_moved;
    std::function<void(Touch&, Event&)> on_ended;
    std::function<void(Touch&, Event&)> on_cancelled;
    bool swallow = false;
    bool enabled = true;
    bool registered = false;  // kept by the dispatcher
};

struct KeyListener {
    std::function<void(KeyCode, Event&)> on_pressed;
    std::function<void(KeyCode, Event&)> on_released;
    bool enabled = true;
    bool registered = false;  // kept by the dispatcher
};

class EventDispatcher {
public:
    // Attaches a listener to a node; it dies with the node (or its cleanup).
    std::shared_ptr<TouchListener> add_touch_listener(TouchListener l, Node* node);
    std::shared_ptr<KeyListener> add_key_listener(KeyListener l, Node* node);
    void remove_listeners_for(Node* node);
    void remove_listener(const std::shared_ptr<TouchListener>& l);
    void remove_listener(const std::shared_ptr<KeyListener>& l);

    // The one global switch; switching it records an "input" trace line when it changes.
    // While a scene change runs, input stays off: a request made then is remembered and
    // takes effect when the change ends, and requests made while muted are dropped.
    void set_enabled(bool on);
    bool enabled() const { return enabled_; }

    // Called by the director around a scene change: input goes off at the start; at the end
    // it comes back on, unless the incoming scene asked for it off in the meantime.
    void begin_scene_change();
    void end_scene_change();
    bool scene_change_running() const { return changing_; }
    // The director mutes the switch while the work of a scene being left runs, so nothing
    // that scene scheduled can switch input on (or off) under its replacement.
    void set_muted(bool muted) { muted_ = muted; }
    bool muted() const { return muted_; }

    // Entry points for backends, in window points with y down.
    void touch_began(int id, Vec2 view_point);
    void touch_moved(int id, Vec2 view_point);
    void touch_ended(int id, Vec2 view_point);
    void touch_cancelled(int id, Vec2 view_point);
    void key_pressed(KeyCode k);
    void key_released(KeyCode k);

    // Forgets every listener and active touch (engine reset).
    void clear();
    std::size_t touch_listener_count() const { return touch_.size(); }
    // Whether a touch is in progress (began delivered, not yet ended).
    bool touch_active() const { return !active_.empty(); }

private:
    struct TouchEntry {
        Node* node;
        std::shared_ptr<TouchListener> l;
    };
    struct KeyEntry {
        Node* node;
        std::shared_ptr<KeyListener> l;
    };
    struct Active {
        Touch touch;
        std::vector<std::pair<Node*, std::shared_ptr<TouchListener>>> claimers;
    };
    enum class Phase { moved, ended, cancelled };
    void deliver(int id, Vec2 view_point, Phase phase);
    void deliver_key(KeyCode k, std::function<void(KeyCode, Event&)> KeyListener::*handler);
    bool listener_live(Node* n) const;

    std::vector<TouchEntry> touch_;
    std::vector<KeyEntry> key_;
    std::vector<Active> active_;
    void apply_enabled(bool on);

    bool enabled_ = true;
    bool changing_ = false;
    bool wanted_after_change_ = true;
    bool muted_ = false;
    std::vector<Node*> order_scratch_;
};

}  // namespace engine
