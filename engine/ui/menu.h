// A menu: a node holding menu items, with one touch listener for all of them.
//
// A touch that begins on an enabled, visible item of a visible, enabled, running menu is
// claimed and swallowed; any other touch is left to the listeners behind. The item shows
// selected while the finger is on it and is activated when the finger is lifted on it.
#pragma once

#include <initializer_list>
#include <memory>

#include "engine/core/node.h"
#include "engine/input/dispatcher.h"
#include "engine/ui/menu_item.h"

namespace engine {

class Menu : public Node {
public:
    // Placed at the centre of the window, covering it; items at (0, 0) sit at the centre.
    static Menu* create() { return make<Menu>(); }
    static Menu* create(std::initializer_list<MenuItem*> items);
    template <class... Items> static Menu* create_with(Items*... items) { return create({items...}); }

    bool init() override;
    void add_item(MenuItem* item, int z = 0) { add_child(item, z); }

    bool is_enabled() const { return enabled_; }
    void set_enabled(bool on);
    // The item the finger is on now, or nullptr.
    MenuItem* selected_item() const { return selected_.get(); }

    void on_enter() override;

private:
    bool on_began(Touch& t);
    void on_moved(Touch& t);
    void on_ended(Touch& t);
    void on_cancelled();
    // The front-most enabled, visible item under a world point.
    MenuItem* item_at(Vec2 world) const;
    void select(MenuItem* item);

    bool enabled_ = true;
    bool tracking_ = false;
    RefPtr<MenuItem> selected_;
    std::shared_ptr<TouchListener> listener_;
};

}  // namespace engine
