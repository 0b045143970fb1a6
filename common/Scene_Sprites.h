// Two small steps every scene takes when it lays itself out: the window's centre, and a
// sprite from a file added to a parent at a point.
#pragma once

#include <string>

#include "engine/core/director.h"
#include "engine/render/sprite.h"

inline engine::Vec2 Window_Centre() {
    const engine::Size w = engine::director().win_size();
    return {w.width / 2, w.height / 2};
}

inline engine::Sprite* Add_Sprite(engine::Node* parent, const std::string& file, engine::Vec2 at, int z = 0) {
    engine::Sprite* s = engine::Sprite::create(file);
    s->set_position(at);
    parent->add_child(s, z);
    return s;
}
