// Seeded random play inside each henna scene: taps, drags and strokes aimed at the tools, the
// points, the design strip, the popup and the panel, with stray releases, back keys and
// finished videos. Whenever the player ends up outside the scene it is started again.
#include <cstdio>
#include <random>

#include "engine/system/trace.h"
#include "tests/mehndi/mehndi_fixture.h"
#include "tests/support/scene_monkey.h"

namespace mehndi_test {
namespace {

using engine::director;

template <class View> class Monkey : public ::testing::Test {
protected:
    static constexpr const char* kName = std::is_same_v<View, Hand_Mahendi_View> ? "Hand_Mahendi_View" : "Leg_Mahendi_View";

    engine::Harness h;
    // A third of the back keys fire; short drags, as a held cream or cone stamps the canvas at
    // every point of travel.
    test_support::Scene_Monkey m{h, 0, {.back_roll = 2, .special = 3, .stray = 7, .work = 45, .tap = 70,
                                        .tap_frames = 4, .drag_frames = 20, .settle_min = 0, .settle_max = 4}};
    int restarts = 0, completions = 0, strips = 0;

    float U(float lo, float hi) { return m.U(lo, hi); }
    int I(int lo, int hi) { return m.I(lo, hi); }
    View* view() const { return h.layer<View>(); }

    Vec2 Thumb(View* v, int n) const {
        engine::Button* t = v->Thumb[n];
        const engine::Size s = t->content_size();
        return v->convert_to_node_space(t->convert_to_world_space({s.width / 2, s.height / 2}));
    }
    Vec2 Aim(View* v) {
        switch (I(0, 9)) {
            case 0: case 1: case 2: return v->Tray.Home(I(1, kMehndiTools));
            case 3: case 4: {
                const Vec2 p = v->Config.points[I(0, int(v->Config.points.size()) - 1)];
                return p + Finger_Offset(Mahendi_View::Kind_Of(std::max(1, v->Current_Tool)));
            }
            case 5: return Thumb(v, I(1, kMehndiDesigns));
            case 6: return I(0, 1) ? Vec2{258, 366} : Vec2{512, 370};  // the popup's buttons
            case 7:
                if (I(0, 7) == 0) return {float(I(0, 5) == 0 ? 700 : 60 + 90 * I(0, 2)), 1000};
                [[fallthrough]];
            default: return {U(0, 768), U(0, 1024)};
        }
    }
    void Frame() { m.Frame(); }
    // Picks up whichever tool is white and leads it over a run of points.
    void Work(View* v) {
        int k = 0;
        for (int j = 1; j <= kMehndiTools && !k; ++j)
            if (v->Tray.Is_White(j) && v->Tray.Tool(j)->visible()) k = j;
        if (!k) {
            const Vec2 t = Thumb(v, I(1, kMehndiDesigns));
            h.down(t.x, t.y);
            Frame();
            h.up(t.x, t.y);
            return;
        }
        Vec2 at = v->Tray.Home(k);
        h.down(at.x, at.y);
        Frame();
        // Every point a cream or cone stroke travels is a stamp on the canvas, the dearest thing
        // in the scene: most of their turns only pick the tool up and put it back, and the
        // rest stroke along the tour, which keeps each step short.
        const bool strokes = k == 4 || k == 7;
        if (strokes && I(0, 39) != 0) {
            h.up(at.x, at.y);
            return;
        }
        const Vec2 off = Finger_Offset(Mahendi_View::Kind_Of(k));
        const auto tour = Tour(v);  // the scene may be gone after any frame
        const int n = int(tour.size());
        for (int i = strokes ? 0 : I(0, n - 1), left = strokes ? I(n / 2, n) : I(3, 25); left > 0;
             --left, i = (i + 1) % n) {
            at = tour[i] + off;
            h.move(at.x, at.y);
            Frame();
        }
        h.up(at.x, at.y);
    }
    // The points from the one nearest the tray, each followed by the nearest one not yet taken.
    std::vector<Vec2> Tour(View* v) const {
        std::vector<Vec2> left(v->Config.points.begin(), v->Config.points.end()), tour;
        Vec2 at{384, 0};
        while (!left.empty()) {
            auto next = std::min_element(left.begin(), left.end(),
                                         [&](Vec2 a, Vec2 b) { return a.distance(at) < b.distance(at); });
            at = *next;
            tour.push_back(at);
            left.erase(next);
        }
        return tour;
    }
    void Check_Sane() {
        ASSERT_NO_FATAL_FAILURE(m.Check_Running());
        View* v = view();
        if (!v) return;
        ASSERT_GE(v->Next_Stage, 1);
        ASSERT_LE(v->Next_Stage, 4);
        ASSERT_GE(v->Selected_Design, 1);
        ASSERT_LE(v->Selected_Design, kMehndiDesigns);
        const int n = int(v->Config.points.size());
        for (int k = 1; k <= kMehndiTools; ++k) {
            ASSERT_GE(v->Counter[k], 0) << k;
            ASSERT_LE(v->Counter[k], n) << k;
        }
        int white = 0;
        for (int k = 1; k <= kMehndiTools; ++k) white += v->Tray.Is_White(k);
        ASSERT_LE(white, 1) << "one tool at a time";
        for (std::size_t i = 0; i < v->Points.Size(); ++i) {
            const int tag = v->Points.Marker(i)->tag();
            ASSERT_TRUE(tag >= engine::kDefaultTag && tag <= 2) << "point " << i << " tag " << tag;
        }
        ASSERT_FALSE(v->Holding) << "the finger is up";
    }

    void Run(unsigned seed) {
        m.rng.seed(seed);
        test_support::Scene_Monkey::Quiet_Logs();
        progress::write_unlock_defaults();
        First_Time = 1;
        auto start = [&] {
            Selected_Level = std::is_same_v<View, Hand_Mahendi_View> ? 6 : 7;
            director().replace_scene(View::createScene());
            // The panel lets input in after 1 s.
            for (int f = 0; f < 65; ++f) Frame();
        };
        director().run_with_scene(View::createScene());
        start();
        bool was_complete = false, was_strip = false;
        for (int event = 0; event < 20000; ++event) {
            View* v = view();
            using Drag = test_support::Scene_Monkey::Drag;
            m.Gesture([&] { return v ? Aim(v) : Vec2{U(0, 768), U(0, 1024)}; },
                      [&](int, Vec2 from) { return v ? Drag{{from, from + Vec2{U(-120, 120), U(-120, 120)}}} : Drag{{from, from}}; },
                      [] {
                          // The host reports a video watched to the end of one that was asked for.
                          Show_Reward_Ad = true;
                          Complete_Ad = true;
                      },
                      [&] { return v && (Work(v), true); });
            ASSERT_NO_FATAL_FAILURE(Check_Sane()) << "event " << event;

            if (View* now = view()) {
                const bool complete = now->Is_Level_Completed();
                completions += complete && !was_complete;
                was_complete = complete;
                const bool strip = now->Next_Stage == 3 && now->Strip->is_enabled();
                strips += strip && !was_strip;
                was_strip = strip;
            }
            if (h.scene_name() != kName && !director().transition()) {
                // Left by back, home, level, replay or next: into the scene again.
                start();
                was_complete = was_strip = false;
                ++restarts;
            }
        }
        EXPECT_GT(restarts, 10);
        EXPECT_GT(strips, 0) << "the monkey never reached the design strip";
        std::printf("%s monkey %u: %d restarts, %d strips, %d completions\n", kName, seed, restarts, strips,
                    completions);
        RecordProperty("restarts", restarts);
        RecordProperty("completions", completions);
    }
};

class Hand_Monkey : public Monkey<Hand_Mahendi_View>, public ::testing::WithParamInterface<unsigned> {};
class Leg_Monkey : public Monkey<Leg_Mahendi_View>, public ::testing::WithParamInterface<unsigned> {};

TEST_P(Hand_Monkey, TwentyThousandEventsLeaveTheSceneSane) { Run(GetParam()); }
TEST_P(Leg_Monkey, TwentyThousandEventsLeaveTheSceneSane) { Run(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Level6, Hand_Monkey, ::testing::Values(7u, 2024u, 31337u));
INSTANTIATE_TEST_SUITE_P(Level7, Leg_Monkey, ::testing::Values(7u, 2024u, 31337u));

}  // namespace
}  // namespace mehndi_test
