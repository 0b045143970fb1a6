/*
 * Stretches a picture over the whole window from inside a squashed layer: the vertical scale is
 * also divided by Activity_Scene::kSquash, which cancels the layer's own squash.
 */
#include "common/Surround.h"

#include <algorithm>

#include "common/Activity_Scene.h"
#include "engine/core/director.h"

using namespace engine;

void Set_Surround(Sprite* surround, const std::string& image) {
    surround->set_texture(image);
    const Size win = director().win_size();
    const Size size = surround->content_size();
    surround->set_position(win.width / 2, win.height / 2);
    // The floor of 1 keeps a picture without a size from dividing by zero.
    surround->set_scale_x(win.width / std::max(1.0f, size.width));
    surround->set_scale_y(win.height / std::max(1.0f, size.height) / Activity_Scene::kSquash);
}

Sprite* Add_Surround(Node* layer, const std::string& image) {
    Sprite* surround = Sprite::create(image);
    Set_Surround(surround, image);
    layer->add_child(surround, kSurroundZ);
    return surround;
}
