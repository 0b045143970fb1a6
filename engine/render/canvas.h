// A render-to-texture canvas: a framebuffer of its own that nodes are drawn into, shown as a
// node (premultiplied, like a sprite). Canvas points map to world points one to one with the
// canvas's bottom-left at the world origin, so a window-sized canvas captures what the screen
// would show at the nodes' current world transforms. Its pixels are as fine as the art in use
// (the view's art_scale): a 2x canvas of 768 x 1024 points holds 1536 x 2048 pixels.
//
//   canvas->begin();  canvas->draw_node(face);  canvas->end();
//   canvas->begin();  for (p : path) canvas->stamp(brush, p, BlendFunc::erase());  canvas->end();
#pragma once

#include <memory>
#include <vector>

#include "engine/core/node.h"
#include "engine/render/blend.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"

namespace engine {

class Sprite;

class Canvas : public Node {
public:
    // In points; the pixels are these times the art scale.
    Canvas(int width, int height);
    static Canvas* create(int width, int height);
    // As large as the window (whole points).
    static Canvas* create_window_sized();
    bool init() override;

    // Starts a batch of drawing that keeps what the canvas holds.
    void begin();
    void begin_with_clear(Color4B colour = {0, 0, 0, 0});
    void end();
    bool is_drawing() const { return drawing_; }

    // Draws a node and its children as the screen would, with the world transform and opacity
    // it has now; it need not be in the running scene.
    void draw_node(Node* node);
    // Draws a sprite once with its own transform at a canvas point, with a given blend.
    void stamp(Sprite* sprite, Vec2 position, BlendFunc blend);
    void clear(Color4B colour = {0, 0, 0, 0});

    Framebuffer& framebuffer() { return texture_->image(); }
    const Framebuffer& framebuffer() const { return texture_->image(); }
    const TexturePtr& texture() const { return texture_; }
    // Pixels per point.
    float scale() const { return texture_->scale(); }
    // The renderer drawing into this canvas, for custom drawing between begin and end.
    Renderer& renderer() { return *renderer_; }

    void draw(Renderer& r, const Affine& world, std::uint8_t opacity) override;

private:
    // The brush's texture resampled once to the size it is stamped at.
    const TexturePtr& resampled(const TexturePtr& source, int width, int height);
    struct Resampled {
        std::weak_ptr<Texture> source;
        int width, height;
        TexturePtr texture;
    };
    std::vector<Resampled> resampled_;

    TexturePtr texture_;
    std::unique_ptr<Renderer> renderer_;
    bool drawing_ = false;
};

}  // namespace engine
