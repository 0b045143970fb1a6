// A still picture of known colours, shown through the same runner and window as the game:
// the left half blue (the pack's Test_Tile.png stretched), a pink disc (Test_Round.png) in the
// right half, black elsewhere. The window test reads these colours back from the screen.
// With PATTERN_MOVE_AFTER=S the disc starts sliding to and fro after S seconds, for the test
// that a still picture is presented once and a moving one every frame.
#include <cstdlib>
#include <memory>

#include "engine/backend/runner.h"
#include "engine/action/action.h"
#include "engine/core/director.h"
#include "engine/render/sprite.h"
#include "engine/system/resources.h"

namespace {

class PatternApp : public engine::Application {
public:
    bool did_finish_launching() override {
        auto& d = engine::director();
        d.view().title = "Window pattern";
        d.view().exists = true;
        // The pack of this build: a test program does not sit beside it as the game does.
        engine::resources().add_search_dir_front(SAGA_PACK_DIR);
        engine::Scene* scene = engine::Scene::create();
        engine::Sprite* tile = engine::Sprite::create("Test_Tile.png");  // 64 x 48
        tile->set_anchor_point({0, 0});
        tile->set_position(0, 0);
        tile->set_scale(384.0f / 64, 1024.0f / 48);
        scene->add_child(tile);
        engine::Sprite* disc = engine::Sprite::create("Test_Round.png");  // 96 x 96
        disc->set_position(576, 512);
        disc->set_scale(3);
        scene->add_child(disc);
        if (const char* after = std::getenv("PATTERN_MOVE_AFTER")) {
            using namespace engine;
            disc->run_action(seq(delay(float(std::atof(after))),
                                 repeat_forever(seq(move_by(0.5f, {-100, 0}), move_by(0.5f, {100, 0})))));
        }
        d.run_with_scene(scene);
        return true;
    }
};

}  // namespace

int main(int argc, char** argv) {
    const int status = engine::run_main(argc, argv, [] { return std::make_unique<PatternApp>(); });
    engine::director().reset();
    return status;
}
