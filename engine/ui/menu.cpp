#include "engine/ui/menu.h"

#include <algorithm>
#include <vector>

#include "engine/core/director.h"
#include "engine/ui/widget.h"

namespace engine {

Menu* Menu::create(std::initializer_list<MenuItem*> items) {
    Menu* m = make<Menu>();
    if (!m) return nullptr;
    for (MenuItem* item : items)
        if (item) m->add_item(item);
    return m;
}

bool Menu::init() {
    const Size win = director().win_size();
    set_ignore_anchor_for_position(true);
    set_anchor_point({0.5f, 0.5f});
    set_content_size(win);
    set_position(win.width * 0.5f, win.height * 0.5f);
    return true;
}

void Menu::set_enabled(bool on) {
    enabled_ = on;
    if (!on) select(nullptr);
}

void Menu::on_enter() {
    Node::on_enter();
    // Cleanup drops the listener; a menu that is added again needs a new one.
    if (listener_ && listener_->registered) return;
    TouchListener l;
    l.swallow = true;
    l.on_began = [this](Touch& t, Event&) { return on_began(t); };
    l.on_moved = [this](Touch& t, Event&) { on_moved(t); };
    l.on_ended = [this](Touch& t, Event&) { on_ended(t); };
    l.on_cancelled = [this](Touch&, Event&) { on_cancelled(); };
    listener_ = director().dispatcher().add_touch_listener(std::move(l), this);
}

MenuItem* Menu::item_at(Vec2 world) const {
    const auto& kids = children();
    // Children are kept in drawing order once sorted; the last drawn is the front-most.
    std::vector<Node*> order(kids.begin(), kids.end());
    std::stable_sort(order.begin(), order.end(), [](Node* a, Node* b) { return a->local_z() < b->local_z(); });
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (!item || !item->visible() || !item->is_enabled()) continue;
        if (node_contains_world_point(*item, world)) return item;
    }
    return nullptr;
}

void Menu::select(MenuItem* item) {
    if (selected_.get() == item) return;
    if (selected_) selected_->unselected();
    selected_ = item;
    if (item) item->selected();
}

bool Menu::on_began(Touch& t) {
    if (!enabled_ || !is_running() || !visible_in_tree(*this)) return false;
    MenuItem* item = item_at(t.location());
    if (!item) return false;
    tracking_ = true;
    select(item);
    return true;
}

void Menu::on_moved(Touch& t) {
    if (!tracking_) return;
    // Moving off unselects; moving onto an item (the same or another) selects it.
    select(enabled_ ? item_at(t.location()) : nullptr);
}

void Menu::on_ended(Touch& t) {
    if (!tracking_) return;
    tracking_ = false;
    RefPtr<Menu> keep(this);
    RefPtr<MenuItem> item = selected_;
    select(nullptr);
    // Lifted on the item it is resting on: that item, if it is still ours and usable, fires.
    if (item && enabled_ && item->parent() == this && item_at(t.location()) == item.get()) item->activate();
}

void Menu::on_cancelled() {
    tracking_ = false;
    select(nullptr);
}

}  // namespace engine
