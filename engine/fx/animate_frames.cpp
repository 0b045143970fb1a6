/*
 * Builds an interval action that looks up its textures once, on construction, and then turns
 * progress into a frame index, touching the sprite only when that index changes.
 */
#include "engine/fx/animate_frames.h"

#include <algorithm>

#include "engine/render/sprite.h"

namespace engine {
namespace {

class AnimateFrames : public IntervalAction {
public:
    AnimateFrames(std::vector<std::string> files, float delay)
        : IntervalAction(delay * float(files.size())) {
        for (auto& f : files) frames_.push_back(textures().get(f));
    }
    void start(Node* target) override {
        IntervalAction::start(target);
        // A target that is not a Sprite leaves this null, and update then does nothing.
        sprite_ = dynamic_cast<Sprite*>(target);
        shown_ = -1;
    }
    void update(float t) override {
        if (!sprite_ || frames_.empty()) return;
        const int n = int(frames_.size());
        // With four frames, t = 0.5 gives index 2; t = 1 gives 4, which the clamp brings back to
        // 3.
        const int i = std::clamp(int(t * float(n)), 0, n - 1);
        if (i == shown_) return;
        shown_ = i;
        sprite_->set_texture(frames_[std::size_t(i)]);
    }

private:
    std::vector<TexturePtr> frames_;
    Sprite* sprite_ = nullptr;
    int shown_ = -1;
};

}  // namespace

ActionPtr animate_frames(std::vector<std::string> files, float delay_per_frame) {
    return std::make_shared<AnimateFrames>(std::move(files), delay_per_frame);
}

}  // namespace engine
