// Seeded random play inside levels 2 and 12: taps, drags and stray releases aimed at the
// thumbnails, tools, places, offerings and the panel, with back keys. Whenever the player
// ends up outside the level, its scene is started again, so every event lands in it.
#include <cstdio>
#include <random>
#include <tuple>

#include "tests/card/card_fixture.h"
#include "tests/support/scene_monkey.h"

namespace card_test {
namespace {

using engine::director;
using G = Ganpati_Sthapan;

// Each instance is a pair of level and seed. The aiming helpers choose where to touch, the Check_
// methods state what must hold after an event, and the test body joins them and restarts the level
// when play has left it.
class Card_Monkey : public ::testing::TestWithParam<std::tuple<int, unsigned>> {
protected:
    // Must stay declared before m, since members are initialised in declaration order and m is
    // built from h.
    engine::Harness h;
    int level = std::get<0>(GetParam());
    // Short pauses: the card's star bursts make each frame dear under the sanitizers.
    test_support::Scene_Monkey m{h, std::get<1>(GetParam()), {.kinds = 200, .stray = 11, .tap = 100, .settle_max = 8}};
    // Both are gathered over the whole run, across restarts, and judged at the end.
    int completions = 0, furthest_step = 0;

    // Random choices go through m, so a seed repeats its run. I() includes both ends: I(0, 3)
    // picks one of four.
    float U(float lo, float hi) { return m.U(lo, hi); }
    int I(int lo, int hi) { return m.I(lo, hi); }

    const char* Scene_Class() const { return level == 2 ? "Card_Decoration" : "Ganpati_Sthapan"; }
    engine::Scene* Make() const {
        return level == 2 ? Card_Decoration::createScene() : Ganpati_Sthapan::createScene();
    }
    // One time in four the Next button at x 700, otherwise 60, 150 or 240: home, level or replay.
    Vec2 Panel_Button() { return {float(I(0, 3) == 0 ? 700 : 60 + 90 * I(0, 2)), 1000}; }

    // Out of ten draws on average, one lands anywhere, one on the panel, three on the card and
    // five around a thumbnail. The thumbnails stand about 172 or more apart, so a vertical offset
    // of up to 60 never reaches the next one.
    Vec2 Aim_Card() {
        switch (I(0, 9)) {
            case 0: return {U(0, 768), U(0, 1024)};
            case 1: return Panel_Button();
            case 2: case 3: case 4: return {U(250, 690), U(170, 840)};  // the card
            default: {
                const Vec2 t = kThumbAt[I(0, 3)];
                return {t.x + U(-50, 50), t.y + U(-60, 60)};
            }
        }
    }
    // The panel gets only one draw in twenty, half its share on the card, because leaving or
    // replaying throws away the long chain of steps.
    Vec2 Aim_Ganpati() {
        switch (I(0, 9)) {
            case 0: return I(0, 1) ? Vec2{U(0, 768), U(0, 1024)} : Panel_Button();
            case 1: return {U(0, 768), U(0, 1024)};
            case 2: case 3: return kToolSlot;
            case 4: case 5: return kPlaceAt[I(0, G::kTools - 1)];
            case 6: {
                const Vec2 targets[] = {kLadduAt, kBananaAt, kKalashAt};
                return targets[I(0, 2)];
            }
            default: {
                const int sources[] = {G::kLadduItem, G::kBananaItem, G::kKalashItem, G::kThaliItem};
                return kPlaceAt[sources[I(0, 3)] - 1];
            }
        }
    }
    // Often a drag that does what the level asks next, so random play reaches every step.
    bool Purposeful(Vec2& from, Vec2& to) {
        auto* v = h.layer<Ganpati_Sthapan>();
        // Without the layer, or two times in three, the random drag is kept and from and to stay
        // untouched.
        if (!v || I(0, 2) != 0) return false;
        auto tag = [v](int k) { return v->Item(k)->tag(); };
        // Step is the number of the tool due next. Once the tools are placed, the tags tell whose
        // turn it is: a source at kOffered opens the next offering and becomes kDone when that one
        // is dropped.
        if (v->Step <= G::kTools) {
            from = kToolSlot, to = kPlaceAt[v->Step - 1];
        } else if (tag(G::kLadduItem) == 1) {
            from = kPlaceAt[G::kLadduItem - 1], to = kLadduAt;
        } else if (tag(G::kLadduItem) == G::kOffered) {
            from = kPlaceAt[G::kBananaItem - 1], to = kBananaAt;
        } else if (tag(G::kBananaItem) == G::kOffered) {
            from = kPlaceAt[G::kKalashItem - 1], to = kKalashAt;
        } else if (tag(G::kKalashItem) == G::kOffered) {
            // Equal ends make the drag a tap, which is what the thali needs.
            from = to = kPlaceAt[G::kThaliItem - 1];
        } else {
            return false;
        }
        return true;
    }
    Vec2 Aim() { return level == 2 ? Aim_Card() : Aim_Ganpati(); }

