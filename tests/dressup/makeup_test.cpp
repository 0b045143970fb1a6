// Level 8, the make-up: pages of categories, the item panel, wear and take off, the
// completion check, the back hair and the rewarded unlock of locked items.
#include "tests/dressup/dressup_fixture.h"

namespace dressup_test {
namespace {

using engine::director;

TEST_F(Makeup, FirstStartShowsItemZeroEverywhereAndNoBackHair) {
    // Item_Sprite and Used count categories from 1, while the panel's Category_Data counts from 0,
    // so category 1 reads entry 0 and category 11 reads entry 10.
    for (int c = 1; c <= Makeup_View::kCategories; ++c) {
        EXPECT_EQ(view->Item_Sprite[c]->texture_name(),
                  Format("%s0.png", view->Side.Category_Data(c - 1).worn_prefix.c_str()))
            << c;
        EXPECT_FALSE(view->Used(c));
    }
    EXPECT_EQ(view->Back_Hair->texture(), nullptr);
    EXPECT_FALSE(view->Side.Is_Open());
    // The parked panel lies 500 points below its open place at (0, 0). Its close button is both
    // shrunk to nothing and disabled, so a tap cannot reach it before the panel is up.
    EXPECT_EQ(view->Side.Panel->position(), Vec2(0, -500));
    EXPECT_EQ(view->Side.Close->scale(), 0);
    EXPECT_FALSE(view->Side.Close->is_enabled());
}

TEST_F(Makeup, PagesBringInTheirButtonsAndArrowsStopAtTheEnds) {
    struct Page_Case {
        int page;
        std::vector<int> shown;
        std::uint8_t next, previous;
    };
    // Each row gives a page, the categories it shows and the opacity of the next and previous
    // arrows. An arrow that leads nowhere is dimmed to 150: previous on page 1, next on page 4.
    const Page_Case pages[] = {
        {1, {1, 2, 3}, 255, 150}, {2, {4, 5, 6}, 255, 255}, {3, {7, 8, 9}, 255, 255}, {4, {10, 11}, 150, 255}};
    auto check = [&](const Page_Case& p) {
        SCOPED_TRACE(p.page);
        EXPECT_EQ(view->Page, p.page);
        for (int c = 1; c <= Makeup_View::kCategories; ++c) {
            // Counting the category in the page's list serves as a membership test: on page 2,
            // category 5 gives 1 and must be visible at full scale, while category 7 gives 0 and
            // must be hidden and shrunk to zero.
            const bool on_page = std::count(p.shown.begin(), p.shown.end(), c) == 1;
            EXPECT_EQ(view->Categories.Tool(c)->visible(), on_page) << c;
            EXPECT_FLOAT_EQ(view->Categories.Tool(c)->scale(), on_page ? 1.0f : 0.0f) << c;
        }
        EXPECT_EQ(view->Next_Arrow->opacity(), p.next);
        EXPECT_EQ(view->Previous_Arrow->opacity(), p.previous);
    };
    check(pages[0]);
    // The previous arrow on page 1 ignores taps: no sound, no page change.
    const int taps = Played("Tap_Sound.mp3");
    Tap_Arrow(view->Previous_Arrow);
    EXPECT_EQ(Played("Tap_Sound.mp3"), taps);
    check(pages[0]);
    // Tap_Arrow waits 0.8 s after its tap. The last button of a page starts to pop in at 0.5 s, so
    // the scales are read only after the whole page has come in. Page p is row p - 1.
    for (int p = 2; p <= 4; ++p) {
        Tap_Arrow(view->Next_Arrow);
        check(pages[p - 1]);
    }
    // The next arrow on page 4 must leave the page as it is, just as the previous arrow did on
    // page 1.
    Tap_Arrow(view->Next_Arrow);
    check(pages[3]);
    for (int p = 3; p >= 1; --p) {
        Tap_Arrow(view->Previous_Arrow);
        check(pages[p - 1]);
    }
}

TEST_F(Makeup, PageButtonsPopInOneAfterAnotherWithTheirSound) {
    Tap_Arrow(view->Next_Arrow);
    // Taken after page 2 has come in, so that its own pop sounds are not counted with those of
    // page 3.
    const int pops = Played("Button_Scale.mp3");
    // A bare tap instead of Tap_Arrow, whose 0.8 s wait would run past all three sounds. The
    // samples fall about 0.1, 0.35 and 0.6 s after it, each shortly after one button has started.
    h.tap(view->Next_Arrow->position().x, view->Next_Arrow->position().y);
    // The buttons of page 3 start after 0, 0.25 and 0.5 s.
    h.advance(0.1);
    EXPECT_EQ(Played("Button_Scale.mp3"), pops + 1);
    h.advance(0.25);
    EXPECT_EQ(Played("Button_Scale.mp3"), pops + 2);
    h.advance(0.25);
    EXPECT_EQ(Played("Button_Scale.mp3"), pops + 3);
}

TEST_F(Makeup, CategoryTapRaisesThePanelWithItsThumbnailsAndCloseSendsItBack) {
    Go_To_Page(2);
    const Vec2 at = view->Categories.Home(5);
    // Open would wait until the panel and its list are at rest, so the tap is made by hand to look
    // at the state before the rise.
    h.tap(at.x, at.y);
    EXPECT_EQ(view->Current_Category(), 5);
    EXPECT_TRUE(view->Side.Is_Open());
    for (int n = 1; n <= Category_Panel::kItems; ++n) {
        EXPECT_EQ(view->Side.Items[n]->normal_image(), Format("MV_EARRING_SIDE_THUMB_%d.png", n));
        EXPECT_EQ(view->Side.Items[n]->pressed_image(), Format("MV_EARRING_SIDE_THUMB_%d.png", n));
    }
    // The panel waits 0.5 s, then rises with its sound; the list starts at its right end.
    EXPECT_EQ(view->Side.Strip->container()->position().x, view->Side.Strip->min_offset().x);
    // 0.45 s is still inside the wait of 0.5 s and 0.55 s is just past it. At about 1.05 s the
    // rise is over and the close button can be used.
    h.advance(0.45);
    EXPECT_EQ(Played("Panel_Entry.mp3"), 0);
    h.advance(0.1);
    EXPECT_EQ(Played("Panel_Entry.mp3"), 1);
    h.advance(0.5);
    EXPECT_EQ(view->Side.Panel->position(), Vec2(0, 0));
    EXPECT_TRUE(view->Side.Close->is_enabled());
    // The panel is up before its list has stopped. Settle waits for the list too, which glides
    // from its right end to offset 0, its left end.
    Settle(view->Side);
    EXPECT_EQ(view->Side.Strip->container()->position().x, 0);
    EXPECT_FLOAT_EQ(view->Side.Close->scale(), 1.0f);
    // The buttons and arrows went off the screen.
    EXPECT_LT(view->Categories.Tool(5)->position().y, -300);
    EXPECT_GT(view->Next_Arrow->position().x, 768);
    EXPECT_LT(view->Previous_Arrow->position().x, 0);

    Close();
    EXPECT_FALSE(view->Side.Is_Open());
    EXPECT_EQ(view->Side.Panel->position(), Vec2(0, -500));
    EXPECT_TRUE(Near(view->Categories.Tool(5)->position(), view->Categories.Home(5)));
    EXPECT_TRUE(Near(view->Next_Arrow->position(), Vec2(700, 194.97f)));
    // The way down plays the same sound as the way up, hence two in all.
    EXPECT_EQ(Played("Panel_Entry.mp3"), 2);
}

TEST_F(Makeup, WearingAnItemPraisesAndTakingItOffStillCounts) {
    Open(9);
    Tap_Item(4);
    EXPECT_EQ(Even_Odd_Maintain[9], 4);
    EXPECT_EQ(view->Item_Sprite[9]->texture_name(), "MV_LIPSTICK_SIDE_USE_4.png");
    EXPECT_EQ(view->Selected_Item(), 4);
    EXPECT_TRUE(view->Used(9));
    const auto bursts = Bursts(view->Hand);
    ASSERT_EQ(bursts.size(), 1u);
    EXPECT_EQ(bursts[0], Vec2(396.29f, 270.2f + 85));
    h.advance(1.1);  // the burst is gone
    Makeup_View* fresh = view;
    // Even_Odd_Maintain is global and is reset only in SetUp and TearDown, so a second Start
    // within one test keeps the choices, as a later visit in the same run does. What the view
    // holds itself, such as the used flags, is new.
    Start();  // a new visit: the used flags start over
    ASSERT_NE(view, fresh);
    EXPECT_FALSE(view->Used(9));
    EXPECT_EQ(view->Item_Sprite[9]->texture_name(), "MV_LIPSTICK_SIDE_USE_4.png");
    Open(9);
    const int taps = Played("Tap_Sound.mp3");
    // Item 4 is still worn from the first visit, so tapping it takes it off: the choice goes back
    // to 0 and the sprite to the image numbered 0. The tap sound still plays, but there is no
    // burst.
    Tap_Item(4);
    EXPECT_EQ(Even_Odd_Maintain[9], 0);
    EXPECT_EQ(view->Item_Sprite[9]->texture_name(), "MV_LIPSTICK_SIDE_USE_0.png");
    EXPECT_EQ(Played("Tap_Sound.mp3"), taps + 1);
    EXPECT_TRUE(Bursts(view->Hand).empty());
    EXPECT_TRUE(view->Used(9)) << "taking the worn item off counts too";
}

TEST_F(Makeup, EyesEarsAndCheeksGetABurstOnEachSide) {
    for (int c = 1; c <= Makeup_View::kCategories; ++c) {
        SCOPED_TRACE(c);
        Open(c);
        Tap_Item(2);
        const auto bursts = Bursts(view->Hand);
        // Categories 2 to 6 have a left and a right side and get a second burst at Praise_At(c,
        // 1). The others get a single one.
        const bool two = c >= 2 && c <= 6;
        ASSERT_EQ(bursts.size(), two ? 2u : 1u);
        EXPECT_EQ(bursts[0], view->Praise_At(c));
        if (two) {
            EXPECT_EQ(bursts[1], view->Praise_At(c, 1));
        }
        Close();
        // The burst must be gone before the next category is tried, or it would be counted with
        // the new ones.
        h.advance(1.0);
    }
    EXPECT_EQ(view->Praise_At(5, 1), Vec2(614.4f, 318 + 85));
}

TEST_F(Makeup, BackHairFollowsTheHairStyle) {
    struct Back_Case {
        int style;
        const char* image;  // nullptr: nothing
        Vec2 at;
    };
    const Back_Case cases[] = {
        {3, "MV_HAIR_SIDE_USE_3_1.png", {430.08f, 701.98f}}, {5, nullptr, {}},
        {8, "MV_HAIR_SIDE_USE_8_1.png", {391.17f, 847.83f}}, {8, nullptr, {}},  // taken off again
        {1, nullptr, {}},
    };
    Open(1);
    // The cases build on each other while the panel stays open. Style 5 must clear what style 3
    // left behind, and the second 8 takes the first one off, so the order of the rows matters.
    for (const Back_Case& c : cases) {
        SCOPED_TRACE(c.style);
        Tap_Item(c.style);
        if (c.image) {
            EXPECT_EQ(view->Back_Hair->texture_name(), c.image);
            EXPECT_EQ(view->Back_Hair->position(), c.at);
        } else {
            EXPECT_EQ(view->Back_Hair->texture(), nullptr);
        }
        h.advance(0.3);
    }
    // Drawn behind the body: after the cloth, before the white part.
    Tap_Item(3);
    const auto& kids = view->children();
    // Gives a node's place among the view's children, which the checks below use as the drawing
    // order.
    auto index = [&](engine::Node* n) { return std::find(kids.begin(), kids.end(), n) - kids.begin(); };
    EXPECT_EQ(view->Back_Hair->local_z(), -1);
    EXPECT_LT(index(view->Cloth), index(view->Back_Hair));
    EXPECT_LT(index(view->Back_Hair), index(view->White_Part));
}

TEST_F(Makeup, ABuildWithHairStyleEightShowsTheBackHairAtOnce) {
    // Set before the build and without a tap, so the back hair can come only from the code that
    // builds the level.
    Even_Odd_Maintain[bride_look::kHair] = 8;
    Start();
    EXPECT_EQ(view->Back_Hair->texture_name(), "MV_HAIR_SIDE_USE_8_1.png");
    EXPECT_EQ(view->Item_Sprite[1]->texture_name(), "MV_HAIR_SIDE_USE_8.png");
}

TEST_F(Makeup, TapsWhileThePanelSlidesAreIgnored) {
    const Vec2 at = view->Categories.Home(2);
    h.tap(at.x, at.y);
    ASSERT_TRUE(view->Side.Busy());
    // An item during the rise; a category and an arrow under the rising panel.
    Tap_Node(view->Side.Items[1]);
    h.tap(view->Categories.Home(3).x, view->Categories.Home(3).y);
    h.tap(view->Next_Arrow->position().x, view->Next_Arrow->position().y);
    EXPECT_EQ(Even_Odd_Maintain[2], 0);
    EXPECT_EQ(view->Current_Category(), 2);
    EXPECT_EQ(view->Page, 1);
    // An ignored tap must not start the completion check either.
    EXPECT_FALSE(view->is_scheduled("View_Done"));
    Settle(view->Side);
    Tap_Node(view->Side.Close);
    ASSERT_TRUE(view->Side.Busy());
    Tap_Node(view->Side.Items[1]);
    Tap_Node(view->Side.Close);
    EXPECT_EQ(Even_Odd_Maintain[2], 0);
    Settle(view->Side);
    EXPECT_FALSE(view->Side.Is_Open()) << "a second close while it slides does not reopen it";
}

TEST_F(Makeup, CompletionRunsOneSecondAfterTheLastTapOfABurstAndOnlyOnce) {
    // Ten of the eleven categories are used here, and the wait after opening the last one shows
    // that opening it does not count as using it.
    for (int c = 1; c <= 10; ++c) Choose(c, 1);
    Open(11);
    h.advance(1.5);
    ASSERT_EQ(Played("View_Complete_Sfx.mp3"), 0);
    // A burst of taps, each within a second of the one before.
    for (int n : {1, 2, 3}) {
        Tap_Item(n);
        h.advance(0.6);
        EXPECT_EQ(Played("View_Complete_Sfx.mp3"), 0) << "pushed back by item " << n;
    }
    // After the last item 0.6 + 0.35 = 0.95 s have passed, just short of the one second. The next
    // 0.1 s takes it to 1.05 s.
    h.advance(0.35);
    EXPECT_EQ(Played("View_Complete_Sfx.mp3"), 0);
    h.advance(0.1);
    EXPECT_EQ(Played("View_Complete_Sfx.mp3"), 1);
    EXPECT_TRUE(view->Is_Level_Completed());
    EXPECT_TRUE(setting_Makeup->Next_Menu->visible());
    // More taps afterwards change the look but never complete again.
    Tap_Item(5);
    Close();
    h.advance(2);
    EXPECT_EQ(Played("View_Complete_Sfx.mp3"), 1);
    EXPECT_EQ(Even_Odd_Maintain[11], 5);
}

TEST_F(Makeup, TheCloseButtonPushesTheCheckBackToo) {
    for (int c = 1; c <= 10; ++c) Choose(c, 2);
    Open(11);
    Tap_Item(2);
    h.advance(0.7);
    // Only the bare tap, because Close would add waits of its own. At the first check 1.4 s have
    // passed since the item but 0.7 s since this tap. The check comes due once this tap is a
    // second old.
    Tap_Node(view->Side.Close);
    h.advance(0.7);
    EXPECT_EQ(Played("View_Complete_Sfx.mp3"), 0);
    h.advance(0.35);
    EXPECT_EQ(Played("View_Complete_Sfx.mp3"), 1);
}

TEST_F(Makeup, ReturningShowsEarlierChoicesButEveryCategoryMustBeTouchedAgain) {
    // The formula gives the categories different items: 1 wears item 2, 9 wears item 10 and 10
    // wears item 1. None of these picks is a locked one: categories 8, 10 and 11 get items 9, 1
    // and 3.
    for (int c = 1; c <= Makeup_View::kCategories; ++c) Choose(c, c == 11 ? 3 : c % 10 + 1);
    h.advance(1.1);
    ASSERT_EQ(Played("View_Complete_Sfx.mp3"), 1);
    Start();
    for (int c = 1; c <= Makeup_View::kCategories; ++c) {
        const int n = c == 11 ? 3 : c % 10 + 1;
        EXPECT_EQ(view->Item_Sprite[c]->texture_name(),
                  Format("%s%d.png", view->Side.Category_Data(c - 1).worn_prefix.c_str(), n));
    }
    // Ten of eleven are not enough.
    for (int c = 1; c <= 10; ++c) Choose(c, 5);
    h.advance(1.1);
    EXPECT_EQ(Played("View_Complete_Sfx.mp3"), 1);
    EXPECT_FALSE(view->Is_Level_Completed());
    Choose(11, 3);  // taking the worn one off
    h.advance(1.1);
    // Played counts over both visits, so 2 means one completion in each.
    EXPECT_EQ(Played("View_Complete_Sfx.mp3"), 2);
    EXPECT_EQ(Even_Odd_Maintain[11], 0);
}

TEST_F(Makeup, AnArrowDuringTheButtonsWayBackLeavesThemAtHome) {
    Open(1);
    Tap_Node(view->Side.Close);
    Settle(view->Side);  // the buttons start their 0.4 s way back, the arrows their 0.2 s
    // At 0.25 s the arrows are home and can be tapped, while the buttons still have some way to
    // go. A page change that cut their movement short would leave them stranded away from where
    // taps look for them.
    h.advance(0.25);
    ASSERT_GT(view->Categories.Tool(1)->running_action_count(), 0u);
    h.tap(view->Next_Arrow->position().x, view->Next_Arrow->position().y);
    ASSERT_EQ(view->Page, 2);
    h.advance(1.0);
    for (int c = 1; c <= Makeup_View::kCategories; ++c)
        EXPECT_TRUE(Near(view->Categories.Tool(c)->position(), view->Categories.Home(c))) << c;
    Tap_Arrow(view->Previous_Arrow);
    Open(1);  // the page still works
}

TEST_F(Makeup, BackKeyFadesToTheLevelSelection) {
    Choose(3, 7);
    h.back();
    // Input is off during the fade, so no further tap can reach the level that is being left.
    EXPECT_FALSE(director().dispatcher().enabled());
    h.advance(1.1);
    EXPECT_EQ(h.scene_name(), "Level_Screen");
    EXPECT_EQ(Even_Odd_Maintain[3], 7) << "the choice stays for the run";
}

// ---- locked items ---------------------------------------------------------------------

class Makeup_Locked : public Makeup, public ::testing::WithParamInterface<int> {};

TEST_P(Makeup_Locked, OpensAfterAWatchedVideoAndMustThenBeTappedAgain) {
    const int c = GetParam();
    Open(c);
    for (int n = 1; n <= Category_Panel::kItems; ++n) {
        const bool locked = n == 4 || n == 7 || n == 10;
        EXPECT_EQ(view->Side.Is_Locked(n), locked) << n;
        EXPECT_EQ(view->Side.Locks[n]->visible(), locked) << n;
    }
    // The tap on a locked item has to clear this flag. Otherwise the old video would count for the
    // new offer and open the item without one.
    Complete_Ad = true;  // left over from an earlier video
    Tap_Item(7);
    EXPECT_FALSE(Complete_Ad);
    EXPECT_EQ(Even_Odd_Maintain[c], 0);
    EXPECT_FALSE(view->Used(c));
    EXPECT_FALSE(view->is_scheduled("View_Done")) << "a locked tap schedules no completion check";
    EXPECT_TRUE(Bursts(view->Hand).empty());
    h.advance(0.45);
    EXPECT_TRUE(Open_Reward);
    EXPECT_EQ(Played("popup_on.mp3"), 1);
    // While an offer stands the view looks at the two video flags in its update. The update stops
    // again once the item has been unlocked.
    EXPECT_TRUE(view->is_update_scheduled());
    // Taps under the open popup do not reach the items.
    Tap_Node(view->Side.Items[2]);
    EXPECT_EQ(Even_Odd_Maintain[c], 0);

    // The video is asked for and watched to the end.
    Show_Reward_Ad = true;
    h.tick(3);
    EXPECT_TRUE(view->Side.Is_Locked(7)) << "a request alone unlocks nothing";
    Complete_Ad = true;
    // One tick after completion everything is done together: the lock goes, the unlock is stored
    // under this category and item, both flags are cleared and the popup starts to close.
    h.tick();
    EXPECT_FALSE(view->Side.Is_Locked(7));
    EXPECT_FALSE(view->Side.Locks[7]->visible());
    EXPECT_TRUE(engine::store().get_bool(progress::makeup_open_key(c, 7)));
    EXPECT_FALSE(view->is_update_scheduled());
    EXPECT_FALSE(Complete_Ad);
    EXPECT_FALSE(Show_Reward_Ad);
    EXPECT_EQ(Played("Popup_close.mp3"), 1);
    EXPECT_EQ(Even_Odd_Maintain[c], 0) << "not put on by the video";
    // The popup needs time to leave before a tap can reach the item beneath it.
    h.advance(0.5);
    Tap_Item(7);
    EXPECT_EQ(Even_Odd_Maintain[c], 7);
    EXPECT_TRUE(view->Used(c));
    // It stays open when the panel shows the category again.
    Close();
    Open(c);
    EXPECT_FALSE(view->Side.Is_Locked(7));
    EXPECT_TRUE(view->Side.Is_Locked(4));
}

TEST_P(Makeup_Locked, StaysLockedAfterAClosedVideoOrNo) {
    const int c = GetParam();
    Open(c);
    Tap_Item(10);
    // Longer than the 0.45 s after which the popup counts as open, so that its dialog has come to
    // rest and the No button is where the tap lands.
    h.advance(0.7);
    ASSERT_TRUE(Open_Reward);
    Show_Reward_Ad = true;  // shown, then closed before the end: no completion
    h.advance(1.0);
    EXPECT_TRUE(view->Side.Is_Locked(10));
    // No closes the popup; the item stays locked and a tap offers it again.
    Tap_Node(Rwd_Popup_MV->No_Button);
    h.advance(1.6);
    EXPECT_FALSE(Open_Reward);
    EXPECT_TRUE(view->Side.Is_Locked(10));
    EXPECT_FALSE(engine::store().get_bool(progress::makeup_open_key(c, 10)));
    Tap_Item(10);
    EXPECT_EQ(Even_Odd_Maintain[c], 0);
    h.advance(0.45);
    EXPECT_TRUE(Open_Reward);
}

// These three categories have locked items, and both tests run once for each of them.
INSTANTIATE_TEST_SUITE_P(Categories, Makeup_Locked, ::testing::Values(8, 10, 11));

TEST_F(Makeup, AnUnlockOfferedForOneCategoryDoesNotWhitenAnother) {
    Open(8);
    // Item 4 is locked in category 8 and in category 10. An offer remembered by item number alone
    // would open the wrong one here.
    Tap_Item(4);
    h.advance(0.7);  // open, and its dialog settled
    Tap_Node(Rwd_Popup_MV->No_Button);
    h.advance(1.6);
    Close();
    Open(10);
    // A video finishing now belongs to no item on show.
    Show_Reward_Ad = true;
    Complete_Ad = true;
    h.tick(2);
    EXPECT_TRUE(view->Side.Is_Locked(4));
    EXPECT_FALSE(engine::store().get_bool(progress::makeup_open_key(10, 4)));
    // The offer ended with No, so the late video does not open the item it was first made for
    // either.
    EXPECT_FALSE(engine::store().get_bool(progress::makeup_open_key(8, 4)));
}

TEST_F(Makeup, ItemsOfTheOpenCategoriesAreNeverLocked) {
    for (int c : {1, 5, 9}) {
        Open(c);
        for (int n = 1; n <= Category_Panel::kItems; ++n) EXPECT_FALSE(view->Side.Is_Locked(n)) << c << "/" << n;
        Close();
    }
}

TEST_F(Makeup, TouchEndLogsAPositionLine) {
    h.tap(300, 600);
    h.tap(310.5f, 620.25f);
    std::vector<std::string> lines;
    // Other log lines are skipped: rfind with start 0 finds the text only at the very beginning of
    // the line.
    for (auto& e : engine::trace().of_type("log"))
        if (e.get("text").rfind("Use_Sprite", 0) == 0) lines.push_back(e.get("text"));
    // The number in brackets goes up by one with each touch that ends, starting at 1 for a new
    // level, and positions are written with two decimals.
    EXPECT_EQ(lines, (std::vector<std::string>{"Use_Sprite[1]->setPosition(POSX*300.00,POSY*600.00);",
                                               "Use_Sprite[2]->setPosition(POSX*310.50,POSY*620.25);"}));
}

}  // namespace
}  // namespace dressup_test
