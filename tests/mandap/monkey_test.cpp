// Seeded random play inside level 14: taps, drags and strokes aimed at the slot, the current
// step's targets, the close-ups' tools and hand, and the panel, with stray releases and back
// keys. Whenever the player ends up outside the level it starts again, now and then played
// up to a later step first, so that every event lands in one of its three scenes.
#include <cmath>
#include <cstdio>
#include <random>

#include "tests/mandap/mandap_fixture.h"

namespace mandap_test {
namespace {

class Level14Monkey : public Level14, public ::testing::WithParamInterface<unsigned> {
protected:
    std::mt19937 rng{GetParam()};
    double input_off_since = -1, longest_off = 0;

    float U(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }
    int I(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

    Vec2 Panel_Button() { return I(0, 3) == 0 ? kPanelNext : Vec2{60.0f + 90.0f * float(I(0, 2)), 1000.0f}; }

    // A point worth touching in whichever level-14 scene runs.
    Vec2 Aim() {
        if (I(0, 5) == 0) return {U(0, 768), U(-100, 1100)};
        if (I(0, 30) == 0) return Panel_Button();
        if (auto* s = sindoor()) return I(0, 2) == 0 ? kSindoorTool : s->Sindoor_Hand->position();
        if (melap()) return kMelapTool;
        auto* m = mandap();
        if (!m) return kAway;
        switch (I(0, 3)) {
            case 0:
            case 1: return kSlot;
            case 2: return I(0, 1) ? kMalaAt[I(0, 1)] : I(0, 1) ? kBandhanAt : kMangalsutraAt;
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
        if (name == "Hastmelap_View" || name == "Sindhoor_Popup")
            ASSERT_EQ(director().stack_depth(), 1u) << "the mandap lies under " << name;
        else
            ASSERT_EQ(director().stack_depth(), 0u) << name;
        if (auto* m = mandap()) {
            ASSERT_GE(m->Step, 1);
            ASSERT_LE(m->Step, Mandap_Decoration::kFinished);
            for (engine::Node* n : {static_cast<engine::Node*>(m->Mala[0]), static_cast<engine::Node*>(m->Mala[1]),
                                    static_cast<engine::Node*>(m->Bandhan_Knot),
                                    static_cast<engine::Node*>(m->Mangalsutra_Item)})
                ASSERT_TRUE(n->tag() == -1 || n->tag() == 1);
            ASSERT_EQ(m->Step > Mandap_Decoration::Garland, m->Mala[0]->tag() == 1 && m->Mala[1]->tag() == 1);
            ASSERT_EQ(m->Step > Mandap_Decoration::Bandhan, m->Bandhan_Knot->tag() == 1);
            ASSERT_EQ(m->Step > Mandap_Decoration::Mangalsutra, m->Mangalsutra_Item->tag() == 1);
            ASSERT_EQ(m->Step > Mandap_Decoration::Sindoor, m->Sindoor_Mark->visible());
            ASSERT_EQ(m->Is_Level_Completed(), m->Step == Mandap_Decoration::kFinished);
        }
        if (auto* v = melap()) {
            ASSERT_GE(v->Step, 0);
            ASSERT_LE(v->Step, Hastmelap_View::kPictures + 1);
        }
        if (auto* s = sindoor()) {
            const float p = s->Sindoor_Line->percentage();
            ASSERT_TRUE(p >= 0 && p <= 100 && std::fmod(p, 5.0f) == 0) << p;
            ASSERT_TRUE(s->Tool->tag() == Sindhoor_Popup::kUnusedTag || s->Tool->tag() == Sindhoor_Popup::kUsedTag);
            ASSERT_TRUE(p == 0 || s->Tool->tag() == Sindhoor_Popup::kUsedTag);
        }
    }
    bool In_Level() const {
        const std::string n = h.scene_name();
        return n == "Mandap_Decoration" || n == "Hastmelap_View" || n == "Sindhoor_Popup";
    }
};

TEST_P(Level14Monkey, TwentyThousandEventsLeaveTheLevelSane) {
    engine::trace().set_keep_in_memory(false);
    engine::audio().set_keep_log(false);
    int restarts = 0, melaps = 0, sindoors = 0, completions = 0;
    std::string was;
    const Mandap_Decoration* completed = nullptr;
    for (int event = 0; event < 20000; ++event) {
        const int kind = I(0, 99);
        if (kind < 1) {
            h.back();
        } else if (kind < 5) {
            const Vec2 p = Aim();
            h.up(p.x, p.y);  // a release with no touch down
        } else {
            const Vec2 from = Aim();
            // Taps, drags to another aim, and strokes of many small moves (the sindoor).
            const bool stroke = kind >= 85;
            const Vec2 to = kind < 45 ? from : stroke ? from + Vec2(U(-40, 40), U(0, 120)) : Aim();
            const int frames = kind < 45 ? I(1, 6) : I(2, 40);
            h.down(from.x, from.y);
            for (int f = 1; f <= frames; ++f) {
                Frame();
                const float t = float(f) / float(frames);
                h.move(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t);
                if (stroke) h.move(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t + 1);
            }
            h.up(to.x, to.y);
        }
        for (int f = I(1, 12); f > 0; --f) Frame();
        ASSERT_NO_FATAL_FAILURE(Check_Sane()) << "event " << event;

        const std::string now = h.scene_name();
        melaps += now == "Hastmelap_View" && was != now;
        sindoors += now == "Sindhoor_Popup" && was != now;
        was = now;
        if (auto* m = mandap(); m && m->Is_Level_Completed() && m != completed) {
            completed = m;
            ++completions;
        }
        if (!In_Level() && !director().transition()) {
            // Left by back, home, level, replay or next: into the level again, at times further on.
            Selected_Level = 14;
            director().replace_scene(Mandap_Decoration::createScene());
            h.advance(kToolRise);
            const int start = I(0, 2) == 0 ? I(2, 7) : 1;
            ASSERT_NO_FATAL_FAILURE(Reach(start)) << "restart " << restarts;
            input_off_since = -1;
            ++restarts;
        }
    }
    EXPECT_GT(restarts, 10);
    EXPECT_GT(melaps, 0) << "the monkey never reached the hastmelap";
    EXPECT_GT(sindoors, 0) << "the monkey never reached the sindoor";
    EXPECT_GT(completions, 0) << "the monkey never finished the level";
    std::printf("monkey %u: %d restarts, %d hastmelaps, %d sindoors, %d completions\n", GetParam(), restarts, melaps,
                sindoors, completions);
    RecordProperty("restarts", restarts);
}

INSTANTIATE_TEST_SUITE_P(Level14, Level14Monkey, ::testing::Values(7u, 2024u, 31337u));

}  // namespace
}  // namespace mandap_test