    void Check_Card(const Card_Decoration* c) {
        for (int k = 0; k < Card_Decoration::kCategories; ++k) {
            ASSERT_GE(c->Counter[k], 1);
            ASSERT_LE(c->Counter[k], Card_Decoration::kSeries);
            ASSERT_GE(c->Thumb[k]->scale(), 0.0f);
            ASSERT_LE(c->Thumb[k]->scale(), 1.0f);
        }
        ASSERT_GE(c->Colour_Wipe->percentage(), 0.0f);
        ASSERT_LE(c->Colour_Wipe->percentage(), 100.0f);
        // Holds in this direction only: for a second after the last category is tapped, all four
        // are done and the level is not yet complete.
        if (c->Is_Level_Completed()) {
            for (bool d : c->Done) ASSERT_TRUE(d);
        }
    }
    void Check_Ganpati(const Ganpati_Sthapan* v) {
        ASSERT_GE(v->Step, 1);
        // Placing the last tool moves Step one past kTools, to kAllPlaced.
        ASSERT_LE(v->Step, G::kAllPlaced);
        ASSERT_GE(v->Aarti_Index, 1);
        ASSERT_LE(v->Aarti_Index, G::kAartiPoints);
        ASSERT_GE(v->Selected_Tool, 0);
        ASSERT_LE(v->Selected_Tool, G::kTools);
        for (int k = 1; k <= G::kTools; ++k) {
            const int tag = v->Item(k)->tag();
            // Only the offering chain's items go past 1.
            const bool chain = k == G::kLadduItem || k == G::kBananaItem || k == G::kKalashItem;
            ASSERT_TRUE(tag == engine::kDefaultTag || tag == 1 || (chain && (tag == G::kOffered || tag == G::kDone)))
                << "item " << k << " tag " << tag;
            // Placed items are exactly those of the steps done.
            ASSERT_EQ(tag != engine::kDefaultTag, k < v->Step) << "item " << k << " at step " << v->Step;
        }
        for (auto* t : v->Offering) ASSERT_TRUE(t->tag() == engine::kDefaultTag || t->tag() == 1);
        // The reverse need not hold: after a release the held sprite stays visible while it flies
        // back.
        if (v->Dragging) {
            ASSERT_TRUE(v->Held->visible());
        }
    }
    // When the player is on another screen, both lookups give null and only the common checks run.
    // The wrappers are needed because a failed ASSERT leaves just the function it is in.
    void Check_Sane() {
        ASSERT_NO_FATAL_FAILURE(m.Check_Common(0));
        if (auto* c = h.layer<Card_Decoration>()) {
            ASSERT_NO_FATAL_FAILURE(Check_Card(c));
        }
        if (auto* v = h.layer<Ganpati_Sthapan>()) {
            ASSERT_NO_FATAL_FAILURE(Check_Ganpati(v));
            furthest_step = std::max(furthest_step, v->Step);
        }
    }
};

TEST_P(Card_Monkey, TwentyThousandEventsLeaveTheLevelSane) {
    test_support::Scene_Monkey::Quiet_Logs();
    progress::write_unlock_defaults();
    Selected_Level = level;
    First_Time = 1;
    director().run_with_scene(Make());
    h.advance(2.1);
    int restarts = 0;
    bool was_complete = false;
    for (int event = 0; event < 20000; ++event) {
        // The second callable gets its own copy of the start point, which Purposeful may replace
        // along with the end.
        m.Gesture([this] { return Aim(); }, [this](int, Vec2 from) {
            Vec2 to = Aim();
            const bool purposeful = level == 12 && Purposeful(from, to);
            return test_support::Scene_Monkey::Drag{{from, to}, purposeful ? 20 : 40};
        });
        ASSERT_NO_FATAL_FAILURE(Check_Sane()) << "event " << event;

        auto* scene = h.layer<Activity_Scene>();
        const bool complete = scene && scene->Is_Level_Completed();
        // Adds one only when complete turns from false to true, so a level that stays complete
        // over many events counts once.
        completions += complete && !was_complete;
        was_complete = complete;
        if (h.scene_name() != Scene_Class() && !director().transition()) {
            // Left by back, home, level, replay or next: into the level again.
            Selected_Level = level;
            // Waits for a running transition to end first. Selected_Level is set again because the
            // Next button changes it.
            director().replace_scene(Make());
            m.Frames(130);
            ++restarts;
            was_complete = false;
        }
    }
    // These totals show that the run was worth something: play left the level, finished it and, on
    // level 12, placed all the tools.
    EXPECT_GT(restarts, 10);
    EXPECT_GT(completions, 0) << "random play never completed level " << level;
    if (level == 12) {
        EXPECT_EQ(furthest_step, G::kAllPlaced);
    }
    std::printf("monkey level %d seed %u: %d restarts, %d completions\n", level, std::get<1>(GetParam()), restarts,
                completions);
    RecordProperty("restarts", restarts);
    RecordProperty("completions", completions);
}

// Two levels times three seeds give six tests.
INSTANTIATE_TEST_SUITE_P(Card, Card_Monkey,
                         ::testing::Combine(::testing::Values(2, 12), ::testing::Values(7u, 2024u, 31337u)),
                         [](const auto& info) {
                             // Gives names such as Level2_Seed7; the framework accepts only
                             // letters, digits and underscores here.
                             return "Level" + std::to_string(std::get<0>(info.param)) + "_Seed" +
                                    std::to_string(std::get<1>(info.param));
                         });

}  // namespace
}  // namespace card_test
