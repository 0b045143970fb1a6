/*
 * Drives the card scene of level 2 with simulated taps and game time, then reads the scene's
 * fields, the trace and the list of sounds to check the outcome. A tap moves that category's
 * Counter on, puts the next image on its layer and marks the category in Done; once all four are
 * marked, completion follows a second later. The Level2 fixture has let 2.1 s pass before a test
 * body runs, so the thumbnails already take taps. Two tests build their own harness instead, to
 * watch the opening and the router.
 */
#include "app/Level_Router.h"
#include "app/Level_Screen.h"
#include "engine/system/store.h"
#include "tests/card/card_fixture.h"

namespace card_test {
namespace {

using engine::director;
using CD = Card_Decoration;

TEST_F(Level2, TheCardIsStackedColourDesignDecorationPatternIcon) {
    auto* c = card();
    const auto& kids = c->children();
    // Gives a node's index among the children. The lambda reads kids by reference, so after
    // sort_children() below the index is the drawing order.
    auto at = [&](engine::Node* n) { return std::find(kids.begin(), kids.end(), n) - kids.begin(); };
    c->sort_children();
    EXPECT_EQ(c->Card_Layer[CD::Colour - 1]->local_z(), 1);
    EXPECT_EQ(c->Card_Layer[CD::Decoration - 1]->local_z(), 3);
    // The icon and the pattern share z 5, so z alone does not order them; the index check further
    // down does.
    EXPECT_EQ(c->Card_Layer[CD::Icon - 1]->local_z(), 5);
    EXPECT_EQ(c->Card_Layer[CD::Pattern - 1]->local_z(), 5);
    // Drawing order: the wipe covers the colour, the overlay the wipe, the icon (moved last) the pattern.
    EXPECT_LT(at(c->Card_Layer[CD::Colour - 1]), at(c->Colour_Wipe));
    EXPECT_LT(at(c->Colour_Wipe), at(c->Design_Overlay));
    EXPECT_LT(at(c->Design_Overlay), at(c->Card_Layer[CD::Decoration - 1]));
    EXPECT_LT(at(c->Card_Layer[CD::Pattern - 1]), at(c->Card_Layer[CD::Icon - 1]));
    EXPECT_EQ(c->Hand->local_z(), 5);
    EXPECT_EQ(c->Panel->local_z(), 10);
    EXPECT_EQ(CD_Hand, c->Hand);
    EXPECT_EQ(setting_CD, c->Panel);

    EXPECT_EQ(c->Colour_Wipe->type(), engine::ProgressType::bar);
    // Midpoint x 0 anchors the bar at the left edge, and the change rate (1, 0) lets only its
    // width grow: together they make a sweep from left to right.
    EXPECT_EQ(c->Colour_Wipe->midpoint(), Vec2(0, 1));
    EXPECT_EQ(c->Colour_Wipe->bar_change_rate(), Vec2(1, 0));
    EXPECT_EQ(c->Colour_Wipe->percentage(), 0.0f);
    EXPECT_EQ(c->Colour_Wipe->position(), c->Card_Layer[CD::Colour - 1]->position());
    for (int k = 1; k <= CD::kCategories; ++k) {
        EXPECT_EQ(Shown(k), c->Prefix[k - 1] + "1.png");
        // The counter starts at 2 although image 1 is shown, so the first tap moves it to 3 and
        // shows image 3.
        EXPECT_EQ(c->Counter[k - 1], 2);
        EXPECT_EQ(c->Thumb[k - 1]->texture_name(), "CD_Thumb_" + std::to_string(k) + ".png");
    }
    EXPECT_EQ(Shown(CD::Colour), "CD_Card_Color_1.png");
    EXPECT_EQ(Shown(CD::Icon), "CD_Card_Icon_1.png");
}

// Runs without the Level2 fixture, whose set-up would already have waited past the pop-in.
TEST(Level2PopIn, ThumbnailsPopInOneAQuarterSecondApartAndIgnoreTapsUntilGrown) {
    engine::Harness h;
    progress::write_unlock_defaults();
    Selected_Level = 2;
    director().run_with_scene(Card_Decoration::createScene());
    const double t0 = h.time();
    h.advance(1.2);  // input on, thumbnail 1 growing
    auto* c = h.layer<Card_Decoration>();
    EXPECT_GT(c->Thumb[0]->scale(), 0.0f);
    EXPECT_LT(c->Thumb[0]->scale(), 1.0f);
    EXPECT_EQ(c->Thumb[3]->scale(), 0.0f);
    // A tap on a thumbnail still growing does nothing.
    h.tap(kThumbAt[0].x, kThumbAt[0].y);
    EXPECT_EQ(Played("Tap_Sound.mp3"), 0);
    EXPECT_EQ(c->Counter[0], 2);
    h.advance(1.0);
    const auto pops = Played_At("Button_Scale.mp3");
    ASSERT_EQ(pops.size(), 4u);
    // The sounds are due 1.0, 1.25, 1.5 and 1.75 s after the start, which is why thumbnail 4 was
    // still at scale 0 at 1.2 s.
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(pops[k] - t0, 1.0 + 0.25 * k, 0.02) << "thumbnail " << k + 1;
    for (auto* t : c->Thumb) EXPECT_FLOAT_EQ(t->scale(), 1.0f);
}

// The series of every category, tap by tap: 3 first, 1 on the ninth tap, back to 3 on the eleventh.
TEST_F(Level2, EachCategoryRunsItsSeriesFromThreeAndWrapsAfterTen) {
    // Starting from 2, tap 8 reaches image 10, tap 9 wraps to 1, and image 2 is first seen on tap
    // 10.
    const int expected[] = {3, 4, 5, 6, 7, 8, 9, 10, 1, 2, 3};
    for (int k = 1; k <= CD::kCategories; ++k) {
        for (int tap = 0; tap < int(std::size(expected)); ++tap) {
            Tap_And_Settle(k);
            EXPECT_EQ(Shown(k), card()->Image(k, expected[tap])) << "category " << k << ", tap " << tap + 1;
            EXPECT_GE(card()->Counter[k - 1], 1);
            EXPECT_LE(card()->Counter[k - 1], CD::kSeries);
        }
    }
    // The number goes into the file name without padding, so the last image of a series has two
    // digits.
    EXPECT_EQ(card()->Image(CD::Pattern, 10), "CD_Card_Pattern_10.png");
}

TEST_F(Level2, TheColourSweepsInFromTheLeftAndThenBecomesTheLayer) {
    auto* c = card();
    Tap(CD::Colour);
    EXPECT_EQ(c->Colour_Wipe->sprite()->texture_name(), "CD_Card_Color_3.png");
    EXPECT_EQ(Shown(CD::Colour), "CD_Card_Color_1.png") << "the old colour stays under the sweep";
    h.advance(0.2);
    // The bounds are wide because only a sweep in progress matters here; the points probed below,
    // at 10% and 90% of the width, lie outside the 30 to 70% range and so give a clear answer.
    EXPECT_GT(c->Colour_Wipe->percentage(), 30.0f);
    EXPECT_LT(c->Colour_Wipe->percentage(), 70.0f);
    // Filling from the left edge: the left of the card is already new, the right not yet.
    const engine::Size s = c->Colour_Wipe->content_size();
    EXPECT_TRUE(c->Colour_Wipe->shows({s.width * 0.1f, s.height * 0.5f}));
    EXPECT_FALSE(c->Colour_Wipe->shows({s.width * 0.9f, s.height * 0.5f}));
    h.advance(0.32);
    EXPECT_EQ(Shown(CD::Colour), "CD_Card_Color_3.png");
    // Once the layer has the new image, the wipe must be empty and idle again, or it would go on
    // covering the layer and the next sweep would not start from nothing.
    EXPECT_EQ(c->Colour_Wipe->percentage(), 0.0f);
    EXPECT_EQ(c->Colour_Wipe->running_action_count(), 0u);
}

TEST_F(Level2, WhileTheColourSweepsNoThumbnailReacts) {
    Tap(CD::Colour);
    // Counted after the accepted tap, so any further tap sound must come from a thumbnail that
    // should have been locked.
    const int taps = Played("Tap_Sound.mp3");
    h.advance(0.1);
    for (int k = 1; k <= CD::kCategories; ++k) {
        Tap(k);
        h.advance(0.05);
    }
    EXPECT_EQ(Played("Tap_Sound.mp3"), taps);
    EXPECT_EQ(card()->Counter, (std::array<int, 4>{3, 2, 2, 2}));
    // The colour counts as done from the tap itself, not from the end of its sweep.
    EXPECT_EQ(card()->Done, (std::array<bool, 4>{true, false, false, false}));
    EXPECT_EQ(Shown(CD::Decoration), "CD_Card_Decoration_1.png");
    h.advance(0.2);  // the sweep is over
    Tap(CD::Decoration);
    EXPECT_EQ(Shown(CD::Decoration), "CD_Card_Decoration_3.png");
}

// Unlike the colour sweep, which locks all four thumbnails, a pulse locks only the thumbnail that
// was tapped.
TEST_F(Level2, ASecondTapWithinThePulseIsIgnoredWhileAnotherThumbnailIsTaken) {
    Tap(CD::Icon);
    h.advance(0.05);
    EXPECT_LT(card()->Thumb[CD::Icon - 1]->scale(), 1.0f) << "pulsing";
    Tap(CD::Icon);
    Tap(CD::Pattern);
    EXPECT_EQ(card()->Counter[CD::Icon - 1], 3);
    EXPECT_EQ(card()->Counter[CD::Pattern - 1], 3);
    // One sound for the first icon tap and one for the pattern; the icon tap made during the pulse
    // is silent.
    EXPECT_EQ(Played("Tap_Sound.mp3"), 2);
    h.advance(0.2);
    Tap(CD::Icon);
    EXPECT_EQ(card()->Counter[CD::Icon - 1], 4);
}

TEST_F(Level2, EveryTapPraisesAndBurstsFiveStarsOverTheCard) {
    Tap(CD::Decoration);
    EXPECT_EQ(Praises(), 1);
    EXPECT_EQ(Bursts(card()->Hand, "Star_Tool_Particle_1.plist"), 5);
    h.advance(0.3);
    Tap(CD::Pattern);
    EXPECT_EQ(Praises(), 2);
    // After 0.3 s the first five stars are still alive, so they add up with the five new ones.
    EXPECT_EQ(Bursts(card()->Hand, "Star_Tool_Particle_1.plist"), 10);
    h.advance(1.2);
    EXPECT_EQ(Bursts(card()->Hand, "Star_Tool_Particle_1.plist"), 0) << "each burst goes after 1 s";
    EXPECT_EQ(Played("Sparkle_SFx.mp3"), 10);
}

TEST_F(Level2, TheLayersPulseAndTheIconJumpsTwiceBackToItsPlace) {
    auto* c = card();
    struct Row {
        int category;
        float mid_scale;
    };
    for (Row r : {Row{CD::Decoration, 0.95f}, Row{CD::Pattern, 1.02f}}) {
        auto* layer = c->Card_Layer[r.category - 1];
        Tap(r.category);
        // The furthest the pulse goes, frame by frame, then back to full size.
        float furthest = 1.0f;
        for (int f = 0; f < 14; ++f) {
            h.tick();
            // Compares distances from full size, so the same loop finds the low point of a
            // shrinking pulse (0.95) and the high point of a growing one (1.02).
            if (std::abs(layer->scale() - 1.0f) > std::abs(furthest - 1.0f)) furthest = layer->scale();
        }
        EXPECT_NEAR(furthest, r.mid_scale, 0.001f) << r.category;
        EXPECT_FLOAT_EQ(layer->scale(), 1.0f);
    }
    auto* icon = c->Card_Layer[CD::Icon - 1];
    const Vec2 home = icon->position();
    Tap(CD::Icon);
    float highest = home.y;
    for (int f = 0; f < 14; ++f) {
        h.tick();
        highest = std::max(highest, icon->position().y);
    }
    EXPECT_GT(highest, home.y + 30);
    // Compared exactly, since any remainder left by a jump would add up over repeated taps and let
    // the icon drift.
    EXPECT_EQ(icon->position(), home);
}

// Four quick taps complete the level 1 s after the fourth tap, and only once.
TEST_F(Level2, FourQuickTapsCompleteOneSecondAfterTheLast) {
    for (int k : {CD::Decoration, CD::Icon, CD::Pattern}) {
        Tap(k);
        h.advance(0.1);
    }
    h.advance(0.5);  // past the first tap's second: not yet complete
    Tap(CD::Colour);
    // The delay is measured from here, right after the fourth tap: nothing at 0.95 s, the fanfare
    // by 1.05 s.
    const double last = h.time();
    h.advance(0.95);
    EXPECT_EQ(Played("View_Complete_Sfx.mp3"), 0);
    EXPECT_FALSE(card()->Panel->Next_Menu->visible());
    h.advance(0.1);
    const auto fanfare = Played_At("View_Complete_Sfx.mp3");
    ASSERT_EQ(fanfare.size(), 1u);
    EXPECT_NEAR(fanfare[0] - last, 1.0, 0.03);
    EXPECT_TRUE(card()->Panel->Next_Menu->visible());
    EXPECT_TRUE(card()->Is_Level_Completed());
    // Taps after completion keep changing the card and never complete it again.
    for (int k = 1; k <= CD::kCategories; ++k) Tap_And_Settle(k);
    h.advance(1.5);
    EXPECT_EQ(Played("View_Complete_Sfx.mp3"), 1);
    // Decoration was tapped once before completion (image 3) and once after it (image 4).
    EXPECT_EQ(Shown(CD::Decoration), "CD_Card_Decoration_4.png");
}

// Nine taps spread over three categories: completion depends on which categories are done, not on
// how many taps were made.
TEST_F(Level2, ThreeCategoriesNeverComplete) {
    for (int round = 0; round < 3; ++round)
        for (int k : {CD::Colour, CD::Decoration, CD::Icon}) Tap_And_Settle(k);
    h.advance(3);
    EXPECT_EQ(Played("View_Complete_Sfx.mp3"), 0);
    EXPECT_FALSE(card()->Panel->Next_Menu->visible());
}

TEST_F(Level2, TouchesOutsideTheThumbnailsOnlyLogOnRelease) {
    const auto counters = card()->Counter;
    h.tap(kEmptySpot.x, kEmptySpot.y);
    h.tap(400, 500);  // on the card itself
    EXPECT_EQ(card()->Counter, counters);
    EXPECT_EQ(Played("Tap_Sound.mp3"), 0);
    Tap(CD::Icon);
    const auto logs = Logs();
    // Guards the indexing from the end below. The number in brackets grows by one with each
    // release, wherever it happens, so the accepted icon tap is logged as the third.
    ASSERT_GE(logs.size(), 3u);
    EXPECT_EQ(logs[logs.size() - 3], "Use_Sprite[1]->setPosition(POSX*600.00,POSY*700.00);");
    EXPECT_EQ(logs[logs.size() - 2], "Use_Sprite[2]->setPosition(POSX*400.00,POSY*500.00);");
    EXPECT_EQ(logs.back(), "Use_Sprite[3]->setPosition(POSX*90.00,POSY*417.58);");
}

TEST_F(Level2, BackKeyFadesToTheLevelSelectionAndWritesNothing) {
    Tap(CD::Colour);
    // Taken after the tap and before the back key, so the comparison below covers the whole way
    // out.
    const std::string store = engine::store().dump();
    h.back();
    // Input is off as soon as the key is pressed and must be on again once the fade is over, or
    // the next screen would take no touches.
    EXPECT_FALSE(director().dispatcher().enabled());
    EXPECT_EQ(engine::audio().calls().back().kind, engine::AudioCall::stop_all);
    h.advance(1.2);
    EXPECT_TRUE(Ends_With(h.scene_name(), "Level_Screen")) << h.scene_name();
    EXPECT_EQ(engine::trace().of_type("scene").back().get("transition"), "fade");
    EXPECT_EQ(engine::store().dump(), store);
    EXPECT_TRUE(director().dispatcher().enabled());
}

TEST_F(Level2, NextLeadsToTheLockedLevelThreeWithoutAnAdvertisement) {
    for (int k = 1; k <= CD::kCategories; ++k) Tap_And_Settle(k);
    h.advance(1.1);
    // The tap on Next below only means something if the button is there, so the test stops here
    // otherwise.
    ASSERT_TRUE(card()->Panel->Next_Menu->visible());
    h.tap(kPanelNext.x, kPanelNext.y);
    h.advance(1.0);
    EXPECT_TRUE(Ends_With(h.scene_name(), "Level_Screen")) << h.scene_name();
    EXPECT_EQ(Selected_Level, 3);
    for (auto& e : engine::trace().of_type("host_call")) EXPECT_NE(e.get("method"), "ShowFullScreenAd");
}

TEST_F(Level2, ReplayBuildsAFreshCard) {
    Tap_And_Settle(CD::Decoration);
    h.tap(kPanelReplay.x, kPanelReplay.y);
    h.advance(1.0);
    // An assertion that stops the test, because the next checks need card() to find the new scene.
    ASSERT_EQ(h.scene_name(), "Card_Decoration");
    EXPECT_EQ(engine::trace().of_type("scene").back().get("transition"), "page_forward");
    EXPECT_EQ(Shown(CD::Decoration), "CD_Card_Decoration_1.png");
    EXPECT_EQ(card()->Done, (std::array<bool, 4>{}));
}

// The scene comes from the route's make() rather than from createScene(), so this covers the
// router's entry for level 2.
TEST(Level2Route, TheRouterOpensTheCardForLevelTwo) {
    engine::Harness h;
    director().run_with_scene(router::level_route(2)->make());
    h.tick();
    EXPECT_EQ(h.scene_name(), "Card_Decoration");
}

}  // namespace
}  // namespace card_test
