/*
 * Builds the pictures of the loading screen, attaches each to its parent and hands it back as a
 * plain Node; bar_percent() therefore casts back to read the fill.
 */
#include "app/loading_visuals.h"

#include "engine/fx/progress_timer.h"
#include "engine/render/sprite.h"

namespace loading_visuals {

engine::Node* sprite(engine::Node* parent, const std::string& file, engine::Vec2 at, int z) {
    engine::Sprite* s = engine::Sprite::create(file);
    s->set_position(at);
    parent->add_child(s, z);
    return s;
}

engine::Node* bar(engine::Node* parent, const std::string& file, engine::Vec2 at) {
    engine::ProgressTimer* p = engine::ProgressTimer::create(file);
    p->set_type(engine::ProgressType::bar);
    // Fills from its left edge, full height.
    p->set_midpoint({0, 1});
    // The fill grows along x only; a y rate of 0 keeps the height fixed.
    p->set_bar_change_rate({1, 0});
    p->set_percentage(0);
    p->set_position(at);
    parent->add_child(p);
    return p;
}

void fill_bar(engine::Node* bar, float seconds, float percent) { bar->run_action(engine::progress_to(seconds, percent)); }

float bar_percent(engine::Node* bar) {
    // Null or a node of another type reads as 0 %.
    auto* p = dynamic_cast<engine::ProgressTimer*>(bar);
    return p ? p->percentage() : 0;
}

}  // namespace loading_visuals
