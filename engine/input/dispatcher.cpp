/*
 * Routes touches and keys to listeners attached to nodes of the running scene, front-most node
 * first. touch_began() offers a touch to the listeners and records those that accept it in
 * active_; deliver() sends its later phases to these claimers alone, while deliver_key() has no
 * claiming. Handlers may remove listeners or nodes during a call, so dispatch walks copies, holds
 * the nodes and checks the shared registered flag before calling. enabled_ gates all delivery, and
 * a scene change turns it off until it ends.
 */
#include "engine/input/dispatcher.h"

#include <algorithm>

#include "engine/core/director.h"
#include "engine/core/node.h"
#include "engine/system/trace.h"

namespace engine {

// View points measure y down from the top, locations up from the bottom: in a window 640 high,
// view y 100 becomes 540.
Vec2 Touch::location() const { return {view_.x, director().win_size().height - view_.y}; }
Vec2 Touch::previous_location() const { return {prev_view_.x, director().win_size().height - prev_view_.y}; }
Vec2 Touch::start_location() const { return {start_view_.x, director().win_size().height - start_view_.y}; }

namespace {
// Registers a listener with its node; without a node it is returned unregistered.
template <class L, class Entry>
std::shared_ptr<L> attach(L l, Node* node, std::vector<Entry>& entries) {
    auto p = std::make_shared<L>(std::move(l));
    if (!node) return p;
    p->registered = true;
    entries.push_back({node, p});
    // Must stay in step with the entries: in_dispatch_order() passes over nodes whose count is 0,
    // so their listeners would hear nothing.
    ++node->listener_count;
    return p;
}
}  // namespace

std::shared_ptr<TouchListener> EventDispatcher::add_touch_listener(TouchListener l, Node* node) {
    return attach(std::move(l), node, touch_);
}

std::shared_ptr<KeyListener> EventDispatcher::add_key_listener(KeyListener l, Node* node) {
    return attach(std::move(l), node, key_);
}

void EventDispatcher::remove_listeners_for(Node* node) {
    // The flags are cleared before the entries go, because a dispatch under way holds copies and
    // learns of the removal only through the shared listener.
    for (auto& e : touch_)
        if (e.node == node) e.l->registered = false;
    for (auto& e : key_)
        if (e.node == node) e.l->registered = false;
    std::erase_if(touch_, [node](const TouchEntry& e) { return e.node == node; });
    std::erase_if(key_, [node](const KeyEntry& e) { return e.node == node; });
    // A touch in progress stays on record for its other claimers.
    for (auto& a : active_)
        std::erase_if(a.claimers, [node](const auto& c) { return c.first == node; });
    node->listener_count = 0;
}

void EventDispatcher::remove_listener(const std::shared_ptr<TouchListener>& l) {
    l->registered = false;
    // Has to run before the erase, which loses the link from listener to node. A listener that was
    // never attached matches nothing here.
    for (auto& e : touch_)
        if (e.l == l) --e.node->listener_count;
    std::erase_if(touch_, [&](const TouchEntry& e) { return e.l == l; });
    for (auto& a : active_)
        std::erase_if(a.claimers, [&](const auto& c) { return c.second == l; });
}

void EventDispatcher::remove_listener(const std::shared_ptr<KeyListener>& l) {
    l->registered = false;
    for (auto& e : key_)
        if (e.l == l) --e.node->listener_count;
    std::erase_if(key_, [&](const KeyEntry& e) { return e.l == l; });
}

void EventDispatcher::set_enabled(bool on) {
    // A request made while muted is dropped, whereas one made during a scene change is kept, the
    // latest winning, and applied by end_scene_change().
    if (muted_) return;
    if (changing_) {
        wanted_after_change_ = on;
        return;
    }
    apply_enabled(on);
}

void EventDispatcher::apply_enabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    trace().emit("input", {{"enabled", on}});
}

void EventDispatcher::begin_scene_change() {
    changing_ = true;
    // Input returns when the change ends, even if it was off before, unless set_enabled(false) is
    // accepted in between.
    wanted_after_change_ = true;
    apply_enabled(false);
}

void EventDispatcher::end_scene_change() {
    if (!changing_) return;
    changing_ = false;
    apply_enabled(wanted_after_change_);
}

void EventDispatcher::clear() {
    for (auto& e : touch_) e.l->registered = false;
    for (auto& e : key_) e.l->registered = false;
    // The nodes are reached through the entries, so their counts are zeroed before the lists are
    // emptied.
    for (auto& e : touch_) e.node->listener_count = 0;
    for (auto& e : key_) e.node->listener_count = 0;
    touch_.clear();
    key_.clear();
    active_.clear();
    // Set directly, so this emits no trace, unlike apply_enabled().
    enabled_ = true;
    changing_ = false;
    wanted_after_change_ = true;
    muted_ = false;
}

bool EventDispatcher::listener_live(Node* n) const { return n->is_running() && !n->is_paused(); }

