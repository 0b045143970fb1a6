/*
 * Pops the scene once; a refused pop leaves the flag false for retries.
 */
#include "common/Pushed_Scene.h"

namespace Pushed_Scene {

using engine::director;

bool Pop_Once(bool& popped) {
    if (popped || director().stack_depth() == 0) return false;
    popped = director().pop_scene();
    return popped;
}

}  // namespace Pushed_Scene
