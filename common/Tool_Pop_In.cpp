/*
 * Run shrinks each tool to 0 and queues its wait, sound and growth, adding `step` each time: by
 * default 1.0, 1.25, 1.5 s.
 */
#include "common/Tool_Pop_In.h"

#include "engine/action/action.h"
#include "engine/system/audio.h"

using namespace engine;

void Pop_In_Tool(Node* tool, float wait, float grow, const char* sound) {
    tool->run_action(seq(delay(wait), call([sound] { audio().play_effect(sound); }), scale_to(grow, 1.0f)));
}

void Tool_Pop_In::Run(std::span<Node* const> tools) const {
    float wait = first_delay;
    for (Node* tool : tools) {
        tool->set_scale(0);
        Pop_In_Tool(tool, wait, grow, sound);
        wait += step;
    }
}
