#include "common/Pushed_Scene.h"

namespace Pushed_Scene {

using engine::director;

namespace {
bool In_Front(const engine::Node* layer) { return layer && layer->parent() && director().running_scene() == layer->parent(); }
}  // namespace

bool Push_Over(const engine::Node* layer, engine::Scene* scene, engine::TransitionKind kind, float seconds) {
    if (!In_Front(layer) || !scene) return false;
    director().push_scene(scene, kind, seconds);
    return true;
}

bool Pop_Once(const engine::Node* layer, bool& popped) {
    // Input is off only while a scene change runs: a panel button or the back key is leaving.
    const bool leaving = !In_Front(layer) || !director().dispatcher().enabled();
    if (popped || leaving || director().stack_depth() == 0) return false;
    popped = true;
    director().pop_scene();
    return true;
}

}  // namespace Pushed_Scene
