#include "app/loading_visuals.h"

#include "engine/action/action.h"

namespace loading_visuals {

// Interim: plain named nodes stand in until the drawing nodes are on main.
engine::Node* sprite(engine::Node* parent, const std::string& file, engine::Vec2 at, int z) {
    engine::Node* n = engine::Node::create();
    n->set_name(file);
    n->set_anchor_point({0.5f, 0.5f});
    n->set_position(at);
    parent->add_child(n, z);
    return n;
}

engine::Node* bar(engine::Node* parent, const std::string& file, engine::Vec2 at) {
    engine::Node* n = sprite(parent, file, at, 0);
    n->set_tag(0);
    return n;
}

void fill_bar(engine::Node* bar, float seconds, float percent) {}

float bar_percent(engine::Node* bar) { return 0; }

}  // namespace loading_visuals
