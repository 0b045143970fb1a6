// The headless runtime as a test fixture: a fresh engine, fixed 1/60 s ticks, touches at
// design positions of the running screen, the back key, and queries.
#pragma once

#include <string>
#include <vector>

#include "engine/core/director.h"
#include "engine/core/math.h"

namespace engine {

class Harness {
public:
    // Resets the engine; the store lives in a fresh temporary file unless a path is given.
    explicit Harness(std::string store_path = "");
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    static constexpr float kFrame = 1.0f / 60.0f;
    void tick(int frames = 1);
    // Ticks whole frames until at least this much game time has passed.
    void advance(double seconds);
    double time() const { return director().time(); }

    // Touches in design units of the running screen (the 0.8 squash applied).
    void down(float x, float y);
    void move(float x, float y);
    void up(float x, float y);
    // Down, one frame, up, one frame.
    void tap(float x, float y);
    // Down at the start, a move every frame for `seconds`, up at the end.
    void drag(float x1, float y1, float x2, float y2, double seconds);
    // Touches in window points, y down (no squash).
    void down_view(Vec2 p);
    void move_view(Vec2 p);
    void up_view(Vec2 p);
    void back();

    Scene* scene() const { return director().running_scene(); }
    std::string scene_name() const { return scene_class_name(scene()); }
    // The running screen's layer (the scene's first child) as T, or nullptr.
    template <class T> T* layer() const {
        Scene* s = scene();
        if (!s || s->children().empty()) return nullptr;
        return dynamic_cast<T*>(s->children().front());
    }
    const std::string& store_path() const { return store_path_; }

private:
    std::string store_path_;
    bool own_store_ = false;
};

}  // namespace engine
