// Level 10, the groom dress-up: the groom and his three categories, the item panel that opens
// once and then swaps its items out of sight, wear and take off, locked dresses and their
// rewarded unlock, and the completion check.
#include "tests/groom/groom_fixture.h"

namespace groom_test {
namespace {

using engine::director;

// One expected row per category. Groom_Swap reads kCategories[to - 1], so the rows must keep the
// order of the category numbers. The lift is already inside the places: the dress's y of 427 is
// 327 + 100, and the carpet's 100 is 0 + 100.
struct Category_Case {
    int category;
    const char* use_prefix;
    const char* thumb_prefix;
    Vec2 item_at;  // the lift of 100 added
    int z;
    Vec2 praise;   // likewise
    Vec2 button_at;
};
const Category_Case kCategories[] = {
    {Dressup::kDress, "DV_Dress_Use_", "DV_Dress_Thumb_", {374.78f, 427}, 0, {376.83f, 631.19f}, {100, 613.33f}},
    {Dressup::kSafa, "DV_Sofa_Use_", "DV_Sofa_Thumb_", {384, 1064.89f}, 1, {370.69f, 1010.39f}, {100, 462.87f}},
    {Dressup::kCarpet, "DV_Carpet_Use_", "DV_Carpet_Thumb_", {347.14f, 100}, 0, {370, 129.94f}, {100, 311.65f}},
};

// Gives a child's place in the parent's list. A child that is not in the list gets the number of
// children, one past the last real index. The result tells the drawing order only once the
// children have been sorted.
std::size_t Index_Of(const engine::Node* parent, const engine::Node* child) {
    const auto& kids = parent->children();
    return std::size_t(std::find(kids.begin(), kids.end(), child) - kids.begin());
}

// Item 0 is the picture of nothing chosen in each category. This runs on the scene as Start leaves
// it, before any category tap, so it also fixes the state of a panel that has not been loaded.
TEST_F(Groom, FirstStartShowsTheGroomWithItemZeroOfEveryCategory) {
    for (const Category_Case& c : kCategories) {
        SCOPED_TRACE(c.category);
        engine::Sprite* s = view->Item_Sprite[c.category];
        EXPECT_EQ(s->texture_name(), Format("%s0.png", c.use_prefix));
        EXPECT_EQ(s->position(), c.item_at);
        EXPECT_EQ(s->local_z(), c.z);
        EXPECT_EQ(view->Choice(c.category), 0);
        EXPECT_FALSE(view->Used(c.category));
        EXPECT_EQ(view->Praise_At(c.category), c.praise);
        EXPECT_EQ(view->Category_Button[c.category]->position(), c.button_at);
    }
    EXPECT_EQ(view->Groom->position(), Vec2(358.4f, 945.91f));
    // Drawing order: background, carpet, dress under the groom; the safa over him.
    view->sort_children();
    // The carpet and the dress share z 0, so their z values alone cannot tell which one lies
    // below; the places in the sorted list do.
    EXPECT_LT(Index_Of(view, view->Background), Index_Of(view, view->Item_Sprite[Dressup::kCarpet]));
    EXPECT_LT(Index_Of(view, view->Item_Sprite[Dressup::kCarpet]), Index_Of(view, view->Item_Sprite[Dressup::kDress]));
    EXPECT_LT(Index_Of(view, view->Item_Sprite[Dressup::kDress]), Index_Of(view, view->Groom));
    EXPECT_LT(Index_Of(view, view->Groom), Index_Of(view, view->Item_Sprite[Dressup::kSafa]));
    // The panel waits off the right edge, never loaded yet.
    EXPECT_FALSE(view->Side.Is_Open());
    EXPECT_EQ(view->Side.Panel->position(), Vec2(250, 0));
    EXPECT_EQ(view->Side.Panel->local_z(), 3);
    // Both tags are -1 until the first category tap and 1 afterwards. That marks whether the next
    // tap brings the panel in or swaps its items.
    EXPECT_EQ(view->Background->tag(), -1);
    EXPECT_EQ(view->Side.State->tag(), -1);
    // This panel has no close button, unlike the gajra's; once in, it stays and changes its items.
    EXPECT_EQ(view->Side.Close, nullptr);
}

TEST_F(Groom, CategoryButtonsPopInOneAfterAnother) {
    // A fresh build, watched from its first frame.
    engine::audio().clear_log();
    // Built at scale 0; they grow after 1, 1.25 and 1.5 s, each with its sound.
    const std::pair<double, int> steps[] = {{0.95, 0}, {0.1, 1}, {0.25, 2}, {0.25, 3}};
    Selected_Level = 10;
    director().run_with_scene(Dressup::createScene());
    h.tick();
    view = h.layer<Dressup>();
    // Nothing has grown on the first frame. Start could not show this, because it lets 1.9 s pass
    // before it returns.
    for (int c = 1; c <= Dressup::kCategories; ++c) EXPECT_EQ(view->Category_Button[c]->scale(), 0) << c;
    for (auto [wait, sounds] : steps) {
        // The waits add up to 0.95, 1.05, 1.30 and 1.55 s, one check just before the first pop and
        // one just after each of the three.
        h.advance(wait);
        EXPECT_EQ(Played("Button_Scale.mp3"), sounds) << h.time();
    }
    h.advance(0.35);
    for (int c = 1; c <= Dressup::kCategories; ++c) EXPECT_FLOAT_EQ(view->Category_Button[c]->scale(), 1) << c;
}

TEST_F(Groom, ItemButtonsAreSpacedByTheFirstButtonsWidthUpwardsFrom90) {
    const engine::Size first = view->Side.Items[1]->content_size();
    for (int n = 1; n <= Category_Panel::kItems; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(view->Side.Items[n]->normal_image(), Format("DV_Carpet_Thumb_%d.png", n));
        // The buttons run upwards, yet the step uses the first button's width plus 20: were it 100
        // wide, they would stand at y 90, 210 and 330. Every lock shares the place of its button.
        EXPECT_EQ(view->Side.Items[n]->position(), Vec2(100, 90 + (first.width + 20) * float(n - 1)));
        EXPECT_EQ(view->Side.Locks[n]->position(), view->Side.Items[n]->position());
        EXPECT_FLOAT_EQ(view->Side.Items[n]->zoom_scale(), -0.2f);
    }
    // 165 wide as asked, though never narrower than the view.
    EXPECT_EQ(view->Side.Strip->inner_container_size().height, 11.5f * first.height);
    EXPECT_EQ(view->Side.Strip->view_size(), engine::Size(170, 733));
    EXPECT_EQ(view->Side.Strip->position(), Vec2(578.56f, 141.24f));
    // Scrolled to its top at once.
    EXPECT_EQ(view->Side.Strip->container()->position().y, view->Side.Strip->min_offset().y);
}

// On the first tap the panel is still out of sight, so the items can be loaded at once, without
// the slide out that later taps need. The pictures and locks are therefore checked before any time
// passes.
TEST_F(Groom, TheFirstCategoryTapLoadsTheItemsOnceAndBringsThePanelIn) {
    Tap_Category(Dressup::kDress);
    EXPECT_EQ(Played("Tap_Sound.mp3"), 1);
    EXPECT_EQ(view->Background->tag(), 1);
    EXPECT_EQ(view->Side.State->tag(), 1);
    for (int n = 1; n <= Category_Panel::kItems; ++n) {
        SCOPED_TRACE(n);
        // Locks belong to dresses 1, 4 and 7. Tests that want to wear a dress pick other numbers,
        // since those three would not simply be put on.
        const bool locked = n == 1 || n == 4 || n == 7;
        EXPECT_EQ(view->Side.Items[n]->normal_image(), Format("DV_Dress_Thumb_%d.png", n));
        EXPECT_EQ(view->Side.Items[n]->pressed_image(), Format("DV_Dress_Thumb_%d.png", n));
        EXPECT_EQ(view->Side.Is_Locked(n), locked);
        EXPECT_EQ(view->Side.Locks[n]->visible(), locked);
    }
    // The list stays where it was scrolled at creation.
    EXPECT_EQ(view->Side.Strip->container()->position().y, view->Side.Strip->min_offset().y);
    // 0.45 s and then 0.55 s lie on either side of the half second the panel waits; at 1.05 s it
    // is fully in.
    h.advance(0.45);
    EXPECT_EQ(Played("Panel_Entry.mp3"), 0);
    h.advance(0.1);
    EXPECT_EQ(Played("Panel_Entry.mp3"), 1);
    h.advance(0.5);
    EXPECT_EQ(view->Side.Panel->position(), Vec2(0, 0));
    // The list has not moved after settling: the glide belongs to later swaps, not to this first
    // entry.
    Settle(view->Side);
    EXPECT_EQ(view->Side.Strip->container()->position().y, view->Side.Strip->min_offset().y);
    // The category buttons stay where they are.
    EXPECT_EQ(view->Category_Button[Dressup::kDress]->position(), Vec2(100, 613.33f));
}

// Every later tap, on another category or on the one shown, slides the panel out, loads the
// items while it is out of sight, and slides it in with the list gliding up from its foot.
class Groom_Swap : public Groom, public ::testing::WithParamInterface<int> {};

// Follows one swap by the clock. The first entry has already played one panel sound, so the slide
// out brings the count to 2 and the slide in to 3.
TEST_P(Groom_Swap, SlidesOutAndInWithTheItemsOfTheTappedCategory) {
    Open(Dressup::kDress);
    const int to = GetParam();
    const Category_Case& c = kCategories[to - 1];
    Tap_Category(to);
    EXPECT_EQ(view->Current_Category(), to);
    ASSERT_TRUE(view->Side.Busy());
    // While it leaves, it still shows the dresses.
    h.advance(0.7);
    EXPECT_EQ(Played("Panel_Entry.mp3"), 2);
    EXPECT_EQ(view->Side.Items[2]->normal_image(), "DV_Dress_Thumb_2.png");
    // At 1.05 s the panel is out and already holds the new items but is still busy. Loading must
    // wait until now, or the player would see the pictures change.
    h.advance(0.35);
    ASSERT_TRUE(view->Side.Busy());
    for (int n = 1; n <= Category_Panel::kItems; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(view->Side.Items[n]->normal_image(), Format("%s%d.png", c.thumb_prefix, n));
        // A swap must also clear the locks left by the dresses when another category is loaded,
        // and set them again when the dresses are tapped.
        EXPECT_EQ(view->Side.Is_Locked(n), to == Dressup::kDress && (n == 1 || n == 4 || n == 7));
    }
    EXPECT_EQ(view->Side.Strip->container()->position().y, 0) << "at its foot";
    EXPECT_EQ(view->Side.State->tag(), 1);
    // 2.05 s after the tap the panel is in again and the glide has just begun.
    h.advance(1.0);
    EXPECT_EQ(Played("Panel_Entry.mp3"), 3);
    EXPECT_TRUE(Near(view->Side.Panel->position(), Vec2(0, 0)));
    EXPECT_TRUE(view->Side.Strip->is_auto_scrolling());
    // Checks at 1.9 and 2.1 s after the panel came in, on either side of the two seconds the glide
    // takes.
    h.advance(1.9);
    EXPECT_TRUE(view->Side.Strip->is_auto_scrolling()) << "a 2 s glide";
    h.advance(0.2);
    EXPECT_EQ(view->Side.Strip->container()->position().y, view->Side.Strip->min_offset().y);
}

INSTANTIATE_TEST_SUITE_P(ToEachCategory, Groom_Swap,
                         ::testing::Values(Dressup::kDress, Dressup::kSafa, Dressup::kCarpet));

// Tries an item and another category both during the first entry and during a swap. Each pair of
// taps must change neither the choice nor the current category.
TEST_F(Groom, TapsDuringASlideAreIgnored) {
    Tap_Category(Dressup::kSafa);
    ASSERT_TRUE(view->Side.Busy());
    h.advance(0.7);  // the panel is sliding in
    Tap_Node(view->Side.Items[3]);
    Tap_Category(Dressup::kCarpet);
    EXPECT_EQ(view->Choice(Dressup::kSafa), 0);
    EXPECT_EQ(view->Current_Category(), Dressup::kSafa);
    EXPECT_FALSE(view->is_scheduled("View_Done"));
    Settle(view->Side);
    Tap_Category(Dressup::kCarpet);
    // At 1.2 s the new items are already in place and the panel is on its way in, so the pictures
    // look ready although taps are still refused.
    h.advance(1.2);  // out, loaded, coming back in
    Tap_Node(view->Side.Items[3]);
    Tap_Category(Dressup::kDress);
    EXPECT_EQ(view->Choice(Dressup::kCarpet), 0);
    EXPECT_EQ(view->Current_Category(), Dressup::kCarpet);
    Settle(view->Side);
    // One sound for the first entry and two for the swap. A category tap that was wrongly accepted
    // would start another swap and add more.
    EXPECT_EQ(Played("Panel_Entry.mp3"), 3) << "in, out and in, and no more";
    EXPECT_EQ(view->Side.Items[1]->normal_image(), "DV_Carpet_Thumb_1.png");
}

TEST_F(Groom, WearingAnItemPraisesAndTakingItOffDoesNotCount) {
    for (const Category_Case& c : kCategories) {
        SCOPED_TRACE(c.category);
        // Item 5 is not locked in any category, so the same number serves the dress, the safa and
        // the carpet.
        Choose(c.category, 5);
        EXPECT_EQ(view->Choice(c.category), 5);
        EXPECT_EQ(view->Selected_Item(), 5);
        EXPECT_EQ(view->Item_Sprite[c.category]->texture_name(), Format("%s5.png", c.use_prefix));
        EXPECT_TRUE(view->Used(c.category));
        const auto bursts = Bursts(view->Hand);
        // Exactly one is expected because the wait at the end of each round lets the burst before
        // it disappear.
        ASSERT_EQ(bursts.size(), 1u);
        EXPECT_EQ(bursts[0], c.praise);
        h.advance(1.1);  // the burst is gone
    }
    int praises = 0;
    for (const std::string& f : engine::audio().effects_played()) praises += f.rfind("Appriciation_", 0) == 0;
    EXPECT_EQ(praises, 3);

    // A new visit starts with nothing chosen.
    Start();
    for (const Category_Case& c : kCategories) {
        EXPECT_EQ(view->Choice(c.category), 0);
        EXPECT_EQ(view->Item_Sprite[c.category]->texture_name(), Format("%s0.png", c.use_prefix));
    }
    // Taking off what is worn: the tap sound, item 0, no praise, and the category not done.
    Open(Dressup::kCarpet);
    // The choice is written straight into the scene instead of being tapped. A tap would mark the
    // category used, and the test could no longer show that taking an item off does not do so.
    view->Choices[Dressup::kCarpet] = 6;
    view->Side.Show_Choice(Dressup::kCarpet - 1);
    const int taps = Played("Tap_Sound.mp3");
    Tap_Item(6);
    EXPECT_EQ(view->Choice(Dressup::kCarpet), 0);
    EXPECT_EQ(view->Item_Sprite[Dressup::kCarpet]->texture_name(), "DV_Carpet_Use_0.png");
    EXPECT_EQ(Played("Tap_Sound.mp3"), taps + 1);
    EXPECT_TRUE(Bursts(view->Hand).empty());
    EXPECT_FALSE(view->Used(Dressup::kCarpet)) << "taking an item away does not count";
    // Taking an item off still schedules the completion check, although it leaves the category
    // unused.
    EXPECT_TRUE(view->is_scheduled("View_Done"));
}

// The groom's choices are kept in the scene's own Choices, so after two of them every entry of the
// shared Even_Odd_Maintain must still be 0.
TEST_F(Groom, ChoicesAreTheScenesOwnAndLeaveTheBridesLookAlone) {
    Choose(Dressup::kDress, 2);
    Choose(Dressup::kSafa, 3);
    for (int e = 0; e < kEvenOddCategories; ++e) EXPECT_EQ(Even_Odd_Maintain[e], 0) << e;
}

TEST_F(Groom, CompletionRunsOneSecondAfterTheLastTapOfABurstAndOnlyOnce) {
    Choose(Dressup::kDress, 2);
    Choose(Dressup::kSafa, 2);
    h.advance(1.5);
    ASSERT_EQ(Played("View_Complete_Sfx.mp3"), 0) << "two of three are not enough";
    Open(Dressup::kCarpet);
    // The items differ, so every tap wears something. From the second tap on, more than a second
    // has passed since the first, and the silence shows that each tap restarts the delay.
    for (int n : {2, 3, 5}) {
        Tap_Item(n);
        h.advance(0.6);
        EXPECT_EQ(Played("View_Complete_Sfx.mp3"), 0) << "pushed back by item " << n;
    }
    // 0.95 s after the last tap nothing has happened; the next 0.1 s passes the full second.
    h.advance(0.35);
    EXPECT_EQ(Played("View_Complete_Sfx.mp3"), 0);
    h.advance(0.1);
    EXPECT_EQ(Played("View_Complete_Sfx.mp3"), 1);
    EXPECT_TRUE(view->Is_Level_Completed());
    EXPECT_TRUE(setting_DRESS->Next_Menu->visible());
    ASSERT_NE(view->Hand->Complete_Particle, nullptr);
    EXPECT_EQ(view->Hand->Complete_Particle->position(), Vec2(384, 512));
    // More changes afterwards never complete again.
    Tap_Item(5);
    Choose(Dressup::kDress, 3);
    h.advance(2);
    EXPECT_EQ(Played("View_Complete_Sfx.mp3"), 1);
}

// Choice goes back to 0 while Used stays true, and completion asks for Used. The second tap can
// follow at once because Choose leaves the panel open here.
TEST_F(Groom, AWornThenRemovedItemStillCountsOnceItWasPutOn) {
    Choose(Dressup::kDress, 2);
    Tap_Item(2);  // off again
    EXPECT_EQ(view->Choice(Dressup::kDress), 0);
    EXPECT_TRUE(view->Used(Dressup::kDress));
    Choose(Dressup::kSafa, 8);
    Choose(Dressup::kCarpet, 9);
    // The check runs a second after the last choice, so 1.1 s is just enough to see it.
    h.advance(1.1);
    EXPECT_EQ(Played("View_Complete_Sfx.mp3"), 1);
}

TEST_F(Groom, ALiftThatEndsOffTheButtonDoesNothing) {
    Open(Dressup::kSafa);
    // Scrolling moves the button, so its centre is measured after this. The y is then turned over
    // for the view, which counts from the top.
    Bring_Into_View(view->Side, 8);
    const Vec2 w = World_Centre(view->Side.Items[8]);
    h.down_view({w.x, 1024 - w.y});
    h.tick();
    EXPECT_EQ(view->Choice(Dressup::kSafa), 0) << "the touch began only";
    // Moving 300 to the left takes the finger out of the strip, which is 170 wide, so the lift
    // cannot land on another item.
    h.move_view({w.x - 300, 1024 - w.y});
    h.tick();
    h.up_view({w.x - 300, 1024 - w.y});
    h.tick();
    EXPECT_EQ(view->Choice(Dressup::kSafa), 0);
    EXPECT_FALSE(view->is_scheduled("View_Done"));
}

// Each finished touch writes one line. The number in brackets starts at 1 and goes up by one, and
// both coordinates have two decimals.
TEST_F(Groom, TouchEndLogsAToolLine) {
    h.tap(300, 600);
    h.tap(310.5f, 620.25f);
    EXPECT_EQ(Log_Lines("Tool["), (std::vector<std::string>{"Tool[1]->setPosition(POSX*300.00,POSY*600.00);",
                                                            "Tool[2]->setPosition(POSX*310.50,POSY*620.25);"}));
}

TEST_F(Groom, BackKeyFadesToTheLevelSelection) {
    Choose(Dressup::kDress, 3);
    h.back();
    // Input goes off immediately, before the fade is over; 1.1 s later the level selection has
    // replaced the scene.
    EXPECT_FALSE(director().dispatcher().enabled());
    h.advance(1.1);
    EXPECT_EQ(h.scene_name(), "Level_Screen");
}

TEST_F(Groom, ReplayBuildsTheLevelAgainWithAFade) {
    Choose(Dressup::kSafa, 4);
    h.advance(1.0);  // the panel's entry timers are long over
    const Vec2 replay{240, 1000};
    h.tap(replay.x, replay.y);
    // 0.2 s into the change the fade is still the running transition. After another second the new
    // scene has taken over and its layer can be fetched.
    h.advance(0.2);
    ASSERT_NE(director().transition(), nullptr);
    EXPECT_EQ(director().transition()->kind, engine::TransitionKind::fade);
    h.advance(1.0);
    // The pointer in view belongs to the scene that was left, so the new layer is looked up before
    // its choice is read.
    auto* again = h.layer<Dressup>();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->Choice(Dressup::kSafa), 0);
}

}  // namespace
}  // namespace groom_test
