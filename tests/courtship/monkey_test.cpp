// Seeded random play inside level 1: taps, drags and traces aimed at the tools, the places,
// the dots and the panel, with stray releases and back keys. Whenever the player ends up
// outside the level, the date is started again, so every event lands in one of its scenes.
#include <cstdio>
#include <random>

#include "tests/courtship/courtship_fixture.h"
#include "tests/support/scene_monkey.h"

namespace courtship_test {
namespace {

using engine::director;

class Level1Monkey : public ::testing::TestWithParam<unsigned> {
protected:
    engine::Harness h;
    test_support::Scene_Monkey m{h, GetParam(), {.stray = 6, .tap = 50}};

    float U(float lo, float hi) { return m.U(lo, hi); }
    int I(int lo, int hi) { return m.I(lo, hi); }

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
    void Check_Sane() {
        // The date lies under the dots.
        ASSERT_NO_FATAL_FAILURE(m.Check_Common(h.scene_name() == "Dot_connect" ? 1u : 0u));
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
    test_support::Scene_Monkey::Quiet_Logs();
    progress::write_unlock_defaults();
    Selected_Level = 1;
    First_Time = 1;
    director().run_with_scene(Dating_View::createScene());
    h.advance(2.5);
    int restarts = 0, dots_seen = 0;
    bool was_dots = false;
    for (int event = 0; event < 20000; ++event) {
        m.Gesture([this] { return Aim(); });
        ASSERT_NO_FATAL_FAILURE(Check_Sane()) << "event " << event;

        const bool dots = h.scene_name() == "Dot_connect";
        dots_seen += dots && !was_dots;
        was_dots = dots;
        if (!In_Level() && !director().transition()) {
            // Left by back, home, level, replay or next: into the level again.
            Selected_Level = 1;
            director().replace_scene(Dating_View::createScene());
            m.Frames(150);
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
