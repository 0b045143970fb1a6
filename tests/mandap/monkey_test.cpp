// Seeded random play inside level 14: taps, drags and strokes aimed at the slot, the current
// step's targets, the close-ups' tools and hand, and the panel, with stray releases and back
// keys. Whenever the player ends up outside the level it starts again, now and then played
// up to a later step first, so that every event lands in one of its three scenes.
#include <cmath>
#include <cstdio>
#include <random>

#include "tests/mandap/mandap_fixture.h"
#include "tests/support/scene_monkey.h"

namespace mandap_test {
namespace {

class Level14Monkey : public Level14, public ::testing::WithParamInterface<unsigned> {
protected:
    test_support::Scene_Monkey m{h, GetParam()};

    float U(float lo, float hi) { return m.U(lo, hi); }
    int I(int lo, int hi) { return m.I(lo, hi); }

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
    void Check_Sane() {
        // The mandap lies under the hastmelap and the sindoor.
        const std::string name = h.scene_name();
        ASSERT_NO_FATAL_FAILURE(m.Check_Common(name == "Hastmelap_View" || name == "Sindhoor_Popup" ? 1u : 0u));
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
    test_support::Scene_Monkey::Quiet_Logs();
    int restarts = 0, melaps = 0, sindoors = 0, completions = 0;
    std::string was;
    const Mandap_Decoration* completed = nullptr;
    for (int event = 0; event < 20000; ++event) {
        // Taps, drags to another aim, and strokes of many small moves (the sindoor).
        m.Gesture([this] { return Aim(); }, [this](int kind, Vec2 from) {
            using Drag = test_support::Scene_Monkey::Drag;
            if (kind >= 85) return Drag{{from, from + Vec2(U(-40, 40), U(0, 120))}, 0, true};
            return Drag{{from, Aim()}};
        });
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
            m.Reset_Input_Watch();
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
