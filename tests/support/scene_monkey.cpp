/*
 * Plays random gestures into the harness while watching how long input stays off. Gesture draws a
 * number, picks a branch by the mix's thresholds and sends the touches, with its pauses run
 * through Frame, which keeps the longest off stretch for Check_Running to judge. The order of the
 * random draws matters: adding or moving one changes every later gesture of the same seed.
 */
#include "tests/support/scene_monkey.h"

#include <algorithm>

#include "engine/core/director.h"
#include "engine/system/audio.h"
#include "engine/system/trace.h"

namespace test_support {

using engine::director;
using engine::Vec2;

void Scene_Monkey::Frame() {
    h_.tick();
    if (!director().dispatcher().enabled()) {
        // A negative start means input is on, so the first frame without input marks the start and
        // counts as 0 s.
        if (input_off_since_ < 0) input_off_since_ = h_.time();
        longest_off_ = std::max(longest_off_, h_.time() - input_off_since_);
    } else {
        input_off_since_ = -1;
    }
}

void Scene_Monkey::Down(Vec2 p) { mix_.view_points ? h_.down_view(p) : h_.down(p.x, p.y); }
void Scene_Monkey::Move(Vec2 p) { mix_.view_points ? h_.move_view(p) : h_.move(p.x, p.y); }
void Scene_Monkey::Up(Vec2 p) { mix_.view_points ? h_.up_view(p) : h_.up(p.x, p.y); }

void Scene_Monkey::Gesture(const Aim& aim, const Drag_Of& drag, const std::function<void()>& special,
                           const std::function<bool()>& work) {
    const int kind = I(0, mix_.kinds - 1);
    // The extra roll is drawn only for kinds under back. With back_roll 3 and back_hit 0, one such
    // kind in four sends the key and the others go on to the later thresholds.
    if (kind < mix_.back && (mix_.back_roll == 0 || I(0, mix_.back_roll) == mix_.back_hit)) {
        h_.back();
    } else if (kind < mix_.special) {
        special();
    } else if (kind < mix_.stray) {
        Up(aim());  // a release with no touch down
    } else if (!(kind < mix_.work && work && work())) {
        const Vec2 from = aim();
        const bool tap = kind < mix_.tap;
        Drag d = tap ? Drag{{from, from}} : drag ? drag(kind, from) : Drag{{from, aim()}};
        const int leg_frames = d.frames ? d.frames : mix_.drag_frames;
        Down(d.path.front());
        for (std::size_t leg = 1; leg < d.path.size(); ++leg) {
            const Vec2 a = d.path[leg - 1], b = d.path[leg];
            const int frames = tap ? I(1, mix_.tap_frames) : I(2, leg_frames);
            // With 4 frames the moves land at 1/4, 1/2, 3/4 and the full leg. A one-point path has
            // no legs, so it goes down and up without a frame between.
            for (int f = 1; f <= frames; ++f) {
                Frame();
                const float t = float(f) / float(frames);
                const Vec2 p{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
                Move(p);
                if (d.stroke) Move({p.x, p.y + 1});
            }
        }
        Up(d.path.back());
    }
    Frames(I(mix_.settle_min, mix_.settle_max));
}

void Scene_Monkey::Check_Running() const {
    ASSERT_FALSE(director().ended()) << "the game ended itself";
    ASSERT_LE(longest_off_, 10.0) << "input stayed off in " << h_.scene_name();
}

void Scene_Monkey::Check_Common(std::size_t stack_depth) const {
    // An ASSERT leaves only the function it stands in; this wrapper stops here too when
    // Check_Running fails.
    ASSERT_NO_FATAL_FAILURE(Check_Running());
    ASSERT_EQ(director().stack_depth(), stack_depth) << h_.scene_name();
}

void Scene_Monkey::Quiet_Logs() {
    engine::trace().set_keep_in_memory(false);
    engine::audio().set_keep_log(false);
}

}  // namespace test_support
