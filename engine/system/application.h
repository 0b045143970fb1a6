// The application object the backends drive through its lifecycle.
#pragma once

namespace engine {

struct SurfaceAttributes {
    int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8, samples = 0;
};

class Application {
public:
    virtual ~Application() = default;
    virtual SurfaceAttributes surface_attributes() { return {}; }
    // Builds the first scene; false stops the program.
    virtual bool did_finish_launching() = 0;
    virtual void did_enter_background() {}
    virtual void will_enter_foreground() {}
    // Called before the game is launched again inside the same process (the monkey does
    // this when the game ends itself), so process-wide state starts as in a new process.
    virtual void reset_process_state() {}
    // True while something outside the game covers the screen and takes every touch (an
    // advertisement shown by the host); someone playing waits for it to go.
    virtual bool screen_covered() const { return false; }
};

}  // namespace engine
