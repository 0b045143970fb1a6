// SDL input events -> the engine's touches and keys. The left mouse button is one touch; of
// real fingers the first one down is the touch. Escape and the Android back key are the
// back key.
#pragma once

#include <SDL_events.h>

#include "engine/backend/sdl/geometry.h"
#include "engine/input/dispatcher.h"

namespace engine {

KeyCode key_of(SDL_Keycode k);

class InputTranslator {
public:
    explicit InputTranslator(EventDispatcher& d) : dispatcher_(d) {}
    // The window's size in the coordinates mouse events use.
    void set_window_size(PixelSize s) { window_ = s; }
    void set_design_size(Size s) { design_ = s; }
    // Returns true when the event was input (whether or not it became a touch or key).
    bool handle(const SDL_Event& e);
    // Ends a touch in progress as cancelled (the window lost focus or went away).
    void cancel();
    bool touching() const { return pointer_ != Pointer::none; }

private:
    void down(Vec2 p);
    void move(Vec2 p);
    void up(Vec2 p);

    EventDispatcher& dispatcher_;
    PixelSize window_{768, 1024};
    Size design_{768, 1024};
    enum class Pointer { none, mouse, finger } pointer_ = Pointer::none;
    SDL_FingerID finger_ = 0;
    Vec2 last_;
};

}  // namespace engine
