// Level 11, the gajra: the bride's hair from behind, three thumbnails, the side panel with its
// close button, wear and take off, and the completion a second after the last choice.
#include "tests/groom/groom_fixture.h"

namespace groom_test {
namespace {

using engine::director;

// One expected row per hair category. Gajra_First_Tap reads kHair[category - 1], so the rows must
// stay in the order of the category numbers, which start at 1. A worn image is use_prefix, a
// number and ".png", and number 0 is the picture of nothing worn.
struct Hair_Case {
    int category;
    const char* use_prefix;
    const char* thumb_prefix;
    Vec2 worn_at;
    int z;
    Vec2 thumbnail_at;
};
const Hair_Case kHair[] = {
    {Gajra_View::kBun, "GV_Bun_Use_", "GV_Bun_thumb_", {410.62f, 415.09f}, 2, {180, 140}},
    {Gajra_View::kGajra, "GV_Gajra_Use_", "GV_Gajra_thumb_", {401.41f, 439.08f}, 1, {398, 140}},
    {Gajra_View::kJewellery, "GV_jwellery_Use_", "GV_jwellery_thumb_", {406.53f, 435.24f}, 3, {618, 140}},
};

// Checks the scene as Start leaves it, 1.9 s after it was built and before any touch. Choice 0
// means nothing worn, and it goes together with the "0.png" image and with Done being false.
TEST_F(Gajra, FirstStartShowsTheBareHairAndTheClosedPanel) {
    for (const Hair_Case& c : kHair) {
        SCOPED_TRACE(c.category);
        EXPECT_EQ(view->Worn[c.category]->texture_name(), Format("%s0.png", c.use_prefix));
        EXPECT_EQ(view->Worn[c.category]->position(), c.worn_at);
        EXPECT_EQ(view->Worn[c.category]->local_z(), c.z);
        EXPECT_EQ(view->Thumbnail[c.category]->texture_name(), Format("GV_Thumb_%d.png", c.category));
        EXPECT_EQ(view->Thumbnail[c.category]->position(), c.thumbnail_at);
        EXPECT_EQ(view->Choice(c.category), 0);
        EXPECT_FALSE(view->Done(c.category));
    }
    EXPECT_EQ(view->Bride->position(), Vec2(389.12f, 338.33f));
    EXPECT_FALSE(view->Side.Is_Open());
    // This is the closed place; an open panel stands at (0, 0), so the whole slide is 500 units
    // upwards.
    EXPECT_EQ(view->Side.Panel->position(), Vec2(0, -500));
    EXPECT_EQ(view->Side.Close->tag(), Gajra_View::kCloseTag);
    EXPECT_EQ(view->Side.Close->position(), Vec2(701.44f, 275));
    // While the panel is down its close button has no size and takes no touches. Both change once
    // the panel has risen.
    EXPECT_EQ(view->Side.Close->scale(), 0);
    EXPECT_FALSE(view->Side.Close->is_enabled());
    // The choices are laid out from the first bun image, until the panel shows thumbnails.
    const float w = view->Side.Items[1]->content_size().width;
    // The expected step is 0.38 of the first item's width: if w were 100, items 1, 2 and 3 would
    // stand at x 110, 148 and 186. The width is read from the item because it depends on the
    // loaded picture.
    for (int k = 1; k <= Category_Panel::kItems; ++k) {
        EXPECT_EQ(view->Side.Items[k]->normal_image(), "GV_Bun_Use_1.png") << k;
        EXPECT_EQ(view->Side.Items[k]->position(), Vec2(110 + 0.38f * float(k - 1) * w, 100)) << k;
    }
    EXPECT_EQ(view->Side.Strip->inner_container_size(), engine::Size(4.7f * w, 211));
    EXPECT_EQ(view->Side.Strip->position(), Vec2(0, 50));
    EXPECT_EQ(view->Side.Locks[1], nullptr) << "nothing is locked here";
}

// Runs the scene itself instead of calling Start, which lets 1.9 s pass and would miss the pops.
// The sound log is cleared first because SetUp has already played one full entry, and view is
// fetched again because the new scene has its own layer.
TEST_F(Gajra, ThumbnailsPopInOneAfterAnother) {
    engine::audio().clear_log();
    director().run_with_scene(Gajra_View::createScene());
    h.tick();
    view = h.layer<Gajra_View>();
    for (int c = 1; c <= Gajra_View::kCategories; ++c) EXPECT_EQ(view->Thumbnail[c]->scale(), 0) << c;
    // Each pair is a further wait and the total of sounds by then. The checks fall at 0.95, 1.05,
    // 1.30 and 1.55 s, so each stands 0.05 s to one side of a pop at 1, 1.25 or 1.5 s.
    const std::pair<double, int> steps[] = {{0.95, 0}, {0.1, 1}, {0.25, 2}, {0.25, 3}};
    for (auto [wait, sounds] : steps) {
        h.advance(wait);
        EXPECT_EQ(Played("Button_Scale.mp3"), sounds) << h.time();
    }
    // That makes 1.90 s in all, enough for the last thumbnail, which began at about 1.5 s, to
    // reach full size.
    h.advance(0.35);
    for (int c = 1; c <= Gajra_View::kCategories; ++c) EXPECT_FLOAT_EQ(view->Thumbnail[c]->scale(), 1) << c;
}

TEST_F(Gajra, AThumbnailRaisesThePanelAndTheCloseButtonSendsItBack) {
    Tap_Thumbnail(Gajra_View::kJewellery);
    EXPECT_EQ(view->Current_Category(), Gajra_View::kJewellery);
    EXPECT_EQ(Played("Tap_Sound.mp3"), 1);
    EXPECT_TRUE(view->Side.Is_Open());
    for (int k = 1; k <= Category_Panel::kItems; ++k) {
        EXPECT_EQ(view->Side.Items[k]->normal_image(), Format("GV_jwellery_thumb_%d.png", k));
        EXPECT_EQ(view->Side.Items[k]->pressed_image(), Format("GV_jwellery_thumb_%d.png", k));
    }
    // The list waits at its right end, the panel 0.5 s, then it rises with its sound.
    EXPECT_EQ(view->Side.Strip->container()->position().x, view->Side.Strip->min_offset().x);
    // The waits of 0.45 and then 0.1 s straddle the half second before the panel moves, so an
    // entry sound that is early or late fails one of the two counts.
    h.advance(0.45);
    EXPECT_EQ(Played("Panel_Entry.mp3"), 0);
    // The thumbnails went down out of sight in 0.4 s.
    for (int c = 1; c <= Gajra_View::kCategories; ++c)
        EXPECT_TRUE(Near(view->Thumbnail[c]->position(), view->Thumbnail_Home[c] + Vec2(0, -500))) << c;
    h.advance(0.1);
    EXPECT_EQ(Played("Panel_Entry.mp3"), 1);
    // 1.05 s after the tap the rise is over, and from here the close button answers. The list is
    // still gliding, which is why the test settles before it looks at the resting place.
    h.advance(0.5);
    EXPECT_EQ(view->Side.Panel->position(), Vec2(0, 0));
    EXPECT_TRUE(view->Side.Close->is_enabled());
    EXPECT_TRUE(view->Side.Strip->is_auto_scrolling());
    Settle(view->Side);
    EXPECT_EQ(view->Side.Strip->container()->position().x, 0) << "the list glided to its start";
    EXPECT_FLOAT_EQ(view->Side.Close->scale(), 1);

    // The second tap sound belongs to this button; the first came from the thumbnail. The button
    // is switched off at once, so a second tap cannot start another slide.
    Tap_Node(view->Side.Close);
    EXPECT_EQ(Played("Tap_Sound.mp3"), 2);
    EXPECT_FALSE(view->Side.Close->is_enabled());
    h.advance(1.05);
    EXPECT_EQ(Played("Panel_Entry.mp3"), 2);
    EXPECT_EQ(view->Side.Panel->position(), Vec2(0, -500));
    EXPECT_FALSE(view->Side.Is_Open());
    // The thumbnails are looked at 0.45 s after the panel has gone down. The fixture's Close waits
    // a further 0.5 s for them too, since Open taps them at their home places.
    h.advance(0.45);
    for (int c = 1; c <= Gajra_View::kCategories; ++c)
        EXPECT_TRUE(Near(view->Thumbnail[c]->position(), view->Thumbnail_Home[c])) << c;
    // Reopening starts the list at its start again after the glide.
    Open(Gajra_View::kBun);
    EXPECT_EQ(view->Side.Strip->container()->position().x, 0);
    EXPECT_EQ(view->Side.Items[1]->normal_image(), "GV_Bun_thumb_1.png");
}

// The first tap on any choice of a category, choice 1 included, puts it on.
struct First_Tap_Case {
    int category, choice;
};
class Gajra_First_Tap : public Gajra, public ::testing::WithParamInterface<First_Tap_Case> {};

// A tap on an item that is not worn does everything at once: it sets the choice, changes the worn
// picture, marks the category done, shows one burst, plays one praise and schedules View_Done. The
// tests below rely on this when they use Choose.
TEST_P(Gajra_First_Tap, PutsTheChoiceOnWithTheStarBurstAndThePraise) {
    const auto [category, choice] = GetParam();
    const Hair_Case& c = kHair[category - 1];
    Open(category);
    Tap_Item(choice);
    EXPECT_EQ(view->Choice(category), choice);
    EXPECT_EQ(view->Last_Choice(), choice);
    EXPECT_EQ(view->Worn[category]->texture_name(), Format("%s%d.png", c.use_prefix, choice));
    EXPECT_TRUE(view->Done(category));
    const auto bursts = Bursts(view->Hand);
    ASSERT_EQ(bursts.size(), 1u);
    // The burst has the same place whichever category was dressed, so it is not part of the case
    // table.
    EXPECT_EQ(bursts[0], Vec2(435.2f, 633.86f));
    int praises = 0;
    // The praise may be any file whose name starts with this prefix. rfind with position 0 matches
    // only at the start of the name, and the comparison adds 1 or 0 to the count.
    for (const std::string& f : engine::audio().effects_played()) praises += f.rfind("Appriciation_", 0) == 0;
    EXPECT_EQ(praises, 1);
    EXPECT_TRUE(view->is_scheduled("View_Done"));
}

// Choice 1 is tried in each category, then items 6 and 10, which lie further along the strip;
// Tap_Item brings an item into view before it taps.
INSTANTIATE_TEST_SUITE_P(Choices, Gajra_First_Tap,
                         ::testing::Values(First_Tap_Case{Gajra_View::kBun, 1}, First_Tap_Case{Gajra_View::kGajra, 1},
                                           First_Tap_Case{Gajra_View::kJewellery, 1},
                                           First_Tap_Case{Gajra_View::kGajra, 6},
                                           First_Tap_Case{Gajra_View::kJewellery, 10}));

// Choice and Done are separate: taking an item off resets the choice to 0 but leaves Done set.
// Completion looks at Done, so a level can complete with a category bare.
TEST_F(Gajra, TheWornChoiceTappedAgainComesOffButTheCategoryStaysDone) {
    Open(Gajra_View::kGajra);
    Tap_Item(3);
    h.advance(1.1);  // the burst is gone
    // Counted relative to this number, because opening the panel and putting the item on have
    // already played tap sounds.
    const int taps = Played("Tap_Sound.mp3");
    Tap_Item(3);
    EXPECT_EQ(view->Choice(Gajra_View::kGajra), 0);
    EXPECT_EQ(view->Worn[Gajra_View::kGajra]->texture_name(), "GV_Gajra_Use_0.png");
    EXPECT_EQ(Played("Tap_Sound.mp3"), taps + 1);
    EXPECT_TRUE(Bursts(view->Hand).empty());
    EXPECT_TRUE(view->Done(Gajra_View::kGajra));
    // Another choice replaces the worn one.
    Tap_Item(4);
    // Going from 4 to 5 needs no taking off in between. The next tap on 5 removes it, so the gajra
    // is bare when the other two categories are dressed.
    Tap_Item(5);
    EXPECT_EQ(view->Choice(Gajra_View::kGajra), 5);
    Tap_Item(5);
    Close();
    // All three dressed at some point: the level completes though the gajra is off now.
    Choose(Gajra_View::kBun, 2);
    Choose(Gajra_View::kJewellery, 2);
    h.advance(1.1);
    EXPECT_EQ(view->Choice(Gajra_View::kGajra), 0);
    EXPECT_EQ(Played("View_Complete_Sfx.mp3"), 1);
    EXPECT_TRUE(view->Is_Level_Completed());
}

// Covers both directions of the slide. Items and thumbnails are tapped directly with no settling
// in between, and a tap that is dropped must leave the choice, the category and the View_Done
// timer untouched.
TEST_F(Gajra, TapsWhileThePanelSlidesAreIgnored) {
    Tap_Thumbnail(Gajra_View::kBun);
    ASSERT_TRUE(view->Side.Busy());
    h.advance(0.7);  // rising
    Tap_Node(view->Side.Items[2]);
    EXPECT_EQ(view->Choice(Gajra_View::kBun), 0);
    EXPECT_FALSE(view->is_scheduled("View_Done"));
    Settle(view->Side);
    Tap_Node(view->Side.Close);
    h.advance(0.7);  // going down
    ASSERT_TRUE(view->Side.Busy());
    Tap_Node(view->Side.Items[2]);
    Tap_Thumbnail(Gajra_View::kGajra);
    EXPECT_EQ(view->Choice(Gajra_View::kBun), 0);
    Settle(view->Side);
    EXPECT_FALSE(view->Side.Is_Open()) << "the thumbnail under the falling panel did nothing";
    EXPECT_EQ(view->Current_Category(), Gajra_View::kBun);
}

// Unlike the groom's panel, this one does not swap categories while it is up; the way to another
// category goes through Close and the returned thumbnails.
TEST_F(Gajra, SwitchingCategoryNeedsThePanelClosedFirst) {
    Open(Gajra_View::kBun);
    // Where the thumbnails were, and where they went down to: nothing answers.
    for (int c : {Gajra_View::kGajra, Gajra_View::kJewellery}) {
        const Vec2 at = view->Thumbnail_Home[c];
        h.tap(at.x, at.y);
        h.tap(at.x, -120);
    }
    EXPECT_EQ(view->Current_Category(), Gajra_View::kBun);
    EXPECT_FALSE(view->Side.Busy());
    EXPECT_EQ(view->Side.Items[1]->normal_image(), "GV_Bun_thumb_1.png");
    Close();
    Open(Gajra_View::kGajra);
    EXPECT_EQ(view->Side.Items[1]->normal_image(), "GV_Gajra_thumb_1.png");
}

TEST_F(Gajra, OnlyTheEndOfAButtonTouchCounts) {
    Open(Gajra_View::kBun);
    // The item must be scrolled into view before its centre is measured, since scrolling moves
    // that centre.
    Bring_Into_View(view->Side, 2);
    const Vec2 w = World_Centre(view->Side.Items[2]);
    // View coordinates count y downwards from the top and world coordinates upwards from the
    // bottom, so a world y of 100 becomes 924 in the view.
    const Vec2 on{w.x, 1024 - w.y};
    // Down and held: nothing yet; lifted on the button: worn.
    h.down_view(on);
    h.advance(0.5);
    EXPECT_EQ(view->Choice(Gajra_View::kBun), 0);
    h.up_view(on);
    h.tick();
    EXPECT_EQ(view->Choice(Gajra_View::kBun), 2);
    // Begun on the button, lifted off it above the panel: nothing.
    h.advance(0.3);
    // A smaller view y is higher on the screen. Choice 2 is worn by now, so a touch wrongly
    // counted as a tap would take it off and show up as choice 0.
    const Vec2 off{on.x, on.y - 400};
    h.down_view(on);
    h.tick();
    h.move_view(off);
    h.tick();
    h.up_view(off);
    h.tick();
    EXPECT_EQ(view->Choice(Gajra_View::kBun), 2) << "not taken off";
    // Begun elsewhere, lifted on the button: nothing either.
    h.down_view(off);
    h.tick();
    h.move_view(on);
    h.tick();
    h.up_view(on);
    h.tick();
    EXPECT_EQ(view->Choice(Gajra_View::kBun), 2);
    // Nor on the close button.
    const Vec2 c = World_Centre(view->Side.Close);
    // Pressed on the close button and lifted elsewhere: the panel must stay open and must not
    // begin to slide.
    h.down_view({c.x, 1024 - c.y});
    h.tick();
    h.up_view(off);
    h.tick();
    EXPECT_TRUE(view->Side.Is_Open());
    EXPECT_FALSE(view->Side.Busy());
}

TEST_F(Gajra, CompletionRunsOneSecondAfterTheLastChoiceEvenWithThePanelOpen) {
    Choose(Gajra_View::kBun, 4);
    Choose(Gajra_View::kGajra, 4);
    Open(Gajra_View::kJewellery);
    // Longer than the one second delay, to show that two dressed categories out of three do not
    // complete the level.
    h.advance(1.5);
    ASSERT_EQ(Played("View_Complete_Sfx.mp3"), 0);
    // Three different items, so each tap puts something on. By the second check more than 1 s has
    // passed since the first tap, and the silence shows that every tap starts the second anew.
    for (int k : {1, 2, 3}) {
        Tap_Item(k);
        h.advance(0.6);
        EXPECT_EQ(Played("View_Complete_Sfx.mp3"), 0) << "pushed back by choice " << k;
    }
    // After the last tap 0.6 + 0.35 = 0.95 s have passed, still too early; the next 0.1 s crosses
    // the full second.
    h.advance(0.35);
    EXPECT_EQ(Played("View_Complete_Sfx.mp3"), 0);
    h.advance(0.1);
    EXPECT_EQ(Played("View_Complete_Sfx.mp3"), 1);
    EXPECT_TRUE(view->Side.Is_Open());
    EXPECT_TRUE(setting_GAJRA->Next_Menu->visible());
    ASSERT_NE(view->Hand->Complete_Particle, nullptr);
    EXPECT_EQ(view->Hand->Complete_Particle->position(), Vec2(384, 512));
    Tap_Item(6);
    Close();
    h.advance(2);
    EXPECT_EQ(Played("View_Complete_Sfx.mp3"), 1) << "once per scene";
}

// Start builds a new scene without clearing the sound log, so a count of 0 covers both visits. The
// bun from the first visit must not be added to the two categories dressed in the second.
TEST_F(Gajra, ANewVisitStartsBareAndMustDressAllThreeAgain) {
    Choose(Gajra_View::kBun, 7);
    Start();
    EXPECT_EQ(view->Choice(Gajra_View::kBun), 0);
    EXPECT_EQ(view->Worn[Gajra_View::kBun]->texture_name(), "GV_Bun_Use_0.png");
    Choose(Gajra_View::kGajra, 7);
    Choose(Gajra_View::kJewellery, 7);
    h.advance(1.1);
    EXPECT_EQ(Played("View_Complete_Sfx.mp3"), 0);
}

// The number in brackets counts finished touches from 1, and coordinates are written with two
// decimals, so 310.5 appears as 310.50.
TEST_F(Gajra, TouchEndLogsAUseSpriteLine) {
    h.tap(300, 600);
    h.tap(310.5f, 620.25f);
    EXPECT_EQ(Log_Lines("Use_Sprite["),
              (std::vector<std::string>{"Use_Sprite[1]->setPosition(POSX*300.00,POSY*600.00);",
                                        "Use_Sprite[2]->setPosition(POSX*310.50,POSY*620.25);"}));
}

TEST_F(Gajra, BackKeyFadesToTheLevelSelection) {
    Open(Gajra_View::kBun);
    h.back();
    // Input is shut off at once, before the fade starts to show, so nothing can be tapped while
    // the scene is leaving.
    EXPECT_FALSE(director().dispatcher().enabled());
    h.advance(0.5);
    ASSERT_NE(director().transition(), nullptr);
    EXPECT_EQ(director().transition()->kind, engine::TransitionKind::fade);
    h.advance(0.6);
    EXPECT_EQ(h.scene_name(), "Level_Screen");
}

// Next can be tapped only after completion, so the three categories are dressed first.
// Selected_Level then moves from 11 to 12.
TEST_F(Gajra, NextLeadsToTheLevelSelectionOnTheLockedLevel12WithoutAnAdvertisement) {
    for (int c = 1; c <= Gajra_View::kCategories; ++c) Choose(c, 1);
    h.advance(1.1);
    ASSERT_TRUE(setting_GAJRA->Next_Menu->visible());
    h.tap(700, 1000);
    h.advance(1.5);
    EXPECT_EQ(Selected_Level, 12);
    EXPECT_EQ(h.scene_name(), "Level_Screen");
    // Looks through the recorded host calls for the full-screen one; other calls are allowed.
    for (auto& e : engine::trace().of_type("host_call")) EXPECT_NE(e.get("method"), "ShowFullScreenAd");
}

TEST_F(Gajra, ReplayBuildsTheLevelAgainWithAForwardPageTurn) {
    Choose(Gajra_View::kBun, 4);
    h.tap(240, 1000);
    // Soon enough to catch the page turn still running; the next second lets it finish, so that
    // the layer found afterwards is the new scene's.
    h.advance(0.2);
    ASSERT_NE(director().transition(), nullptr);
    EXPECT_EQ(director().transition()->kind, engine::TransitionKind::page_forward);
    h.advance(1.0);
    auto* again = h.layer<Gajra_View>();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, view);
    EXPECT_EQ(again->Choice(Gajra_View::kBun), 0);
}

}  // namespace
}  // namespace groom_test
