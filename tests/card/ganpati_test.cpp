/*
 * Plays level 12 from the first tool to the finale and checks positions, tags, sounds and timing
 * against game time. Ten tools are dragged from a slot onto their places one after another; a hand
 * sequence then blocks input, three offerings follow in a fixed order, and a tap on the thali
 * starts the closing circuit. Step tells which tool is due, and the items' tags carry the order of
 * the offerings. The Level12 fixture waits until the first tool is in its slot, and its Reach_
 * helpers play the earlier stages, so later tests rest on those.
 */
#include <cmath>

#include "app/Level_Router.h"
#include "engine/system/store.h"
#include "tests/card/card_fixture.h"

namespace card_test {
namespace {

using engine::director;
using G = Ganpati_Sthapan;

// Far enough from every place that even the idol carried there touches no drop square.
constexpr Vec2 kFar{650, 850};

// Compares each axis on its own. The default half unit suits nodes at rest; calls that look at
// moving nodes pass a wider margin.
bool Near(Vec2 a, Vec2 b, float eps = 0.5f) { return std::abs(a.x - b.x) <= eps && std::abs(a.y - b.y) <= eps; }

TEST_F(Level12, SetUpWaitsEveryToolOffScreenAndBringsTheFirstIn) {
    auto* v = view();
    EXPECT_EQ(v->Hand->local_z(), 6);
    EXPECT_EQ(v->Panel->local_z(), 10);
    EXPECT_EQ(v->Held->local_z(), 3);
    EXPECT_EQ(Ganpati_HAND, v->Hand);
    EXPECT_EQ(setting_Ganpati, v->Panel);
    EXPECT_TRUE(Near(v->Tool_Sprite(1)->position(), kToolSlot));
    // The waiting tools stand off the left edge at the slot's height, so coming in is a purely
    // horizontal slide.
    for (int k = 2; k <= G::kTools; ++k) EXPECT_TRUE(Near(v->Tool_Sprite(k)->position(), {-400, 80})) << k;
    for (int k = 1; k <= G::kTools; ++k) {
        EXPECT_FALSE(item(k)->visible()) << k;
        // The default tag means not placed yet; placing an item sets its tag to 1.
        EXPECT_EQ(item(k)->tag(), engine::kDefaultTag);
        EXPECT_TRUE(Near(item(k)->position(), kPlaceAt[k - 1])) << k;
    }
    for (auto* t : v->Offering) EXPECT_FALSE(t->visible());
    EXPECT_FALSE(v->Tilak->visible());
    EXPECT_EQ(v->Step, 1);
    EXPECT_EQ(v->Aarti_Index, 1);
    // Tool 1's slide sound after 1 s; the tap hint at (118, 50) from 1.9 s.
    const auto slides = Played_At("Tool_Exit.mp3");
    ASSERT_EQ(slides.size(), 1u);
    EXPECT_NEAR(slides[0] - start_time, 1.0, 0.02);
    // The set-up stopped at 1.8 s, just before the hint is due; 0.2 s later it must be there.
    EXPECT_EQ(v->Hand->Hand->opacity(), 0);
    h.advance(0.2);
    EXPECT_EQ(v->Hand->Hand->opacity(), 255);
    EXPECT_TRUE(Near(v->Hand->Hand->position(), {118, 50}));
}

TEST_F(Level12, CarryingAToolShowsTheEmptySlotAndBlinksItsPlace) {
    // The carry ends at a point where nothing can be dropped, so the drag stays open for the
    // checks.
    Carry_Tool(kFar);
    auto* v = view();
    EXPECT_TRUE(v->Dragging);
    EXPECT_EQ(v->Selected_Tool, 1);
    EXPECT_EQ(Played("Tap_Sound.mp3"), 1);
    EXPECT_EQ(v->Hand->Hand->opacity(), 0) << "the tap sound hides the hint";
    EXPECT_EQ(v->Held->texture_name(), "GS_Tool_Use_1.png");
    EXPECT_TRUE(Near(v->Held->position(), kFar));
    // The slot shows its empty image while the held sprite shows the tool, so the tool is not seen
    // twice.
    EXPECT_EQ(v->Tool_Sprite(1)->texture_name(), "GS_Tool_0.png");
    // Dimmed to 50 and back up to 150, over and over (once down from white).
    h.advance(0.2);
    // Started the wrong way round on purpose, so that the first frame replaces both values.
    int darkest = 255, brightest = 0;
    for (int f = 0; f < 48; ++f) {
        h.tick();
        darkest = std::min<int>(darkest, item(1)->color().r);
        brightest = std::max<int>(brightest, item(1)->color().r);
    }
    EXPECT_TRUE(item(1)->visible());
    // The limits leave 5 units of room because a frame need not fall exactly on the turning point.
    EXPECT_LE(darkest, 55);
    EXPECT_GE(brightest, 145);
    // After the first dimming the place must not return to white, so no sample may exceed 150.
    EXPECT_LE(brightest, 150);
}

// The carried item must touch the 30 x 30 square at the centre of its place; overlapping
// the place's box elsewhere is not enough.
TEST_F(Level12, OnlyTheSmallSquareAtThePlacesCentreTakesATool) {
    const engine::Size s = item(1)->content_size();
    struct Row {
        float dx, dy;
        bool placed;
    };
    // The square reaches 15 from the centre of the place. With a carried box as wide as the item,
    // an offset of half the width plus 20 leaves a gap of 5, while plus 12 overlaps the square by
    // 3.
    const Row rows[] = {
        {s.width / 2 + 20, 0, false},  // the boxes overlap by half the width, the square missed
        {0, s.height / 2 + 20, false},
        {s.width / 2 + 20, s.height / 2 + 20, false},
        {s.width / 2 + 12, 0, true},  // just onto the square
        {0, -(s.height / 2 + 12), true},
    };
    for (const Row& r : rows) {
        // Each row gets its own harness and scene, since a placed tool would move Step on and
        // change the start of the next row.
        engine::Harness fresh;
        progress::write_unlock_defaults();
        director().run_with_scene(Ganpati_Sthapan::createScene());
        fresh.advance(1.8);
        auto* v = fresh.layer<Ganpati_Sthapan>();
        const Vec2 to{kPlaceAt[0].x + r.dx, kPlaceAt[0].y + r.dy};
        fresh.down(kToolSlot.x, kToolSlot.y);
        fresh.tick();
        fresh.move(to.x, to.y);
        fresh.tick();
        // For a miss the two full boxes must still overlap; otherwise the row would only show that
        // a distant tool is refused.
        if (!r.placed) {
            EXPECT_TRUE(v->Held->bounding_box().intersects(v->Item(1)->bounding_box())) << r.dx << "," << r.dy;
        }
        EXPECT_EQ(v->Item(1)->tag() == 1, r.placed) << "offset " << r.dx << "," << r.dy;
        EXPECT_EQ(v->Step, r.placed ? 2 : 1);
        // The finger is still down here: a tool is taken during the move, and that ends the drag
        // without a release.
        EXPECT_EQ(v->Dragging, !r.placed);
    }
}

TEST_F(Level12, APlacedToolStaysSlidesOutAndTheNextComesIn) {
    // The carry alone places the tool, so the checks down to Lift() see the state with the finger
    // still on the screen.
    Carry_Tool(kPlaceAt[0]);
    auto* v = view();
    EXPECT_EQ(item(1)->tag(), 1);
    EXPECT_TRUE(item(1)->visible());
    EXPECT_EQ(item(1)->color(), engine::Color3B(255, 255, 255));
    EXPECT_FALSE(v->Dragging);
    EXPECT_EQ(v->Step, 2);
    // Once placed, the held sprite goes at once to its parking position instead of flying back to
    // the slot.
    EXPECT_GE(v->Held->position().x, Held_Item::kParkedXY);
    EXPECT_EQ(Praises(), 1);
    EXPECT_EQ(Played("Tool_Exit.mp3"), 2) << "the slide-in and the drop";
    h.advance(0.08);
    EXPECT_GT(item(1)->scale(), 1.02f) << "the placed item pulses";
    Lift(kPlaceAt[0]);
    h.advance(1.0);
    EXPECT_FLOAT_EQ(item(1)->scale(), 1.0f);
    EXPECT_EQ(Played("Sparkle_SFx.mp3"), 1);
    EXPECT_LT(v->Tool_Sprite(1)->position().x, 0) << "tool 1 slides out to the left";
    h.advance(0.75);
    EXPECT_TRUE(Near(v->Tool_Sprite(1)->position(), {-400, 80}));
    EXPECT_TRUE(Near(v->Tool_Sprite(2)->position(), kToolSlot));
    // The change of tools adds two more slide sounds to the two counted above.
    EXPECT_EQ(Played("Tool_Exit.mp3"), 4);
}

TEST_F(Level12, AReleasedToolFliesBackItsHintReturnsAndItsPlaceStaysShown) {
    Carry_Tool(kFar);
    Lift(kFar);
    auto* v = view();
    EXPECT_FALSE(v->Dragging);
    EXPECT_TRUE(item(1)->visible()) << "the place stays shown";
    EXPECT_EQ(item(1)->color(), engine::Color3B(255, 255, 255));
    EXPECT_EQ(item(1)->tag(), engine::kDefaultTag);
    // The blink has to be stopped and the colour put back to white; an action left running would
    // go on dimming the place.
    EXPECT_EQ(item(1)->running_action_count(), 0u);
    // The flight back takes about 0.2 s. Only when it ends does the held sprite vanish and the
    // slot get its tool picture back.
    h.advance(0.21);
    EXPECT_TRUE(Near(v->Held->position(), kToolSlot));
    EXPECT_FALSE(v->Held->visible());
    EXPECT_EQ(v->Tool_Sprite(1)->texture_name(), "GS_Tool_1.png");
    h.advance(0.25);
    EXPECT_EQ(v->Hand->Hand->opacity(), 255);
    EXPECT_TRUE(Near(v->Hand->Hand->position(), {118, 50}));
    EXPECT_EQ(v->Step, 1);
    // The step is still open.
    Place_Tool(1);
}

TEST_F(Level12, OnlyTheCurrentToolCanBeTakenNotTheOneSlidingOut) {
    Place_Tool(1);
    Carry_Tool(kPlaceAt[1]);
    Lift(kPlaceAt[1]);
    // Tool 2 is placed and starts out after 0.2 s. While it is still partly on screen, a
    // touch on it takes nothing.
    auto* v = view();
    while (v->Tool_Sprite(2)->position().x > 95) h.tick();
    const engine::Rect box = v->Tool_Sprite(2)->bounding_box();
    // At least 10 units of the tool must still be on screen, or the touch below would have nothing
    // to hit.
    ASSERT_GT(box.max_x(), 10);
    // Five units in from the visible left edge: with min_x at -60, the touch lands at x 5, still
    // inside the box because max_x is above 10.
    const Vec2 on_it{std::max(box.min_x(), 0.0f) + 5, box.mid_y()};
    const int taps = Played("Tap_Sound.mp3");
    h.down(on_it.x, on_it.y);
    h.tick();
    EXPECT_FALSE(v->Dragging);
    EXPECT_EQ(Played("Tap_Sound.mp3"), taps);
    Lift(on_it);
}

TEST_F(Level12, TheTilakHandWorksForTwoPointEightSecondsIgnoringEveryTouch) {
    ASSERT_NO_FATAL_FAILURE(Place_All_Tools());
    // Place_All_Tools waited 1.75 s after the tenth drop.
    auto* v = view();
    EXPECT_EQ(v->Step, G::kAllPlaced);
    // The sequence lasts 2.8 s from the tenth drop and about 1.75 s of it has passed, so the drag
    // below falls in its middle.
    EXPECT_TRUE(v->Tilak_Running());
    EXPECT_TRUE(v->Tilak->visible()) << "the tilak is on from 1.4 s";
    const int taps = Played("Tap_Sound.mp3");
    // Releases are normally logged, so an unchanged count shows that input is shut off as a whole,
    // not just refused by the laddu.
    const auto logs = Logs().size();
    Carry_From(kPlaceAt[G::kLadduItem - 1], kLadduAt);
    EXPECT_FALSE(v->Dragging);
    EXPECT_EQ(Played("Tap_Sound.mp3"), taps);
    Lift(kLadduAt);
    EXPECT_EQ(Logs().size(), logs) << "not even the release is heard";
    EXPECT_EQ(target(G::Laddu)->tag(), engine::kDefaultTag);
    // Brings the time since the drop to at least 2.85 s, just past the end of the sequence.
    h.advance(1.1);
    EXPECT_FALSE(v->Tilak_Running());
    // x comes to about -97.6, so the hand has left the screen on the left.
    EXPECT_TRUE(Near(v->Tilak_Hand->position(), {402.43f - 500, 595.48f}));
    // The laddu hint: from item 8 to the laddu target.
    h.advance(0.3);
    EXPECT_EQ(v->Hand->Hand->opacity(), 255);
    // Now the laddu can be taken.
    Carry_From(kPlaceAt[G::kLadduItem - 1], {600, 600});
    EXPECT_TRUE(v->Dragging);
    EXPECT_EQ(v->Held->texture_name(), "GS_Use_Ladu.png");
}

TEST_F(Level12, TheTilakSequenceTimesFromTheTenthDrop) {
    // Only nine tools go through Place_Tool(). Its wait of 1.75 s after a drop would run past the
    // moment the tilak appears.
    for (int k = 1; k < G::kTools; ++k) ASSERT_NO_FATAL_FAILURE(Place_Tool(k));
    Carry_Tool(kPlaceAt[G::kTools - 1]);
    // The tool is taken by the move itself, so the clock starts here, before the finger is lifted.
    const double drop = h.time();
    Lift(kPlaceAt[G::kTools - 1]);
    auto* v = view();
    // -1 stands for not seen yet. Only the first matching frame is recorded, and an event that
    // never comes leaves -1, which fails the checks below.
    double tilak_on = -1, hand_done = -1;
    while (h.time() - drop < 4.0) {
        h.tick();
        if (tilak_on < 0 && v->Tilak->visible()) tilak_on = h.time() - drop;
        if (hand_done < 0 && !v->Tilak_Running()) hand_done = h.time() - drop;
    }
    EXPECT_NEAR(tilak_on, 1.4, 0.03);
    EXPECT_NEAR(hand_done, 2.8, 0.03);
    EXPECT_NEAR(v->Tilak->scale(), 1.05f, 1e-6);
}

// The offering chain, step by step: which tags each drop moves on.
TEST_F(Level12, TheOfferingsFollowTheTagsLadduBananaKalash) {
    ASSERT_NO_FATAL_FAILURE(Reach_Offerings());
    struct Row {
        Vec2 from, to;
        G::Target target;
        int laddu, banana, kalash;  // tags of items 8, 7 and 3 afterwards
    };
    // A drop turns its own source from 1 to kOffered and the source before it from kOffered to
    // kDone. After the banana, for example, laddu is kDone, banana is kOffered and kalash is still
    // 1.
    const Row rows[] = {
        {kPlaceAt[G::kLadduItem - 1], kLadduAt, G::Laddu, G::kOffered, 1, 1},
        {kPlaceAt[G::kBananaItem - 1], kBananaAt, G::Banana, G::kDone, G::kOffered, 1},
        {kPlaceAt[G::kKalashItem - 1], kKalashAt, G::Kalash, G::kDone, G::kDone, G::kOffered},
    };
    for (const Row& r : rows) {
        // Out of turn, the next offering's source does nothing.
        const int taps = Played("Tap_Sound.mp3");
        // The kalash is the last of the three, so its row has no later offering to try out of
        // turn.
        if (r.target != G::Kalash) {
            const Vec2 later = r.target == G::Laddu ? kPlaceAt[G::kBananaItem - 1] : kPlaceAt[G::kKalashItem - 1];
            h.tap(later.x, later.y);
            EXPECT_EQ(Played("Tap_Sound.mp3"), taps) << r.target;
        }
        Offer(r.from, r.to);
        EXPECT_EQ(target(r.target)->tag(), 1) << r.target;
        EXPECT_TRUE(target(r.target)->visible());
        EXPECT_EQ(item(G::kLadduItem)->tag(), r.laddu) << r.target;
        EXPECT_EQ(item(G::kBananaItem)->tag(), r.banana) << r.target;
        EXPECT_EQ(item(G::kKalashItem)->tag(), r.kalash) << r.target;
    }
    EXPECT_EQ(Played("Sparkle_SFx.mp3"), 14);  // ten tools, the tilak, three offerings
}

TEST_F(Level12, OfferingsTakeTheTargetsWholeBoxes) {
    ASSERT_NO_FATAL_FAILURE(Reach_Offerings());
    // The carried laddu only touches the target's edge, far off its centre.
    const engine::Size s = target(G::Laddu)->content_size();
    // With a carried box of the same size, this offset leaves an overlap of only 2 units on each
    // axis. A tool would be refused there, since it has to reach the small square in the centre.
    const Vec2 edge{kLadduAt.x + s.width - 2, kLadduAt.y + s.height - 2};
    Carry_From(kPlaceAt[G::kLadduItem - 1], edge);
    EXPECT_EQ(target(G::Laddu)->tag(), 1);
    EXPECT_EQ(item(G::kLadduItem)->tag(), G::kOffered);
}

TEST_F(Level12, AReleasedOfferingGoesBackToItsSourceAndTheTargetStaysShown) {
    ASSERT_NO_FATAL_FAILURE(Reach_Offerings());
    Carry_From(kPlaceAt[G::kLadduItem - 1], {650, 650});
    Lift({650, 650});
    auto* v = view();
    // A visible target does not mean an offering is on it; the tag alone tells that.
    EXPECT_TRUE(target(G::Laddu)->visible()) << "shown, though nothing is placed";
    EXPECT_EQ(target(G::Laddu)->tag(), engine::kDefaultTag);
    // The held laddu returns to the item it was taken from, not to the tool slot.
    h.advance(0.22);
    EXPECT_FALSE(v->Held->visible());
    EXPECT_TRUE(Near(v->Held->position(), kPlaceAt[G::kLadduItem - 1]));
    // And it can still be dropped on.
    Offer(kPlaceAt[G::kLadduItem - 1], kLadduAt);
    EXPECT_EQ(item(G::kLadduItem)->tag(), G::kOffered);
}

TEST_F(Level12, TheKalashIsHiddenWhileCarriedAndShownAgainWhenReleasedElsewhere) {
    ASSERT_NO_FATAL_FAILURE(Reach_Offerings());
    Offer(kPlaceAt[G::kLadduItem - 1], kLadduAt);
    Offer(kPlaceAt[G::kBananaItem - 1], kBananaAt);
    auto* kalash = item(G::kKalashItem);
    Carry_From(kPlaceAt[G::kKalashItem - 1], {600, 650});
    // The item at its place gives way to the held picture, unlike a tool's place, which is shown
    // during the carry.
    EXPECT_FALSE(kalash->visible());
    EXPECT_EQ(view()->Held->texture_name(), "GS_Use_Kalsh.png");
    Lift({600, 650});
    EXPECT_FALSE(kalash->visible()) << "until the held kalash is back";
    // The item reappears when the held sprite has arrived and been hidden, so the two are not seen
    // side by side.
    h.advance(0.22);
    EXPECT_TRUE(kalash->visible());
    EXPECT_FALSE(view()->Held->visible());
    // Carried to its target, it stays hidden at its place: it is offered now.
    Offer(kPlaceAt[G::kKalashItem - 1], kKalashAt);
    EXPECT_FALSE(kalash->visible());
    EXPECT_TRUE(target(G::Kalash)->visible());
}

TEST_F(Level12, TheAartiCirclesTheIdolTwiceAndWorksOnce) {
    ASSERT_NO_FATAL_FAILURE(Reach_Aarti());
    auto* v = view();
    auto* thali = item(G::kThaliItem);
    const int taps = Played("Tap_Sound.mp3");
    Tap_Thali();
    const double tapped = h.time() - 2 * engine::Harness::kFrame;  // the touch came a frame before
    EXPECT_EQ(Played("Tap_Sound.mp3"), taps + 1);
    // The tag leaves kOffered with the first tap.
    EXPECT_EQ(item(G::kKalashItem)->tag(), G::kDone);
    EXPECT_EQ(thali->local_z(), 2);
    // The points it passes, each reached 0.3 s after the last.
    std::vector<Vec2> visited;
    // Sixteen moves of 0.3 s take 4.8 s; the extra 0.35 s lets the thali get home after them.
    while (h.time() - tapped < 16 * 0.3 + 0.35) {
        h.tick();
        const double since = h.time() - tapped;
        const double phase = std::fmod(since, 0.3);
        // Samples only close to a multiple of 0.3 s, when the thali is at a point. The first 0.25
        // s are skipped because it is still near home, and a sample within 2 units of the last one
        // is the same stop seen again.
        if (since > 0.25 && (phase < 0.01 || phase > 0.295) && (visited.empty() || !Near(visited.back(), thali->position(), 2)))
            visited.push_back(thali->position());
        Tap_Thali();  // the tap works once: these do nothing
    }
    EXPECT_EQ(Played("Tap_Sound.mp3"), taps + 1);
    EXPECT_TRUE(Near(thali->position(), kPlaceAt[G::kThaliItem - 1])) << "home again";
    // The index runs from 1 to 8 and wraps, so two full rounds bring it back to where it began.
    EXPECT_EQ(v->Aarti_Index, 1) << "sixteen moves: twice round the eight points";
    const Vec2 points[] = {{364.54f, 321.06f}, {210.94f, 393.98f}, {173.06f, 497.61f}, {251.9f, 597.4f},
                           {381.95f, 605.07f}, {508.93f, 572.45f}, {562.18f, 471.7f},  {531.46f, 342.17f}};
    int found = 0;
    for (Vec2 p : points)
        for (Vec2 q : visited) found += Near(p, q, 6);
    // There are sixteen stops in all; the limit of 12 leaves room for stops that fall between two
    // samples. The points lie over 100 apart, so a margin of 6 cannot match one stop to two of
    // them.
    EXPECT_GE(found, 12) << "most points visited twice";
}

TEST_F(Level12, TheFinaleComesSixSecondsAfterTheAartiTapWhateverThePlayerDoes) {
    ASSERT_NO_FATAL_FAILURE(Reach_Aarti());
    auto* v = view();
    Tap_Thali();
    const double tapped = h.time() - 2 * engine::Harness::kFrame;
    // Counts on the level's own layer, where the finale puts its flowers, not on the Hand layer
    // that the star bursts use in level 2.
    auto flowers = [v] {
        int n = 0;
        for (int i = 1; i <= 3; ++i) n += Bursts(v, "Flower_Particle_" + std::to_string(i) + ".plist");
        return n;
    };
    // Taps, drags and releases everywhere meanwhile.
    const Vec2 spots[] = {kToolSlot, kPlaceAt[0], kLadduAt, kBananaAt, kKalashAt, kPlaceAt[G::kLadduItem - 1], kEmptySpot};
    int i = 0;
    while (h.time() - tapped < 5.75) {
        // The two indices differ by 3 modulo 7, so a drag never starts and ends on the same spot,
        // and seven rounds use each spot as both start and end.
        const Vec2 a = spots[i % 7], b = spots[(i + 3) % 7];
        h.drag(a.x, a.y, b.x, b.y, 0.1);
        h.tap(b.x, b.y);
        ++i;
        // Stops at the first early flower, and the message gives the time at which it came.
        ASSERT_EQ(flowers(), 0) << "at " << h.time() - tapped;
    }
    while (flowers() == 0 && h.time() - tapped < 6.5) h.tick();
    EXPECT_NEAR(h.time() - tapped, 6.0, 0.04);
    EXPECT_EQ(flowers(), 3);
    for (auto* c : v->children())
        if (auto* p = dynamic_cast<engine::ParticleSystem*>(c); p && p->file().rfind("Flower_", 0) == 0) {
            EXPECT_EQ(p->local_z(), 3);
            // The flowers start above the top of the 1024-high screen, in the middle of its width
            // of 768.
            EXPECT_TRUE(Near(p->position(), {384, 1250}));
            EXPECT_TRUE(p->is_active());
        }
    // The way to the next level opens with the flowers, about 4 s before the completion sound.
    EXPECT_TRUE(v->Panel->Next_Menu->visible());
    EXPECT_EQ(Played("View_Complete_Sfx.mp3"), 0) << "the completion burst waits 4 s";
    // Looks at 3.9 s and again at 4.1 s, so the sound has to fall between the two.
    h.advance(3.9);
    EXPECT_EQ(Played("View_Complete_Sfx.mp3"), 0);
    h.advance(0.2);
    EXPECT_EQ(Played("View_Complete_Sfx.mp3"), 1);
    EXPECT_TRUE(v->Is_Level_Completed());
}

// The offering hints: a drag hint from the source to its target (the held sprite going home
// to the source), or for the aarti a tapping hint just below the thali.
TEST_F(Level12, EachOfferingHintStartsAtItsSource) {
    ASSERT_NO_FATAL_FAILURE(Reach_Offerings());
    auto* v = view();
    auto* hand = v->Hand->Hand;
    struct Row {
        int kind;
        int source;
        Vec2 to;
        bool moving;
    };
    const Row rows[] = {
        {G::Laddu_Hint, G::kLadduItem, kLadduAt, true},
        {G::Banana_Hint, G::kBananaItem, kBananaAt, true},
        {G::Kalash_Hint, G::kKalashItem, kKalashAt, true},
        {G::Aarti_Hint, G::kThaliItem, {378.88f, 186.72f - 25}, false},
    };
    for (const Row& r : rows) {
        // Sets up the state a drag can leave, with the kalash hidden and the held sprite showing,
        // to see what each hint puts right.
        item(G::kKalashItem)->set_visible(false);
        v->Held->set_visible(true);
        // Called directly, so the four hints can be compared without playing the stages between
        // them.
        v->Indication_Use(r.kind);
        EXPECT_EQ(hand->opacity(), 0) << "hidden first, kind " << r.kind;
        h.advance(0.22);
        EXPECT_EQ(hand->opacity(), 255) << r.kind;
        EXPECT_NEAR(hand->scale(), r.moving ? 0.7f : 0.6f, 0.1f) << r.kind;
        if (r.moving) {
            const Vec2 from = kPlaceAt[r.source - 1];
            // The margin of 20 is needed because the hand may already have set off towards the
            // target.
            EXPECT_TRUE(Near(hand->position(), from, 20)) << r.kind;
            EXPECT_TRUE(Near(v->Held->position(), from)) << r.kind;
            EXPECT_FALSE(v->Held->visible()) << r.kind;
            h.advance(0.9);
            EXPECT_TRUE(Near(hand->position(), r.to, 20)) << r.kind;
        } else {
            EXPECT_TRUE(Near(hand->position(), r.to)) << r.kind;
            EXPECT_TRUE(v->Held->visible()) << "the aarti hint leaves the held sprite alone";
        }
        // Only the kalash hint shows the kalash again; after the other three it stays hidden as
        // set above.
        EXPECT_EQ(item(G::kKalashItem)->visible(), r.kind == G::Kalash_Hint) << r.kind;
    }
}

TEST_F(Level12, EveryReleaseLogsItsPoint) {
    h.tap(kEmptySpot.x, kEmptySpot.y);
    Carry_Tool(kFar);
    Lift(kFar);
    const auto logs = Logs();
    ASSERT_GE(logs.size(), 2u);
    // No release happens during set-up, so the tap on the empty spot is number 1 and the end of
    // the drag is number 2.
    EXPECT_EQ(logs[logs.size() - 2], "Use_sprite[1]->setPosition(Vec2(POSX*600.00,POSY*700.00));");
    EXPECT_EQ(logs.back(), "Use_sprite[2]->setPosition(Vec2(POSX*650.00,POSY*850.00));");
}

TEST_F(Level12, BackKeyFadesToTheLevelSelectionFromTheMiddleOfADrag) {
    Carry_Tool(kFar);
    // Makes sure the key really comes in the middle of a drag; without it the test would pass on
    // an idle scene.
    ASSERT_TRUE(view()->Dragging);
    const std::string store = engine::store().dump();
    h.back();
    EXPECT_FALSE(director().dispatcher().enabled());
    h.advance(1.2);
    // The finger that went down on the old scene goes up after the change, so the release must do
    // no harm once that scene has been replaced.
    Lift(kFar);
    EXPECT_TRUE(Ends_With(h.scene_name(), "Level_Screen")) << h.scene_name();
    EXPECT_EQ(engine::trace().of_type("scene").back().get("transition"), "fade");
    EXPECT_EQ(engine::store().dump(), store);
}

TEST_F(Level12, NextLeadsToLevelThirteenWithAnAdvertisement) {
    ASSERT_NO_FATAL_FAILURE(Reach_Aarti());
    Tap_Thali();
    // The finale comes at 6 s and shows the Next button. The completion sound is not due for
    // another 4 s, so Next is used before the level counts as complete.
    h.advance(6.1);
    ASSERT_TRUE(view()->Panel->Next_Menu->visible());
    h.tap(kPanelNext.x, kPanelNext.y);
    h.advance(1.0);
    EXPECT_EQ(h.scene_name(), "Loading_Screen");
    EXPECT_EQ(Selected_Level, 13);
    // The advertisement is looked for only after a further 0.6 s on the loading screen, and it
    // must have been asked for exactly once.
    h.advance(0.6);
    int ads = 0;
    for (auto& e : engine::trace().of_type("host_call")) ads += e.get("method") == "ShowFullScreenAd";
    EXPECT_EQ(ads, 1);
}

TEST_F(Level12, ReplayStartsTheInstallationAgain) {
    // Puts the level at step 2 with item 1 showing, so a replay that kept any of this state would
    // be noticed below.
    Place_Tool(1);
    h.tap(kPanelReplay.x, kPanelReplay.y);
    h.advance(1.0);
    ASSERT_EQ(h.scene_name(), "Ganpati_Sthapan");
    EXPECT_EQ(engine::trace().of_type("scene").back().get("transition"), "page_forward");
    EXPECT_EQ(view()->Step, 1);
    EXPECT_FALSE(view()->Item(1)->visible());
}

// Takes the scene from the route's make(), which the Level12 fixture does not use; one tick is
// enough, as only the scene's name is checked.
TEST(Level12Route, TheRouterOpensTheInstallationForLevelTwelve) {
    engine::Harness h;
    director().run_with_scene(router::level_route(12)->make());
    h.tick();
    EXPECT_EQ(h.scene_name(), "Ganpati_Sthapan");
}

}  // namespace
}  // namespace card_test
