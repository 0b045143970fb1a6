// Seeded random play inside levels 2 and 12: taps, drags and stray releases aimed at the
// thumbnails, tools, places, offerings and the panel, with back keys. Whenever the player
// ends up outside the level, its scene is started again, so every event lands in it.
#include <cstdio>
#include <random>
#include <tuple>

#include "tests/card/card_fixture.h"

namespace card_test {
namespace {

using engine::director;
using G = Ganpati_Sthapan;

class Card_Monkey : public ::testing::TestWithParam<std::tuple<int, unsigned>> {
protected:
    engine::Harness h;
    int level = std::get<0>(GetParam());
    std::mt19937 rng{std::get<1>(GetParam())};
    double input_off_since = -1, longest_off = 0;
    int completions = 0, furthest_step = 0;

    float U(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }
    int I(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

    const char* Scene_Class() const { return level == 2 ? "Card_Decoration" : "Ganpati_Sthapan"; }
    engine::Scene* Make() const {
        return level == 2 ? Card_Decoration::createScene() : Ganpati_Sthapan::createScene();
    }
    Vec2 Panel_Button() { return {float(I(0, 3) == 0 ? 700 : 60 + 90 * I(0, 2)), 1000}; }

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
        if (!v || I(0, 2) != 0) return false;
        auto tag = [v](int k) { return v->Item(k)->tag(); };
        if (v->Step <= G::kTools) {
            from = kToolSlot, to = kPlaceAt[v->Step - 1];
        } else if (tag(G::kLadduItem) == 1) {
            from = kPlaceAt[G::kLadduItem - 1], to = kLadduAt;
        } else if (tag(G::kLadduItem) == G::kOffered) {
            from = kPlaceAt[G::kBananaItem - 1], to = kBananaAt;
        } else if (tag(G::kBananaItem) == G::kOffered) {
            from = kPlaceAt[G::kKalashItem - 1], to = kKalashAt;
        } else if (tag(G::kKalashItem) == G::kOffered) {
            from = to = kPlaceAt[G::kThaliItem - 1];
        } else {
            return false;
        }
        return true;
    }
    Vec2 Aim() { return level == 2 ? Aim_Card() : Aim_Ganpati(); }

    void Frame() {
        h.tick();
        if (!director().dispatcher().enabled()) {
            if (input_off_since < 0) input_off_since = h.time();
            longest_off = std::max(longest_off, h.time() - input_off_since);
        } else {
            input_off_since = -1;
        }
    }
    void Check_Card(const Card_Decoration* c) {
        for (int k = 0; k < Card_Decoration::kCategories; ++k) {
            ASSERT_GE(c->Counter[k], 1);
            ASSERT_LE(c->Counter[k], Card_Decoration::kSeries);
            ASSERT_GE(c->Thumb[k]->scale(), 0.0f);
            ASSERT_LE(c->Thumb[k]->scale(), 1.0f);
        }
        ASSERT_GE(c->Colour_Wipe->percentage(), 0.0f);
        ASSERT_LE(c->Colour_Wipe->percentage(), 100.0f);
        if (c->Is_Level_Completed()) {
            for (bool d : c->Done) ASSERT_TRUE(d);
        }
    }
    void Check_Ganpati(const Ganpati_Sthapan* v) {
        ASSERT_GE(v->Step, 1);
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
        if (v->Dragging) {
            ASSERT_TRUE(v->Held->visible());
        }
    }
    void Check_Sane() {
        ASSERT_FALSE(director().ended()) << "the game ended itself";
        ASSERT_LE(longest_off, 10.0) << "input stayed off in " << h.scene_name();
        ASSERT_EQ(director().stack_depth(), 0u) << h.scene_name();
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
    // Long runs keep no in-memory logs.
    engine::trace().set_keep_in_memory(false);
    engine::audio().set_keep_log(false);
    progress::write_unlock_defaults();
    Selected_Level = level;
    First_Time = 1;
    director().run_with_scene(Make());
    h.advance(2.1);
    int restarts = 0;
    bool was_complete = false;
    for (int event = 0; event < 20000; ++event) {
        const int kind = I(0, 199);
        if (kind < 1) {
            h.back();
        } else if (kind < 11) {
            const Vec2 p = Aim();
            h.up(p.x, p.y);  // a release with no touch down
        } else {
            const bool tap = kind < 100;
            Vec2 from = Aim();
            Vec2 to = tap ? from : Aim();
            const bool purposeful = !tap && level == 12 && Purposeful(from, to);
            const int frames = tap ? I(1, 6) : I(2, purposeful ? 20 : 40);
            h.down(from.x, from.y);
            for (int f = 1; f <= frames; ++f) {
                Frame();
                const float t = float(f) / float(frames);
                h.move(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t);
            }
            h.up(to.x, to.y);
        }
        // Short pauses: the card's star bursts make each frame dear under the sanitizers.
        for (int f = I(1, 8); f > 0; --f) Frame();
        ASSERT_NO_FATAL_FAILURE(Check_Sane()) << "event " << event;

        auto* scene = h.layer<Activity_Scene>();
        const bool complete = scene && scene->Is_Level_Completed();
        completions += complete && !was_complete;
        was_complete = complete;
        if (h.scene_name() != Scene_Class() && !director().transition()) {
            // Left by back, home, level, replay or next: into the level again.
            Selected_Level = level;
            director().replace_scene(Make());
            for (int f = 0; f < 130; ++f) Frame();
            ++restarts;
            was_complete = false;
        }
    }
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

INSTANTIATE_TEST_SUITE_P(Card, Card_Monkey,
                         ::testing::Combine(::testing::Values(2, 12), ::testing::Values(7u, 2024u, 31337u)),
                         [](const auto& info) {
                             return "Level" + std::to_string(std::get<0>(info.param)) + "_Seed" +
                                    std::to_string(std::get<1>(info.param));
                         });

}  // namespace
}  // namespace card_test
