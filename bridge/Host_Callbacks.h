// What the host's native callbacks do. They may be called on any thread and return at once:
// Complete_Ad is set immediately; store writes, the trace line and ending the game are
// handed to the main thread and happen at its next frame.
#pragma once

#include <string>

namespace host_callbacks {

void callCheckFullScreenAdStatus();
void callCheckRewardedVideoAdStatus();
void callSetRewardedVideoClosed(bool closed);
void callSetRewardedVideoCompleted(bool completed);
void callScaleMyView(float ratio);
void callSetAppType(const std::string& type);
void callBackOnKeyBack();

// Registers each callback under its native name with engine::register_host_callback, so the
// JNI exports, the simulated host and scripts ("host NAME VALUE") all reach it the same way.
void register_all();

// Parsing of callback values as they arrive in text form.
bool parse_flag(const std::string& value);

}  // namespace host_callbacks
