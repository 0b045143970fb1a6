// The tray: sets and arrows, the order within sets 1 to 3, pick-up rules, the back key.
#include "engine/system/trace.h"
#include "engine/backend/headless/session.h"
#include "spa_fixture.h"

namespace spa_test {
namespace {

using Bride = Spa_Test<Bridal_Spa_View>;
using Groom = Spa_Test<Groom_Spa_View>;

// Runs without the fixture, whose SetUp starts the spa directly and waits kSettle, by which time
// the tools are already showing. The blank scene gives the page turn something to leave.
TEST(Spa_Start, TrayIsEmptyForTheFirstSecondAndThereIsNoSetBeforeTheFirst) {
    engine::Harness h;
    engine::director().run_with_scene(engine::Scene::create());
    h.tick();
    // As the router brings it in: the end of the page turn lets input in.
    engine::director().replace_scene(Bridal_Spa_View::createScene(), engine::TransitionKind::page_backward, 0.7f);
    h.tick();
    auto* view = h.layer<Bridal_Spa_View>();
    ASSERT_NE(view, nullptr);
    // 0.8 s outlasts the 0.7 s page turn by a tenth, so the tray is looked at while its tools are
    // still hidden.
    h.advance(0.8);
    for (int k = 1; k <= kSpaTools; ++k) EXPECT_FALSE(view->Tray.Tool(k)->visible());
    h.tap(view->Previous_Arrow->position().x, view->Previous_Arrow->position().y);
    EXPECT_EQ(view->Set_Number, 1);
    // With the 0.8 s before it this makes 1.8 s, the same wait as kSettle; a scale of 1 on the
    // first and last tool then shows that the pop-in has ended.
    h.advance(1.0);
    EXPECT_TRUE(view->Tray.Tool(1)->visible());
    EXPECT_EQ(view->Tray.Tool(1)->scale(), 1);
    EXPECT_EQ(view->Tray.Tool(3)->scale(), 1);
}

// What one set must look like: the tools on show, with every other tool hidden, and the opacity of
// each arrow, 150 where there is no further set that way and 255 elsewhere.
struct Set_Row {
    int set;
    std::vector<int> tools;
    std::uint8_t next, previous;
};

TEST_F(Bride, ArrowsStepThroughSixSetsWithTheirToolsAndOpacities) {
    const std::vector<Set_Row> rows{
        {1, {1, 2, 3}, 255, 150},   {2, {4, 5, 6}, 255, 255}, {3, {7, 8, 9}, 255, 255},
        {4, {10, 11}, 255, 255},    {5, {12, 13, 14}, 255, 255}, {6, {15, 16}, 150, 255},
    };
    auto check = [&](const Set_Row& r) {
        EXPECT_EQ(view->Set_Number, r.set);
        // Goes over all tools, not just the row's own, so one left showing from the set before
        // fails too.
        for (int k = 1; k <= kSpaTools; ++k) {
            const bool on = std::find(r.tools.begin(), r.tools.end(), k) != r.tools.end();
            EXPECT_EQ(view->Tray.Tool(k)->visible(), on) << "set " << r.set << " tool " << k;
        }
        EXPECT_EQ(view->Next_Arrow->opacity(), r.next) << "set " << r.set;
        EXPECT_EQ(view->Previous_Arrow->opacity(), r.previous) << "set " << r.set;
    };
    // Six rows but five steps: the last row is checked without moving on, which leaves the scene
    // at set 6.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        check(rows[i]);
        if (i + 1 < rows.size()) Next_Set();
    }
    Next_Set();  // dimmed at the last set
    check(rows.back());
    // Starts at index 4, set 5, because each step back comes before its check. The index is signed
    // so that going below 0 ends the loop.
    for (int i = int(rows.size()) - 2; i >= 0; --i) {
        Previous_Set();
        check(rows[i]);
    }
    Previous_Set();
    check(rows.front());
    // Set 4 takes the canvas and the treatment out of view.
    for (int i = 0; i < 3; ++i) Next_Set();
    EXPECT_EQ(view->Treatment->opacity(), 0);
    EXPECT_EQ(view->Face.Canvas()->position(), kSpaOffScreen);
    Previous_Set();
    EXPECT_EQ(view->Face.Canvas()->position(), (Vec2{384, 512}));
    EXPECT_EQ(view->Treatment->opacity(), 255);
}

TEST_F(Bride, WashingSetsGoInOrderAndGreyToolsRefusePickUp) {
    // Each washing set is three tools in a row, so for 4 the order is 4, 5, 6.
    for (int first : {1, 4, 7}) {
        SCOPED_TRACE(first);
        for (int k : {first + 1, first + 2}) {
            EXPECT_FALSE(Pick(k)) << "tool " << k << " waits";
            // A refused pick still leaves the finger down, so it has to be lifted before the next
            // try.
            Release();
        }
        Use_Fully(first);
        EXPECT_FALSE(Pick(first)) << "a finished tool stays grey";
        Release();
        // Finishing the first tool opens only the second; the third goes on waiting.
        EXPECT_FALSE(Pick(first + 2));
        Release();
        Use_Fully(first + 1);
        Use_Fully(first + 2);
        // The round is over: the first tool is usable again, the washing tools wait.
        EXPECT_TRUE(view->Tray.Is_White(first));
        EXPECT_FALSE(view->Tray.Is_White(first + 1));
        EXPECT_EQ(view->Background->tag(), engine::kDefaultTag);
        Settle();
        Next_Set();
    }
}

TEST_F(Bride, NoPickUpWhileAnotherIsHeldOrTheHeldSpriteFliesBack) {
    ASSERT_TRUE(Pick(1));
    Move({300, 400});
    // Let go away from the tray, unlike the plain Release(), which lifts at the tool's home; one
    // frame later the sprite still has a way to fly.
    h.up(300, 400);
    h.tick();
    EXPECT_TRUE(view->Held->Busy());
    EXPECT_FALSE(Pick(1)) << "still flying back";
    Release();
    Settle();
    EXPECT_TRUE(Pick(1));
    Release();
}

TEST_F(Bride, ATouchThePlatformCancelsPutsTheToolBack) {
    ASSERT_TRUE(Pick(1));
    Move({300, 400});
    // The window lost focus mid-drag: the platform cancels the touch instead of lifting it.
    engine::director().dispatcher().touch_cancelled(0, engine::design_to_view({300, 400}));
    h.tick();
    EXPECT_FALSE(view->Holding);
    EXPECT_TRUE(view->Held->Busy()) << "flying home";
    Settle();
    EXPECT_TRUE(Pick(1));
    Release();
}

TEST_F(Bride, BackKeyWorksWithAToolInTheHand) {
    // The shower can't be picked up until the soap is done.
    Use_Fully(1);
    ASSERT_TRUE(Pick(2));
    // The id is kept in a local because the view may be gone once the back key has changed the
    // scene.
    const unsigned shower = view->Loop_Sound;
    EXPECT_TRUE(engine::audio().effect_playing(shower));
    h.back();
    EXPECT_FALSE(engine::audio().effect_playing(shower));
    h.advance(1.2);
    EXPECT_NE(h.scene_name().find("Level_Screen"), std::string::npos) << h.scene_name();
}

TEST_F(Groom, SetFiveShowsTheCucumberLeftAndTheSteamerRight) {
    for (int i = 0; i < 4; ++i) Next_Set();
    ASSERT_EQ(view->Set_Number, 5);
    EXPECT_TRUE(view->Tray.Tool(13)->visible());
    EXPECT_TRUE(view->Tray.Tool(14)->visible());
    // The groom has no eye mask, so tool 12 and its plate are parked off screen; the other two are
    // compared with 384, the middle of the 768-point width.
    EXPECT_EQ(view->Tray.Tool(12)->position(), kSpaOffScreen);
    EXPECT_EQ(view->Tray.Plate(12)->position(), kSpaOffScreen);
    EXPECT_LT(view->Tray.Tool(13)->position().x, 384);
    EXPECT_GT(view->Tray.Tool(14)->position().x, 384);
    EXPECT_EQ(view->Eye_Dirt->position(), kSpaOffScreen);
}

TEST_F(Groom, LogsTheEyeMaskLinesFromOne) {
    h.tap(400, 600);
    h.tap(410, 620);
    // The trace may hold other log lines, so only those starting with the eye mask prefix are
    // kept, one for each tap.
    auto logs = engine::trace().of_type("log");
    std::vector<std::string> ours;
    for (auto& e : logs)
        if (e.get("text").rfind("Eye_Mask[", 0) == 0) ours.push_back(e.get("text"));
    ASSERT_EQ(ours.size(), 2u);
    EXPECT_EQ(ours[0], "Eye_Mask[1]->setPosition(Vec2(POSX*400.00,POSY*600.00));");
    // The first 12 characters reach just past the index, which is enough to show that the
    // numbering goes on to 2.
    EXPECT_EQ(ours[1].substr(0, 12), "Eye_Mask[2]-");
}

}  // namespace
}  // namespace spa_test
