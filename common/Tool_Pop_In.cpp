#include "common/Tool_Pop_In.h"

#include "engine/action/action.h"
#include "engine/system/audio.h"

using namespace engine;

void Tool_Pop_In::Run(std::span<Node* const> tools) const {
    float wait = first_delay;
    for (Node* tool : tools) {
        tool->set_scale(0);
        const char* s = sound;
        tool->run_action(seq(delay(wait), call([s] { audio().play_effect(s); }), scale_to(grow, 1.0f)));
        wait += step;
    }
}
