// Seeded random play inside levels 13 and 15: taps, drags and holds aimed at the tools, the
// drop zones, the garlands and the panel, with stray releases and back keys. Whenever the
// player ends up outside the level, it is started again, so every event lands in it.
#include <cstdio>
#include <functional>
#include <random>

#include "tests/stage/stage_fixture.h"
#include "tests/support/scene_monkey.h"

namespace stage_test {
namespace {

using engine::director;

// Fixture for both monkeys. The test parameter goes to Scene_Monkey as its seed, and the random
// choices below are drawn through m, so a failing seed can be run again with the same draws.
class Monkey : public ::testing::TestWithParam<unsigned> {
protected:
    // Must stand before m: members are built in declaration order, and m is initialised from h.
    engine::Harness h;
    test_support::Scene_Monkey m{h, GetParam(), {.tap_frames = 8, .drag_frames = 30}};

    float U(float lo, float hi) { return m.U(lo, hi); }
    int I(int lo, int hi) { return m.I(lo, hi); }
    Vec2 Panel_Button() { return {float(I(0, 3) == 0 ? 700 : 60 + 90 * I(0, 2)), 1000}; }

    void Gesture(const std::function<Vec2()>& aim) { m.Gesture(aim); }
    void Check_Common() { m.Check_Common(0); }
    // Swaps in a new scene and runs 150 frames, 2.5 s at 60 frames a second, so that the next
    // gesture meets a scene with its entry behind it. Callers set Selected_Level first, because
    // play elsewhere may have changed it.
    template <class Scene> void Restart() {
        director().replace_scene(Scene::createScene());
        m.Frames(150);
    }
    // Resets globals that outlive a single test in the same process, so it has to run before the
    // scene is created.
    void Start(int level) {
        test_support::Scene_Monkey::Quiet_Logs();
        progress::write_unlock_defaults();
        Selected_Level = level;
        First_Time = 1;
    }
};

using StageMonkey = Monkey;

TEST_P(StageMonkey, TwentyThousandEventsKeepTheStageSane) {
    Start(13);
    director().run_with_scene(Stage_Decoration::createScene());
    h.advance(2.0);
    int restarts = 0, seated = 0, completions = 0;
    test_support::Visit_Watch visit;
    bool counted_seat = false, counted_done = false;
    auto aim = [this]() -> Vec2 {
        auto* s = h.layer<Stage_Decoration>();
        if (!s || I(0, 5) == 0) return {U(0, 768), U(-100, 1100)};
        switch (I(0, 5)) {
            case 0:
            case 1: return kToolAt[I(0, 5)];
            case 2: return kNextAt;
            case 3: {
                const engine::Rect z = s->Drop_Zone(I(0, 1));
                return {z.mid_x() + U(-40, 40), z.mid_y() + U(-40, 40)};
            }
            case 4: return kGarlandAt[I(0, 1)];
            default: return I(0, 2) == 0 ? Panel_Button() : kAway;
        }
    };
    for (int event = 0; event < 20000; ++event) {
        Gesture(aim);
        ASSERT_NO_FATAL_FAILURE(Check_Common()) << "event " << event;
        if (auto* s = h.layer<Stage_Decoration>()) {
            if (visit.New_Visit(s)) counted_seat = counted_done = false;
            for (int c = 0; c < Stage_Decoration::kStyles; ++c)
                ASSERT_TRUE(s->Image_Counter[c] >= 0 && s->Image_Counter[c] <= Stage_Decoration::Designs(c));
            int figures = 0, garlands = 0;
            for (int i = 0; i < 2; ++i) {
                ASSERT_TRUE(s->Figure[i]->tag() == -1 || s->Figure[i]->tag() == 1);
                ASSERT_TRUE(s->Garland.Garland(i)->tag() == -1 || s->Garland.Garland(i)->tag() == 1);
                figures += Drop_Target::Is_Placed(s->Figure[i]);
                garlands += s->Garland.Is_Hung(i);
                // A placed thing is on show and at rest once nothing drives it.
                if (Drop_Target::Is_Placed(s->Figure[i]) && s->Figure[i]->running_action_count() == 0) {
                    ASSERT_TRUE(s->Figure[i]->visible());
                    ASSERT_FLOAT_EQ(s->Figure[i]->scale(), 1.0f);
                }
            }
            const auto phase = s->Current_Phase();
            ASSERT_EQ(phase >= Stage_Decoration::Garlands, figures == 2) << "event " << event;
            ASSERT_EQ(phase == Stage_Decoration::Done, garlands == 2) << "event " << event;
            ASSERT_EQ(s->Is_Level_Completed(), garlands == 2);
            ASSERT_TRUE(s->Selected_Tool == 0 || (s->Selected_Tool >= 4 && s->Selected_Tool <= 6));
            // Nothing is left on the finger once it is gone: the held sprite is hidden or parked.
            if (!s->Dragging && !s->Held->Busy()) {
                ASSERT_TRUE(!s->Held->visible() || s->Held->position().x > 1e7f) << "event " << event;
            }
            // A figure tool hides only while carried or once its figure is seated.
            for (int k = 4; k <= 5 && phase == Stage_Decoration::Seating && !s->Dragging; ++k) {
                if (s->Tool[k - 1]->running_action_count() == 0 && !Drop_Target::Is_Placed(s->Figure[k - 4])) {
                    ASSERT_TRUE(s->Tool[k - 1]->visible()) << "tool " << k << ", event " << event;
                }
            }
            if (s->Next_Button->visible()) {
                ASSERT_EQ(phase, Stage_Decoration::Styling);
            }
            if (figures == 2 && !counted_seat) counted_seat = true, ++seated;
            if (garlands == 2 && !counted_done) counted_done = true, ++completions;
        }
        if (h.scene_name() != "Stage_Decoration" && !director().transition()) {
            Selected_Level = 13;
            Restart<Stage_Decoration>();
            ++restarts;
        }
    }
    EXPECT_GT(restarts, 10);
    std::printf("stage monkey %u: %d restarts, %d seated, %d completed\n", GetParam(), restarts, seated, completions);
    RecordProperty("restarts", restarts);
    RecordProperty("completions", completions);
}

INSTANTIATE_TEST_SUITE_P(Level13, StageMonkey, ::testing::Values(7u, 2024u, 31337u));

using PhotoMonkey = Monkey;

TEST_P(PhotoMonkey, TwentyThousandEventsKeepThePhotoShootSane) {
    Start(15);
    director().run_with_scene(Photoshoot::createScene());
    h.advance(2.0);
    int restarts = 0, photos = 0, taken_for = 0;
    auto aim = [this]() -> Vec2 {
        auto* p = h.layer<Photoshoot>();
        if (!p || I(0, 5) == 0) return {U(0, 768), U(-100, 1100)};
        // The camera ends the play and every changer tap sets off five star bursts, so both
        // are aimed at less often than the rest of the screen.
        const int pick = I(0, 39);
        // Out of 40 picks, 10 go to the resting place of Tool[0], 2 to that of Tool[1], 2 to the
        // panel and 26 anywhere.
        if (pick < 10) return {650, 170};
        if (pick < 12) return {650, 20};
        if (pick < 14) return Panel_Button();
        return {U(0, 768), U(-100, 1100)};
    };
    for (int event = 0; event < 20000; ++event) {
        Gesture(aim);
        ASSERT_NO_FATAL_FAILURE(Check_Common()) << "event " << event;
        if (auto* p = h.layer<Photoshoot>()) {
            // The counter starts at 1 while backdrop 0 shows, so it runs ahead of the picture and
            // may equal kBackdrops, which would be out of range as an image number.
            ASSERT_TRUE(p->Backdrop_Counter >= 0 && p->Backdrop_Counter <= Photoshoot::kBackdrops);
            const std::string bg = p->Backdrop->texture_name();
            bool known = false;
            for (int i = 0; i < Photoshoot::kBackdrops; ++i) known = known || Ends_With(bg, Format("PS_Bg_%d.jpg", i));
            ASSERT_TRUE(known) << bg;
            ASSERT_EQ(p->Photo != nullptr, p->Photo_Taken());
            ASSERT_EQ(p->Is_Level_Completed(), p->Photo_Taken());
            ASSERT_FALSE(Next_Shown(p->Panel));
            taken_for = p->Photo_Taken() ? taken_for + 1 : 0;
            if (taken_for == 1) ++photos;
        }
        // A taken photo ends the play; after a while the player starts again.
        if ((h.scene_name() != "Photoshoot" && !director().transition()) || taken_for > 150) {
            Selected_Level = 15;
            Restart<Photoshoot>();
            // taken_for keeps its value while no Photoshoot layer exists, so it is cleared here to
            // keep a count above 150 from forcing another restart.
            taken_for = 0;
            ++restarts;
        }
    }
    EXPECT_GT(restarts, 10);
    EXPECT_GT(photos, 10);
    std::printf("photo monkey %u: %d restarts, %d photos\n", GetParam(), restarts, photos);
    RecordProperty("restarts", restarts);
    RecordProperty("photos", photos);
}

INSTANTIATE_TEST_SUITE_P(Level15, PhotoMonkey, ::testing::Values(7u, 2024u, 31337u));

}  // namespace
}  // namespace stage_test
