// Seeded random play inside level 1: taps, drags and traces aimed at the tools, the places,
// the dots and the panel, with stray releases and back keys. Whenever the player ends up
// outside the level, the date is started again, so every event lands in one of its scenes.
#include <cstdio>
#include <random>

#include "tests/courtship/courtship_fixture.h"

namespace courtship_test {
namespace {

using engine::director;

class Level1Monkey : public ::testing::TestWithParam<unsigned> {
protected:
    engine::Harness h;
    std::mt19937 rng{GetParam()};
    double input_off_since = -1, longest_off = 0;

    float U(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }
    int I(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

    // A point worth touching in whichever level-1 scene runs.
    Vec2 Aim() {
        if (I(0, 4) == 0) return {U(0, 768), U(0, 1024)};
        if (auto* d = h.layer<Dot_connect>()) {
            const int k = I(0, 5) == 0 ? I(1, Dot_connect::kLastDot) : std::max(1, d->Next_Dot());
            return d->Dot[k]->position();
        }
        switch (I(0, 3)) {
            case 0: return Tool_At(I(1, 5));
            case 1: return kTargetAt[I(0, 4)];
            case 2: return {float(I(0, 3) == 0 ? 700 : 60 + 90 * I(0, 2)), 1000};
            default: return kAway;
        }
    }
    void Frame() {
        h.tick();
        if (!director().dispatcher().enabled()) {
            if (input_off_since < 0) input_off_since = h.time();
            longest_off = std::max(longest_off, h.time() - input_off_since);
        } else {
            input_off_since = -1;
        }
    }
    void Check_Sane() {
        ASSERT_FALSE(director().ended()) << "the game ended itself";
        ASSERT_LE(longest_off, 10.0) << "input stayed off in " << h.scene_name();
        const std::string name = h.scene_name();
        if (name == "Dot_connect")
            ASSERT_EQ(director().stack_depth(), 1u) << "the date lies under the dots";
        else
            ASSERT_EQ(director().stack_depth(), 0u) << name;
        if (auto* v = h.layer<Dating_View>()) {
            for (auto* t : v->Tool) ASSERT_TRUE(t->opacity() == 255 || t->opacity() == Dating_View::kUsedUp);
            ASSERT_TRUE(v->Carpet_Counter >= 0 && v->Carpet_Counter <= Dating_View::kCarpetDesigns);
        }
    }
    bool In_Level() const {
        const std::string n = h.scene_name();
        return n == "Dating_View" || n == "Dot_connect";
    }
};

TEST_P(Level1Monkey, TwentyThousandEventsLeaveTheLevelSane) {
    // Long runs keep no in-memory logs.
    engine::trace().set_keep_in_memory(false);
    engine::audio().set_keep_log(false);
    progress::write_unlock_defaults();
    Selected_Level = 1;
    First_Time = 1;
    director().run_with_scene(Dating_View::createScene());
    h.advance(2.5);
    int restarts = 0, dots_seen = 0;
    bool was_dots = false;
    for (int event = 0; event < 20000; ++event) {
        const int kind = I(0, 99);
        if (kind < 1) {
            h.back();
        } else if (kind < 6) {
            const Vec2 p = Aim();
            h.up(p.x, p.y);  // a release with no touch down
        } else {
            const Vec2 from = Aim();
            const Vec2 to = kind < 50 ? from : Aim();
            const int frames = kind < 50 ? I(1, 6) : I(2, 40);
            h.down(from.x, from.y);
            for (int f = 1; f <= frames; ++f) {
                Frame();
                const float t = float(f) / float(frames);
                h.move(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t);
            }
            h.up(to.x, to.y);
        }
        for (int f = I(1, 12); f > 0; --f) Frame();
        ASSERT_NO_FATAL_FAILURE(Check_Sane()) << "event " << event;

        const bool dots = h.scene_name() == "Dot_connect";
        dots_seen += dots && !was_dots;
        was_dots = dots;
        if (!In_Level() && !director().transition()) {
            // Left by back, home, level, replay or next: into the level again.
            Selected_Level = 1;
            director().replace_scene(Dating_View::createScene());
            for (int f = 0; f < 150; ++f) Frame();
            ++restarts;
        }
    }
    EXPECT_GT(restarts, 10);
    EXPECT_GT(dots_seen, 0) << "the monkey never reached the dot connect";
    std::printf("monkey %u: %d restarts, %d dot connects\n", GetParam(), restarts, dots_seen);
    RecordProperty("restarts", restarts);
    RecordProperty("dot_connects", dots_seen);
}

INSTANTIATE_TEST_SUITE_P(Level1, Level1Monkey, ::testing::Values(7u, 2024u, 31337u));

}  // namespace
}  // namespace courtship_test
