// The mandap with its close-ups pushed over it, the phera's dissolve and the level's end.
#include "engine/render/frame.h"
#include "engine/render/framebuffer.h"
#include "engine/system/store.h"
#include "tests/mandap/mandap_fixture.h"
#include "tests/support/shown.h"

namespace mandap_test {
namespace {

using Pushes = Level14;

struct Push_Case {
    int step;
    const char* scene;
    int praises;  // spoken on the mandap once the close-up has closed
};

// Adds a parameter to the Level14 fixture, so both close-ups go through one test body after the
// same SetUp.
class PushedScene : public Level14, public ::testing::WithParamInterface<Push_Case> {};

TEST_P(PushedScene, ThePushPausesTheMandapAndTheRestOfItsWaitRunsOutAfterThePop) {
    const Push_Case c = GetParam();
    Reach(c.step);
    ASSERT_FALSE(HasFatalFailure());
    auto* m = mandap();
    const int pops = Scene_Changes("pop"), pushes = Scene_Changes("push");
    const double tapped = h.time();
    Tap_Slot();
    EXPECT_FALSE(director().dispatcher().enabled()) << "input off from the tap";
    h.advance(0.25);
    ASSERT_EQ(h.scene_name(), c.scene);
    const auto scenes = engine::trace().of_type("scene");
    EXPECT_EQ(scenes.back().get("how"), "push");
    EXPECT_EQ(scenes.back().get("transition"), "page_forward");
    EXPECT_EQ(scenes.back().get("duration"), "1");
    EXPECT_NEAR(scenes.back().t, tapped + 0.2, 1.5 / 60);
    EXPECT_EQ(director().stack_depth(), 1u);

    // While the close-up runs, nothing of the mandap moves: not even the fire.
    h.advance(1.0);
    const std::string fire = m->Kund[1]->texture_name();
    const int exits = Played("Tool_Exit.mp3");
    if (c.step == Mandap_Decoration::Hastmelap) {
        h.advance(2.05);
        Melap_Taps();
        h.advance(2.4);
    } else {
        h.advance(1.75);
        Sindoor_Strokes(20);
        h.advance(2.6);
    }
    EXPECT_EQ(m->Kund[1]->texture_name(), fire);
    EXPECT_EQ(m->Step, c.step);
    EXPECT_FLOAT_EQ(m->Tool[c.step - 1]->position().y, 120.0f);
    EXPECT_GT(Played("Tool_Exit.mp3"), exits) << "the close-up's own sounds";

    // Popped: a fifth of a second of the mandap's wait is left, then the next tool comes in.
    for (int f = 0; f < 120 && h.scene_name() != "Mandap_Decoration"; ++f) h.tick();
    ASSERT_EQ(h.scene_name(), "Mandap_Decoration");
    EXPECT_EQ(director().stack_depth(), 0u);
    const double popped = engine::trace().of_type("scene").back().t;
    EXPECT_EQ(Scene_Changes("pop"), pops + 1);
    h.advance(0.1);
    EXPECT_EQ(m->Step, c.step) << "the wait is not over yet";
    if (c.step == Mandap_Decoration::Sindoor) {
        EXPECT_FALSE(m->Sindoor_Mark->visible());
    }
    // A tap now must not open the close-up a second time.
    Tap_Slot();
    h.advance(0.15);
    EXPECT_EQ(m->Step, c.step + 1);
    EXPECT_TRUE(director().dispatcher().enabled());
    if (c.step == Mandap_Decoration::Sindoor) {
        EXPECT_TRUE(m->Sindoor_Mark->visible()) << "the mark on the bride";
    }
    // Back on the mandap: the praise and the sparkle, each once, at the step's end.
    int praises = 0, sparkles = 0;
    for (auto& e : engine::trace().of_type("sound")) {
        if (e.t < popped) continue;
        praises += e.get("file").rfind("Appriciation", 0) == 0;
        sparkles += e.get("file") == "Sparkle_SFx.mp3";
    }
    EXPECT_EQ(praises, c.praises);
    EXPECT_EQ(sparkles, c.praises);
    if (c.praises > 0) {
        // The sparkle is seen on the mark (the point of the squashed screen it lies at).
        const test_support::Shown burst = test_support::Shown_By(m->Hand);
        const engine::Vec2 mark = m->Sindoor_Mark->position();
        const float col = mark.x, row = 921.6f - 0.8f * mark.y;
        EXPECT_GT(burst.pixels, 50);
        EXPECT_TRUE(burst.x0 <= col && col <= burst.x1 && burst.y0 <= row && row <= burst.y1)
            << "the sparkle at " << burst.x0 << ".." << burst.x1 << " x " << burst.y0 << ".." << burst.y1;
    }
    h.advance(kToolRise);
    const auto tool_sounds = Times_Of("Tool_Exit.mp3");
    ASSERT_GE(tool_sounds.size(), 2u);
    // Tool out 0.2 s after the step, the next tool in 1 s after it.
    EXPECT_NEAR(tool_sounds[tool_sounds.size() - 2], popped + 0.2 + 0.2, 2.5 / 60);
    EXPECT_NEAR(tool_sounds.back(), popped + 0.2 + 1.0, 2.5 / 60);
    EXPECT_EQ(Scene_Changes("push"), pushes + 1) << "one push for one tap";
    EXPECT_FLOAT_EQ(m->Tool[c.step]->position().y, 120.0f);
}

INSTANTIATE_TEST_SUITE_P(Mandap, PushedScene,
                         ::testing::Values(Push_Case{Mandap_Decoration::Hastmelap, "Hastmelap_View", 0},
                                           Push_Case{Mandap_Decoration::Sindoor, "Sindhoor_Popup", 1}),
                         [](const auto& info) { return std::string(info.param.scene); });

// From the tap: 0.5 s until the picture covers the screen, 2 s of showing it, 1 s of dissolve and
// 1 s of waiting. Each advance below lands just past one of these marks or, for the tiles, in the
// middle of the dissolve.
TEST_F(Pushes, ThePheraCoversTheScreenThenDissolvesFromTheBottomUp) {
    Reach(7);
    ASSERT_FALSE(HasFatalFailure());
    auto* m = mandap();
    auto* grid = m->Phera_Grid;
    Tap_Slot();
    EXPECT_FALSE(director().dispatcher().enabled());
    h.advance(0.55);
    EXPECT_EQ(grid->position(), Vec2(0, 0)) << "placed over the screen after 0.5 s";
    EXPECT_FALSE(grid->has_grid());
    h.advance(2.0);
    ASSERT_TRUE(grid->has_grid()) << "the dissolve starts 2 s later";
    EXPECT_EQ(grid->columns(), 50);
    EXPECT_EQ(grid->rows(), 50);
    h.advance(0.45);
    // Row 0 is the bottom of the grid and row 49 the top. At 3.0 s the dissolve is half done, so
    // the two ends must differ.
    EXPECT_EQ(grid->tile_opacity(25, 0), 0) << "the bottom row is gone half-way";
    EXPECT_EQ(grid->tile_opacity(25, 49), 255) << "the top row still shows";

    // On screen: the picture is gone at the bottom of the squashed band and still there at the top.
    engine::Framebuffer shown;
    // Two renders with no tick between them, one with the grid and one without. A pixel that is
    // equal in both is one the picture no longer covers.
    engine::render_frame(shown);
    grid->set_visible(false);
    engine::Framebuffer under;
    engine::render_frame(under);
    grid->set_visible(true);
    // Scene heights count from the bottom, so 200 becomes row 824 and 850 becomes row 174.
    const int low_row = 1024 - 200, high_row = 1024 - 850;  // rows count from the top
    EXPECT_EQ(shown.at(384, low_row), under.at(384, low_row)) << "the mandap shows through below";
    EXPECT_NE(shown.at(384, high_row), under.at(384, high_row)) << "the picture still covers it above";

    // About 3.6 s after the tap: the dissolve ended at 3.5 s, but the level completes only at 4.5
    // s, so the next button must still be hidden.
    h.advance(0.6);
    EXPECT_GT(grid->position().x, 1e7f) << "back off-screen once dissolved";
    EXPECT_FALSE(m->Is_Level_Completed());
    EXPECT_FALSE(m->Panel->Next_Menu->visible());
    h.advance(1.0);
    EXPECT_EQ(m->Step, Mandap_Decoration::kFinished);
    EXPECT_TRUE(m->Is_Level_Completed());
    EXPECT_TRUE(m->Panel->Next_Menu->visible());
    EXPECT_TRUE(director().dispatcher().enabled());
}

TEST_F(Pushes, TheLevelCompletesExactlyOnceWhenThePheraHasDissolved) {
    Reach(7);
    ASSERT_FALSE(HasFatalFailure());
    auto* m = mandap();
    // The earlier steps have made tap sounds too, so the last check allows exactly one more than
    // this.
    const int taps = Played("Tap_Sound.mp3");
    const double t0 = h.time();
    // Tapping all along the phera and after it changes nothing.
    for (int i = 0; i < 60; ++i) {
        Tap_Slot();
        h.advance(0.1);
    }
    EXPECT_EQ(m->Step, Mandap_Decoration::kFinished);
    // The taps alone last 6 s, short of the fanfare due at 6.5 s, so this wait lets it play.
    h.advance(3);
    EXPECT_EQ(Played("View_Complete_Sfx.mp3"), 1);
    const auto fanfare = Times_Of("View_Complete_Sfx.mp3");
    // The burst comes 2 s after the step that finished the level: 0.5 + 2 + 1 + 1 s after the tap.
    ASSERT_EQ(fanfare.size(), 1u);
    EXPECT_NEAR(fanfare[0] - t0, 4.5 + 2.0, 0.05);
    EXPECT_FLOAT_EQ(m->Tool_Panel->position().y, -500.0f) << "the tool panel slid away";
    EXPECT_FLOAT_EQ(m->Tool[6]->position().y, -380.0f) << "the phera tool went down";
    // Time for a second fanfare to show up if completion had been triggered twice.
    h.advance(5);
    EXPECT_EQ(Played("View_Complete_Sfx.mp3"), 1);
    EXPECT_EQ(Played("Tap_Sound.mp3"), taps + 1) << "only the first tap took";
}

struct Next_Case {
    bool level_15_open;
    const char* lands_on;
    bool loading;
};

class NextFrom14 : public Level14, public ::testing::WithParamInterface<Next_Case> {};

TEST_P(NextFrom14, TheNextButtonLeadsOnWithoutAnAdvertisement) {
    const Next_Case c = GetParam();
    // SetUp has already written the unlock defaults, so this value is set on top of them and
    // before the next button reads it.
    if (c.level_15_open) engine::store().set_bool("Level_Open[15]", true);
    // Step 8 is the finished state, so this plays all seven steps.
    Reach(8);
    ASSERT_FALSE(HasFatalFailure());
    h.advance(2.5);
    h.tap(kPanelNext.x, kPanelNext.y);
    h.advance(0.3);
    // The selection moves on to 15 even when that level is locked; the lock only decides which
    // scene follows.
    EXPECT_EQ(Selected_Level, 15);
    h.advance(3.0);
    EXPECT_TRUE(Ends_With(h.scene_name(), c.lands_on)) << h.scene_name();
    // The loading screen comes in between only when level 15 is open; a locked level leads
    // straight to the level list.
    EXPECT_EQ(Scene_Changes("replace", "Loading_Screen"), c.loading ? 1 : 0);
    int adverts = 0;
    for (auto& e : engine::trace().of_type("host_call")) adverts += e.get("method") == "ShowFullScreenAd";
    EXPECT_EQ(adverts, 0);
}

INSTANTIATE_TEST_SUITE_P(Mandap, NextFrom14,
                         ::testing::Values(Next_Case{false, "Level_Screen", false}, Next_Case{true, "Photoshoot", true}),
                         [](const auto& info) { return std::string(info.param.level_15_open ? "Open15" : "Locked15"); });

}  // namespace
}  // namespace mandap_test
