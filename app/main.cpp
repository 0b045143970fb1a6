#include <memory>

#include "engine/backend/runner.h"
#include "engine/core/director.h"

namespace {
// Until the game's application object exists: an empty first scene.
class EmptyApp : public engine::Application {
public:
    bool did_finish_launching() override {
        engine::director().run_with_scene(engine::Scene::create());
        return true;
    }
};
}  // namespace

int main(int argc, char** argv) {
    return engine::run_main(argc, argv, [] { return std::make_unique<EmptyApp>(); });
}