namespace {

// Front-to-back rank of every node of the running scene that has listeners.
template <class Entry>
std::vector<std::pair<std::size_t, Entry>> in_dispatch_order(const std::vector<Entry>& entries,
                                                              std::vector<Node*>& scratch) {
    std::vector<std::pair<std::size_t, Entry>> out;
    Scene* scene = director().running_scene();
    if (!scene || entries.empty()) return out;
    scratch.clear();
    scene->collect_in_draw_order(scratch);
    // Drawn last = front-most = first to hear about a touch.
    std::vector<std::pair<Node*, std::size_t>> rank;
    rank.reserve(64);
    std::size_t r = 0;
    for (auto it = scratch.rbegin(); it != scratch.rend(); ++it, ++r)
        if ((*it)->listener_count > 0) rank.emplace_back(*it, r);
    // Sorted by node address for the binary search below, not by rank.
    std::sort(rank.begin(), rank.end());
    for (const Entry& e : entries) {
        // Rank 0 is the smallest possible, so the search lands on the node's own pair if it has
        // one. Entries whose node is outside the running scene find none and are left out.
        auto it = std::lower_bound(rank.begin(), rank.end(), std::make_pair(e.node, std::size_t{0}));
        if (it != rank.end() && it->first == e.node) out.emplace_back(it->second, e);
    }
    // Stability keeps listeners of the same node in the order they were added.
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return out;
}

}  // namespace

void EventDispatcher::touch_began(int id, Vec2 view_point) {
    if (!enabled_) return;
    // An id that begins again before ending loses its old record, and the old claimers get no
    // cancel call.
    std::erase_if(active_, [id](const Active& a) { return a.touch.id() == id; });
    auto order = in_dispatch_order(touch_, order_scratch_);
    Active act{Touch(id, view_point), {}};
    // Listeners stay alive through the call even if a handler removes them or their node.
    std::vector<RefPtr<Node>> keep;
    keep.reserve(order.size());
    for (auto& [rank, e] : order) keep.emplace_back(e.node);
    for (auto& [rank, e] : order) {
        if (!e.l->enabled || !e.l->on_began || !listener_live(e.node)) continue;
        // Catches listeners that an earlier handler removed during this same touch.
        if (!e.l->registered) continue;
        Event ev{e.node};
        if (e.l->on_began(act.touch, ev)) {
            act.claimers.emplace_back(e.node, e.l);
            // Swallowing counts only for a listener that accepted the touch; one that returns
            // false lets it pass to those behind.
            if (e.l->swallow) break;
        }
    }
    // A touch nobody claimed is not recorded, so deliver() ignores its later phases.
    if (!act.claimers.empty()) active_.push_back(std::move(act));
}

void EventDispatcher::deliver(int id, Vec2 view_point, Phase phase) {
    auto it = std::find_if(active_.begin(), active_.end(), [id](const Active& a) { return a.touch.id() == id; });
    if (it == active_.end()) return;
    it->touch.move_to(view_point);
    // Copies, because a handler may begin, remove or clear touches, and changing active_ would
    // invalidate the iterator.
    Touch touch = it->touch;
    auto claimers = it->claimers;
    // Comes before the enabled_ test so that a touch ending while input is off does not linger in
    // active_.
    if (phase != Phase::moved) active_.erase(it);
    if (!enabled_) return;
    std::vector<RefPtr<Node>> keep;
    for (auto& c : claimers) keep.emplace_back(c.first);
    for (auto& [node, l] : claimers) {
        if (!l->enabled || !listener_live(node)) continue;
        // Also covers a claimer removed during touch_began(), when its touch was not yet in
        // active_ for the remove functions to clean.
        if (!l->registered) continue;
        Event ev{node};
        auto& fn = phase == Phase::moved ? l->on_moved : phase == Phase::ended ? l->on_ended : l->on_cancelled;
        if (fn) fn(touch, ev);
    }
}

void EventDispatcher::touch_moved(int id, Vec2 p) { deliver(id, p, Phase::moved); }
void EventDispatcher::touch_ended(int id, Vec2 p) { deliver(id, p, Phase::ended); }
void EventDispatcher::touch_cancelled(int id, Vec2 p) { deliver(id, p, Phase::cancelled); }

void EventDispatcher::key_pressed(KeyCode k) { deliver_key(k, &KeyListener::on_pressed); }
void EventDispatcher::key_released(KeyCode k) { deliver_key(k, &KeyListener::on_released); }

// The member pointer selects on_pressed or on_released, so both share one loop. Nothing stops a
// key early: all live listeners with that handler hear it, front to back.
void EventDispatcher::deliver_key(KeyCode k, std::function<void(KeyCode, Event&)> KeyListener::*handler) {
    if (!enabled_) return;
    auto order = in_dispatch_order(key_, order_scratch_);
    std::vector<RefPtr<Node>> keep;
    for (auto& [rank, e] : order) keep.emplace_back(e.node);
    for (auto& [rank, e] : order) {
        const auto& fn = (*e.l).*handler;
        if (!e.l->enabled || !fn || !listener_live(e.node) || !e.l->registered) continue;
        Event ev{e.node};
        fn(k, ev);
    }
}

}  // namespace engine
