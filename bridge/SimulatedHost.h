// The desktop stand-in for the host activity's Java side, answering the bridge's method
// names when no JavaVM is present. Advertisements "load" after a short delay and report
// it through the same native callbacks a phone would raise; a shown advertisement covers
// the running scene with a plainly marked stand-in that swallows every touch; a rewarded
// video counts down and can be closed early. All timing is game time.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/system/java.h"

namespace engine {
class Node;
}

class SimulatedHost {
public:
    // How a shown rewarded video ends: watched to the end, closed after kAutoCloseSeconds,
    // or neither (the video is not available and nothing is reported).
    enum class VideoEnding { complete, close, never };
    static VideoEnding video_ending_from(const std::string& name);

    static constexpr float kInterstitialLoadSeconds = 1.0f;
    static constexpr float kVideoLoadSeconds = 1.5f;
    static constexpr float kInterstitialSeconds = 3.0f;
    static constexpr int kVideoSeconds = 5;
    static constexpr float kAutoCloseSeconds = 1.0f;
    static constexpr int kOverlayZ = 1 << 20;
    // The video's close button, in window points (y up), top right.
    static constexpr engine::Rect kCloseButton{680, 940, 80, 80};

    explicit SimulatedHost(VideoEnding ending = VideoEnding::complete);
    ~SimulatedHost();
    SimulatedHost(const SimulatedHost&) = delete;
    SimulatedHost& operator=(const SimulatedHost&) = delete;

    // Becomes the Java-call facility's fallback host.
    void install();
    // The fallback: answers one static method call; false for a method it does not know.
    bool answer(const std::string& class_path, const std::string& method, const std::string& signature,
                const std::vector<engine::java::Arg>& args);

    bool interstitial_loaded() const;
    bool video_loaded() const;
    bool showing_interstitial() const;
    bool showing_video() const;
    // The stand-in covering the game, or nullptr.
    engine::Node* overlay() const;
    // Seconds left on the video's countdown.
    int video_seconds_left() const;
    // The player presses the video's close button.
    void press_close();

    struct State;

private:
    std::shared_ptr<State> state_;
};
