// Tools that pop in one after another: each starts at scale 0 and, after its turn's delay,
// plays the pop sound and grows to full size.
#pragma once

#include <span>

#include "engine/core/node.h"

// One tool: after `wait` plays the pop sound and grows from its current scale to 1 in `grow`.
void Pop_In_Tool(engine::Node* tool, float wait, float grow, const char* sound = "Button_Scale.mp3");

struct Tool_Pop_In {
    float first_delay = 1.0f;  // before the first tool
    float step = 0.25f;        // between one tool and the next
    float grow = 0.25f;        // each tool's growth
    const char* sound = "Button_Scale.mp3";

    void Run(std::span<engine::Node* const> tools) const;
};
