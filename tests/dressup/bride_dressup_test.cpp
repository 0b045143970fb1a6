// Level 9, the bride dress-up: the small bride with the whole look, the category list, the
// item panel that swaps its items, wear and take off, and the completion check.
#include "tests/dressup/dressup_fixture.h"

namespace dressup_test {
namespace {

using engine::director;
using namespace bride_look;

struct Entry_Case {
    int entry;
    const char* use_prefix;
    Vec2 at;
    float scale;
    int z;
};
// The prefixes keep the image files' spelling, such as NACKLASH and JWELLERY, because the test
// compares names letter for letter. Items on the face share its scale of 0.35, while the dress and
// the necklace are drawn at scale 1.
const Entry_Case kEntryCases[] = {
    {kDress, "DV_BRIDE_DRESS_USE_", {385.02f, 408.37f}, 1, 0},
    {kHair, "MV_HAIR_SIDE_USE_", {390.14f, 818.09f}, 0.35f, 3},
    {kEyelash, "MV_EYELASH_SIDE_USE_", {390.14f, 807.53f}, 0.35f, 2},
    {kEyeball, "MV_EYEBALL_SIDE_USE_", {392.19f, 805.61f}, 0.35f, 0},
    {kEyeshadow, "MV_EYESHADOW_SIDE_USE_", {391.17f, 811.37f}, 0.35f, 1},
    {kEarring, "MV_EARRING_SIDE_USE_", {390.14f, 766.27f}, 0.35f, 3},
    {kBlush, "MV_BLUSH_SIDE_USE_", {388.1f, 764.35f}, 0.35f, 1},
    {kBindi, "MV_BINDI_SIDE_USE_", {390.14f, 829.6f}, 0.35f, 1},
    {kNosering, "MV_NOSERING_SIDE_USE_", {425.98f, 779.71f}, 0.35f, 3},
    {kLipstick, "MV_LIPSTICK_SIDE_USE_", {390.14f, 752.04f}, 0.35f, 1},
    {kNecklace, "DV_NACKLASH_SIDE_USE_", {390.14f, 691.43f}, 1, 0},
    {kJewellery, "MV_JWELLERY_SIDE_USE_", {393.22f, 869.9f}, 0.35f, 3},
};

TEST_F(Bride, FirstStartWearsDressZeroAndTheLookWithoutChoices) {
    for (const Entry_Case& c : kEntryCases) {
        SCOPED_TRACE(c.entry);
        engine::Sprite* s = view->Item_Sprite[c.entry];
        EXPECT_EQ(s->texture_name(), Format("%s0.png", c.use_prefix));
        EXPECT_EQ(s->position(), c.at);
        EXPECT_FLOAT_EQ(s->scale(), c.scale);
        EXPECT_EQ(s->local_z(), c.z);
    }
    EXPECT_FLOAT_EQ(view->Face->scale(), 0.35f);
    EXPECT_EQ(view->Face->position(), Vec2(390.14f, 781.63f - 7));
    EXPECT_EQ(view->White_Part->position(), Vec2(387.07f, 780.67f - 7));
    EXPECT_FALSE(view->Side.Is_Open());
    // Closed means parked 500 to the right; the open panel rests at (0, 0).
    EXPECT_EQ(view->Side.Panel->position(), Vec2(500, 0));
}

TEST_F(Bride, SevenCategoriesChooseTheirEntriesAndTheRestAreOnlyShown) {
    std::vector<int> offered;
    for (int k = 0; k < Bride_Dressup_View::kCategories; ++k) offered.push_back(Bride_Dressup_View::Entry_Of(k));
    // The list runs in button order, so a test gets from a category to its entry through Entry_Of;
    // category 5, for one, chooses the necklace. Eyelash, eyeball, eyeshadow, blush and lipstick
    // have no button.
    EXPECT_EQ(offered, (std::vector<int>{kDress, kHair, kEarring, kBindi, kNosering, kNecklace, kJewellery}));
    // Listed down the left edge, spaced by the first button's height.
    const float h = view->Category_Button[0]->content_size().height;
    // Button 1, not button 0, stands at 770; button 0 is one step above it and button 6 five steps
    // below. The local h is a height and hides the harness of the same name until the test ends.
    for (int k = 0; k < Bride_Dressup_View::kCategories; ++k)
        EXPECT_EQ(view->Category_Button[k]->position(), Vec2(100, 770 - (h + 15) * float(k - 1))) << k;
    // Items spaced upwards by the category button's height too.
    for (int n = 1; n <= Category_Panel::kItems; ++n)
        EXPECT_EQ(view->Side.Items[n]->position(), Vec2(100, 1650 - (h + 50) * float(n - 1))) << n;
}

TEST_F(Bride, TheFirstCategoryTapBringsThePanelInFromTheRight) {
    Tap_Node(view->Category_Button[5]);
    EXPECT_EQ(view->Current_Entry(), kNecklace);
    EXPECT_EQ(Played("Tap_Sound.mp3"), 1);
    for (int n = 1; n <= Category_Panel::kItems; ++n)
        EXPECT_EQ(view->Side.Items[n]->normal_image(), Format("MV_NACKLASH_SIDE_THUMB_%d.png", n));
    // The list starts at its bottom and glides to its top once the panel is in.
    EXPECT_EQ(view->Side.Strip->container()->position().y, 0);
    // The slide sound comes half a second after the tap: the waits put the checks at 0.45 s and
    // 0.55 s. At 1.05 s the panel is in and the glide has begun, so the later checks fall just
    // before and just after its end near 3 s.
    h.advance(0.45);
    EXPECT_EQ(Played("Panel_Entry.mp3"), 0);
    h.advance(0.1);
    EXPECT_EQ(Played("Panel_Entry.mp3"), 1);
    h.advance(0.5);
    EXPECT_EQ(view->Side.Panel->position(), Vec2(0, 0));
    EXPECT_TRUE(view->Side.Strip->is_auto_scrolling());
    h.advance(1.9);
    EXPECT_TRUE(view->Side.Strip->is_auto_scrolling()) << "a 2 s glide";
    h.advance(0.15);
    EXPECT_FALSE(view->Side.Strip->is_auto_scrolling());
    EXPECT_EQ(view->Side.Strip->container()->position().y, view->Side.Strip->min_offset().y);
    // The necklace is worn from its own full-size images.
    Tap_Item(2);
    EXPECT_EQ(view->Item_Sprite[kNecklace]->texture_name(), "DV_NACKLASH_SIDE_USE_2.png");
    // Even_Odd_Maintain holds the number of the item worn for an entry, with 0 for none.
    EXPECT_EQ(Even_Odd_Maintain[kNecklace], 2);
}

TEST_F(Bride, AnotherCategoryTapSlidesThePanelOutAndInWithTheNewItems) {
    Open(0);
    const int slides = Played("Panel_Entry.mp3");
    Tap_Node(view->Category_Button[1]);
    EXPECT_EQ(view->Current_Entry(), kHair);
    // The two extra frames let the outward slide finish and the return begin, hence the tolerance
    // of 0.5 on the position and a panel that already counts as open.
    h.advance(1.0 + 2 * engine::Harness::kFrame);
    EXPECT_TRUE(Near(view->Side.Panel->position(), Vec2(500, 0), 0.5f)) << "out at the right edge";
    EXPECT_EQ(Played("Panel_Entry.mp3"), slides + 1);
    EXPECT_TRUE(view->Side.Is_Open()) << "on its way back in";
    for (int n = 1; n <= Category_Panel::kItems; ++n)
        EXPECT_EQ(view->Side.Items[n]->normal_image(), Format("MV_HAIR_SIDE_THUMB_%d.png", n));
    Settle(view->Side);
    EXPECT_EQ(view->Side.Panel->position(), Vec2(0, 0));
    EXPECT_EQ(Played("Panel_Entry.mp3"), slides + 2);
    // The same category again still swaps.
    Tap_Node(view->Category_Button[1]);
    EXPECT_TRUE(view->Side.Busy());
    Settle(view->Side);
    // Each swap plays the sound twice, once going out and once coming in, so two swaps add four.
    EXPECT_EQ(Played("Panel_Entry.mp3"), slides + 4);
}

TEST_F(Bride, TapsDuringASlideAreIgnored) {
    Open(0);
    Tap_Node(view->Category_Button[2]);
    ASSERT_TRUE(view->Side.Busy());
    const int taps = Played("Tap_Sound.mp3");
    // Another category and an item while the panel swaps.
    Tap_Node(view->Category_Button[3]);
    h.advance(0.2);
    Tap_Node(view->Side.Items[1]);
    EXPECT_EQ(view->Current_Entry(), kEarring);
    EXPECT_EQ(Played("Tap_Sound.mp3"), taps);
    // Checks both the dress, whose items were showing when the swap began, and the earrings, whose
    // items are on their way in, because the tap on item 1 could have been taken for either. It
    // must not start the completion timer either.
    EXPECT_EQ(Even_Odd_Maintain[kDress], 0);
    EXPECT_EQ(Even_Odd_Maintain[kEarring], 0);
    EXPECT_FALSE(view->is_scheduled("View_Done"));
    Settle(view->Side);
    Tap_Item(1);
    EXPECT_EQ(Even_Odd_Maintain[kEarring], 1);
}

TEST_F(Bride, WearingPraisesAtTheRightPlacesAndTakingOffStillCounts) {
    struct Praise_Case {
        int tag;
        std::vector<Vec2> bursts;
    };
    const Praise_Case cases[] = {
        {0, {{382.98f, 387.26f}}},                              // the dress: no offset
        {1, {{378.88f, 926.51f - 7}}},
        {2, {{316.42f, 783.54f - 7}, {463.87f, 782.58f}}},      // the other ear: no offset
        {3, {{391.17f, 832.48f - 7}}},
        {4, {{403.46f, 782.58f - 7}}},
        {5, {{389.12f, 695.27f - 7}}},
        {6, {{386.05f, 862.22f - 7}}},
    };
    for (const Praise_Case& c : cases) {
        SCOPED_TRACE(c.tag);
        Open(c.tag);
        h.advance(1.1);  // earlier bursts are gone
        Tap_Item(3);
        EXPECT_EQ(Bursts(view->Hand), c.bursts);
        EXPECT_EQ(Even_Odd_Maintain[Bride_Dressup_View::Entry_Of(c.tag)], 3);
    }
    // A new start keeps what is worn but forgets which categories were used. Item 3 is therefore
    // still on, so tapping it takes the earrings off, and that tap alone marks the category as
    // used.
    Start();
    EXPECT_FALSE(view->Used(2));
    Choose(2, 3);  // taking the worn earrings off
    EXPECT_EQ(Even_Odd_Maintain[kEarring], 0);
    EXPECT_EQ(view->Item_Sprite[kEarring]->texture_name(), "MV_EARRING_SIDE_USE_0.png");
    EXPECT_TRUE(Bursts(view->Hand).empty());
    EXPECT_TRUE(view->Used(2));
}

TEST_F(Bride, CompletionRunsOneSecondAfterTheLastTapOfABurstAndOnlyOnce) {
    // Six of the seven categories, which is not enough however long the wait.
    for (int k = 0; k < 6; ++k) Choose(k, k + 1);
    h.advance(1.5);
    ASSERT_EQ(Played("View_Complete_Sfx.mp3"), 0);
    Open(6);
    // Each tap restarts the one-second wait; without that the sound would come 1 s after the first
    // tap, within the 2.1 s of this loop.
    for (int n : {1, 2, 1}) {
        Tap_Item(n);
        h.advance(0.7);
        EXPECT_EQ(Played("View_Complete_Sfx.mp3"), 0);
    }
    // With the loop's last 0.7 s this makes 0.95 s since the final tap, and the next 0.1 s crosses
    // the full second.
    h.advance(0.25);
    EXPECT_EQ(Played("View_Complete_Sfx.mp3"), 0);
    h.advance(0.1);
    EXPECT_EQ(Played("View_Complete_Sfx.mp3"), 1);
    EXPECT_TRUE(setting_Dressup->Next_Menu->visible());
    // A change of dress after completion must not bring the sound again; 2 s is twice the delay.
    Choose(0, 9);
    h.advance(2);
    EXPECT_EQ(Played("View_Complete_Sfx.mp3"), 1);
}

TEST_F(Bride, BackKeyFadesToTheLevelSelectionAndTouchEndLogs) {
    h.tap(200, 300);
    bool logged = false;
    for (auto& e : engine::trace().of_type("log"))
        logged |= e.get("text") == "Use_Sprite[1]->setPosition(POSX*200.00,POSY*300.00);";
    EXPECT_TRUE(logged);
    h.back();
    EXPECT_FALSE(director().dispatcher().enabled());
    h.advance(1.1);
    EXPECT_EQ(h.scene_name(), "Level_Screen");
}

}  // namespace
}  // namespace dressup_test
