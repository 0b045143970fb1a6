// Seeded random play inside level 3: taps, drags and strokes aimed at the tools, the bowl, the
// spoon, the paint points and the panel, with stray releases and back keys. Whenever the player
// ends up outside the level it is started again, by turns in the making and in the removal
// scene, so that every event lands in one of the two.
#include <algorithm>
#include <cstdio>
#include <random>

#include "tests/haldi/haldi_fixture.h"
#include "tests/support/scene_monkey.h"

namespace haldi_test {
namespace {

using engine::director;

class Level3Monkey : public ::testing::TestWithParam<unsigned> {
protected:
    engine::Harness h;
    // Half of the back keys come as stray releases.
    test_support::Scene_Monkey m{h, GetParam(), {.back_roll = 1, .back_hit = 1, .stray = 6, .tap = 40, .drag_frames = 24}};

    float U(float lo, float hi) { return m.U(lo, hi); }
    int I(int lo, int hi) { return m.I(lo, hi); }

    Vec2 Panel_Button() { return I(0, 3) == 0 ? kPanelNext : Vec2{float(60 + 90 * I(0, 2)), 1000}; }
    // A point worth touching in whichever level-3 scene runs.
    Vec2 Aim() {
        if (I(0, 4) == 0) return {U(0, 768), U(0, 1024)};
        if (I(0, 29) == 0) return Panel_Button();
        if (auto* m = h.layer<Haldi_Making_View>()) {
            switch (I(0, 4)) {
                case 0: case 1: return m->Tray.Home(I(1, Haldi_Making_View::kTools));
                case 2: return Bowl_Point(m);
                default: return m->Held->position();
            }
        }
        if (auto* r = h.layer<Haldi_Remove_View>()) {
            if (I(0, 1)) return r->Tray.Home(I(1, Haldi_Remove_View::kTools));
            return Paint_Point(r);
        }
        return {U(0, 768), U(0, 1024)};
    }
    Vec2 Bowl_Point(Haldi_Making_View* m) {
        const Rect b = m->Bowl_Back->bounding_box();
        return {U(b.min_x(), b.max_x()), U(b.min_y(), b.max_y())};
    }
    Vec2 Paint_Point(Haldi_Remove_View* r) {
        return r->Points.Marker(std::size_t(I(0, Haldi_Remove_View::kPoints - 1)))->position();
    }
    // One of the few paint points nearest to `at`, as a brushing finger goes on to its neighbours.
    Vec2 Paint_Point_Near(Haldi_Remove_View* r, Vec2 at) {
        std::vector<Vec2> pts;
        for (int i = 0; i < Haldi_Remove_View::kPoints; ++i) pts.push_back(r->Points.Marker(std::size_t(i))->position());
        std::sort(pts.begin(), pts.end(), [at](Vec2 a, Vec2 b) { return a.distance(at) < b.distance(at); });
        return pts[std::size_t(I(1, 4))];
    }
    // Where a gesture goes after `from`: a tool towards its work (a brush round a few points of
    // the characters), anything else on to one more point.
    std::vector<Vec2> Gesture(Vec2 from) {
        std::vector<Vec2> path{from};
        if (auto* m = h.layer<Haldi_Making_View>()) {
            for (int k = 1; k <= Haldi_Making_View::kTools; ++k)
                if (from.distance(m->Tray.Home(k)) < 1 && I(0, 1)) return path.push_back(Bowl_Point(m)), path;
        }
        if (auto* r = h.layer<Haldi_Remove_View>()) {
            for (int k = 1; k <= Haldi_Remove_View::kTools; ++k)
                if (from.distance(r->Tray.Home(k)) < 1 && I(0, 3)) {
                    path.push_back(Paint_Point(r));
                    for (int n = I(0, 5); n > 0; --n) path.push_back(Paint_Point_Near(r, path.back()));
                    return path;
                }
            if (I(0, 3)) return path.push_back(from + Vec2{U(-60, 60), U(-60, 60)}), path;
        }
        path.push_back(Aim());
        return path;
    }
    static bool Tray_Colour(engine::Sprite* tool, engine::Color3B grey) {
        return tool->color() == Tool_Tray::kWhite || tool->color() == grey;
    }
    void Check_Sane() {
        ASSERT_NO_FATAL_FAILURE(m.Check_Common(0));
        if (auto* m = h.layer<Haldi_Making_View>()) {
            ASSERT_GE(m->Current_Tool, 0);
            ASSERT_LE(m->Current_Tool, Haldi_Making_View::kTools);
            ASSERT_GE(m->Stir_Moves, 0);
            ASSERT_LE(m->Stir_Moves, 255);
            // Every stirring move turns one step of powder into one step of paste.
            ASSERT_EQ(m->Stir_Moves, 255 - m->Powder->opacity());
            ASSERT_EQ(int(m->Powder->opacity()) + int(m->Paste->opacity()), 255);
            ASSERT_TRUE(m->Held->tag() == Haldi_Making_View::kCarrying || m->Held->tag() == Haldi_Making_View::kSpoonInBowl);
            int white = 0;
            for (int k = 1; k <= Haldi_Making_View::kTools; ++k) {
                ASSERT_TRUE(Tray_Colour(m->Tray.Tool(k), Tool_Tray::kEngineGrey)) << k;
                white += m->Tray.Is_White(k);
            }
            ASSERT_LE(white, 1) << "one tool at a time";
        }
        if (auto* r = h.layer<Haldi_Remove_View>()) {
            for (int k = 1; k <= Haldi_Remove_View::kTools; ++k) {
                ASSERT_GE(r->Counter[k], 0) << k;
                ASSERT_LE(r->Counter[k], Haldi_Remove_View::kPoints) << k;
                ASSERT_TRUE(Tray_Colour(r->Tray.Tool(k), Tool_Tray::kGrey)) << k;
            }
            ASSERT_GE(r->Marks.Count(), 0);
            ASSERT_LE(r->Marks.Count(), Haldi_Remove_View::kPoints);
            ASSERT_GE(r->Current_Tool, 0);
            ASSERT_LE(r->Current_Tool, Haldi_Remove_View::kTools);
            ASSERT_FALSE(r->Tray.Is_White(1) && r->Tray.Is_White(2)) << "one tool at a time";
            ASSERT_FALSE(r->Finished[2] && !r->Finished[1]) << "the soap only after the haldi";
        }
    }
    bool In_Level() const {
        const std::string n = h.scene_name();
        return n == "Haldi_Making_View" || n == "Haldi_Remove_View";
    }
};

TEST_P(Level3Monkey, TwentyThousandEventsLeaveTheLevelSane) {
    test_support::Scene_Monkey::Quiet_Logs();
    progress::write_unlock_defaults();
    Selected_Level = 3;
    First_Time = 1;
    director().run_with_scene(Haldi_Making_View::createScene());
    h.advance(2.5);
    int restarts = 0, slides = 0, washes = 0, completions = 0;
    bool was_washing = false, was_complete = false;
    std::string last_scene = h.scene_name();
    for (int event = 0; event < 20000; ++event) {
        m.Gesture([this] { return Aim(); },
                  [this](int, Vec2 from) { return test_support::Scene_Monkey::Drag{Gesture(from)}; });
        ASSERT_NO_FATAL_FAILURE(Check_Sane()) << "event " << event;

        // The stirring done: the making scene gave way to the removal scene by itself.
        slides += h.scene_name() == "Haldi_Remove_View" && last_scene == "Haldi_Making_View";
        auto* r = h.layer<Haldi_Remove_View>();
        const bool washing = r && r->Finished[1];
        washes += washing && !was_washing;
        was_washing = washing;
        const bool complete = r && r->Is_Level_Completed();
        completions += complete && !was_complete;
        was_complete = complete;
        if (!In_Level() && !director().transition()) {
            // Left by back, home, level, replay or next: into the level again, by turns.
            Selected_Level = 3;
            director().replace_scene(restarts % 2 ? Haldi_Remove_View::createScene() : Haldi_Making_View::createScene());
            m.Frames(150);
            ++restarts;
        }
        last_scene = h.scene_name();
    }
    EXPECT_GT(restarts, 10);
    EXPECT_GT(slides, 0) << "the stirring was never finished";
    EXPECT_GT(washes, 0) << "the haldi was never all painted on";
    std::printf("monkey %u: %d restarts, %d slides into the removal scene, %d washes, %d completions\n", GetParam(),
                restarts, slides, washes, completions);
    RecordProperty("restarts", restarts);
    RecordProperty("slides", slides);
    RecordProperty("washes", washes);
    RecordProperty("completions", completions);
}

INSTANTIATE_TEST_SUITE_P(Level3, Level3Monkey, ::testing::Values(7u, 2024u, 31337u));

}  // namespace
}  // namespace haldi_test
