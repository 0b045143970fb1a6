/*
 * Turns SDL mouse, finger and key events into single-touch and key calls on the dispatcher.
 * handle() decides which pointer owns the touch, converts its position to design space and passes
 * it to down, move or up, which make the call. The shared state is pointer_: a press is accepted
 * only while it is none, and up() or cancel() sets it back.
 */
#include "engine/backend/sdl/input.h"

namespace engine {

KeyCode key_of(SDL_Keycode k) {
    switch (k) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return KeyCode::back;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return KeyCode::enter;
        case SDLK_SPACE: return KeyCode::space;
        default: return KeyCode::other;
    }
}

void InputTranslator::down(Vec2 p) {
    last_ = p;
    dispatcher_.touch_began(0, p);
}

void InputTranslator::move(Vec2 p) {
    // Motion within one point of where we were is noise to the game.
    if (p == last_) return;
    last_ = p;
    dispatcher_.touch_moved(0, p);
}

void InputTranslator::up(Vec2 p) {
    // Ownership is released before the dispatcher runs, so touching() is already false for code
    // called from touch_ended.
    pointer_ = Pointer::none;
    dispatcher_.touch_ended(0, p);
}

void InputTranslator::cancel() {
    if (pointer_ == Pointer::none) return;
    pointer_ = Pointer::none;
    // A cancel brings no position of its own, so the last one sent by down or move is reused.
    dispatcher_.touch_cancelled(0, last_);
}

bool InputTranslator::handle(const SDL_Event& e) {
    auto mouse = [&](int x, int y) { return window_to_view(float(x), float(y), window_, design_); };
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            // Touches also arrive as synthetic mouse events; the finger events carry them.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return true;
            if (pointer_ != Pointer::none) return true;
            pointer_ = Pointer::mouse;
            down(mouse(e.button.x, e.button.y));
            return true;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || pointer_ != Pointer::mouse) return true;
            move(mouse(e.motion.x, e.motion.y));
            return true;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return true;
            if (pointer_ == Pointer::mouse) up(mouse(e.button.x, e.button.y));
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        // On a 768 wide design, x = 0.5 becomes 384. Passing the design size as the window too
        // makes the scale 1 for whole-number sizes, so the call only clamps.
        case SDL_FINGERUP: {
            // Finger positions are fractions of the window.
            const Vec2 p = window_to_view(e.tfinger.x * design_.width, e.tfinger.y * design_.height,
                                          {int(design_.width), int(design_.height)}, design_);
            if (e.type == SDL_FINGERDOWN) {
                if (pointer_ != Pointer::none) return true;
                pointer_ = Pointer::finger;
                finger_ = e.tfinger.fingerId;
                down(p);
            } else if (pointer_ == Pointer::finger && e.tfinger.fingerId == finger_) {
                if (e.type == SDL_FINGERMOTION) move(p);
                else up(p);
            }
            return true;
        }
        case SDL_KEYDOWN:
            // Auto-repeat is dropped, so a held key gives one key_pressed before its key_released.
            if (!e.key.repeat) dispatcher_.key_pressed(key_of(e.key.keysym.sym));
            return true;
        case SDL_KEYUP: dispatcher_.key_released(key_of(e.key.keysym.sym)); return true;
        default: return false;
    }
}

}  // namespace engine
