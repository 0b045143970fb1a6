// Binds a screen's touch and key handlers to listeners on the screen's own node.
#pragma once

#include "engine/core/director.h"
#include "engine/input/dispatcher.h"

// T has OnTouchBegan/OnTouchMove/OnTouchEnd(Touch*, Event*) and onKeyRealeased(KeyCode, Event*).
// The touch listener does not swallow, so the screen under a popup still hears the touch.
template <class T> void Bind_Scene_Input(T* self) {
    engine::TouchListener touch;
    touch.swallow = false;
    touch.on_began = [self](engine::Touch& t, engine::Event& e) { return self->OnTouchBegan(&t, &e); };
    touch.on_moved = [self](engine::Touch& t, engine::Event& e) { self->OnTouchMove(&t, &e); };
    touch.on_ended = [self](engine::Touch& t, engine::Event& e) { self->OnTouchEnd(&t, &e); };
    // A touch the platform takes away (the window lost focus) lets go like a lifted finger,
    // so a held tool flies home instead of staying stuck to a finger that is gone.
    touch.on_cancelled = touch.on_ended;
    engine::director().dispatcher().add_touch_listener(touch, self);
    engine::KeyListener keys;
    keys.on_released = [self](engine::KeyCode k, engine::Event& e) { self->onKeyRealeased(k, &e); };
    engine::director().dispatcher().add_key_listener(keys, self);
}
