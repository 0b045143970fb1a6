// The trays of both henna scenes: which touches pick a tool up, the busy timer, putting a
// tool back, the washing tools and the points each use needs.
#include "engine/system/trace.h"
#include "tests/mehndi/mehndi_fixture.h"

namespace mehndi_test {
namespace {

template <class View> using Tray = Mehndi_Test<View>;
using Views = ::testing::Types<Hand_Mahendi_View, Leg_Mahendi_View>;
// The suite runs for both scenes, so expected values come from the view's Config or from Points()
// wherever the scenes differ.
TYPED_TEST_SUITE(Tray, Views);

TYPED_TEST(Tray, StartsWithTheWashingTrayAndOnlyTheSoapWhite) {
    auto* v = this->view;
    for (int k = 1; k <= kMehndiTools; ++k) {
        // Tools 1 to 3 form the first tray. Of these only tool 1 is white, which marks the one
        // that may be picked up.
        EXPECT_EQ(v->Tray.Tool(k)->visible(), k <= 3) << k;
        EXPECT_EQ(v->Tray.Is_White(k), k == 1) << k;
    }
    EXPECT_EQ(this->Played("Button_Scale.mp3"), 3);
    EXPECT_EQ(v->Points.Size(), v->Config.points.size());
    // The default tag on every point means that no tool has touched one yet.
    EXPECT_EQ(v->Points.Count_Tagged(engine::kDefaultTag), this->Points());
    EXPECT_FALSE(v->Cream_Layer->visible());
    EXPECT_EQ(v->Dust->opacity(), 255);
    EXPECT_FALSE(v->Design->visible());
}

// Each case is a touch that must leave the tray alone.
TYPED_TEST(Tray, AGreyToolAToolFlyingBackAndATouchBesideTheToolsDoNothing) {
    auto& h = this->h;
    auto* v = this->view;
    struct Case {
        const char* what;
        std::function<Vec2()> prepare;
    };
    // Positions are given as functions because they are worked out just before the touch. The last
    // case has to pick up and drop the soap first, and it uses EXPECT since a fatal assertion
    // can't return from a lambda that yields a value.
    const std::vector<Case> cases{
        {"a grey tool", [&] { return this->Tool_Pos(2); }},
        {"a touch beside the tools", [&] { return Vec2{384, 600}; }},
        {"a tool still flying back",
         [&] {
             EXPECT_TRUE(this->Pick(1));
             this->Move({384, 600});
             this->Release({384, 600});
             // The held soap is on its way home; the tray slot is about to show it again.
             h.advance(0.1);
             EXPECT_TRUE(v->Held->Busy());
             return this->Tool_Pos(1);
         }},
    };
    for (const Case& c : cases) {
        const Vec2 at = c.prepare();
        // The count is taken after the preparation, because the last case plays the tap sound
        // itself when it picks up the soap.
        const int taps = this->Played("Tap_Sound.mp3");
        h.down(at.x, at.y);
        h.tick();
        EXPECT_FALSE(v->Holding) << c.what;
        EXPECT_EQ(this->Played("Tap_Sound.mp3"), taps) << c.what;
        h.up(at.x, at.y);
        // Half a second lets a flying tool land, so that no case disturbs the next.
        h.advance(0.5);
    }
    // After the flight the soap is taken as usual.
    EXPECT_TRUE(this->Pick(1));
}

TYPED_TEST(Tray, ABusyBackgroundIgnoresANewTouchButADragInProgressGoesOn) {
    auto& h = this->h;
    auto* v = this->view;
    ASSERT_TRUE(this->Pick(1));
    this->Move(this->Point(0));
    const int first = v->Counter[1];
    ASSERT_GT(first, 0);
    // An action running on Background is what makes the scene busy: new touches are refused, while
    // moves of a held tool still count.
    EXPECT_GT(v->Background->running_action_count(), 0u) << "the rub sound's cool-down runs";
    this->Move(this->Point(this->Points() - 1));
    EXPECT_GT(v->Counter[1], first) << "the drag goes on while the scene is busy";
    // Two moves counted points but the sound played once, as the second fell within the cool-down.
    EXPECT_EQ(this->Played("Soap_Rub.mp3"), 1);

    // Finish the soap; the step that follows keeps the scene busy for 0.3 s.
    this->last_ = this->Point(this->Points() - 1);
    // The number of rounds is limited so that a tool that never finishes fails the assertion below
    // instead of looping for ever.
    for (int round = 0; round < 4 && v->Holding; ++round) this->Visit(0, this->Points());
    ASSERT_FALSE(v->Holding);
    this->Release();
    // This moment lies between two events: the soap is already back in its slot, but the 0.3 s
    // step has not yet passed the white on to tool 2. The later wait of 0.2 s goes beyond the end
    // of that step.
    h.advance(0.22);
    ASSERT_TRUE(v->Tray.Tool(1)->visible());
    ASSERT_TRUE(v->Tray.Is_White(1)) << "still white until the step passes it on";
    ASSERT_GT(v->Background->running_action_count(), 0u);
    h.down(this->Tool_Pos(1).x, this->Tool_Pos(1).y);
    h.tick();
    EXPECT_FALSE(v->Holding) << "a touch while the scene is busy is ignored";
    h.up(this->Tool_Pos(1).x, this->Tool_Pos(1).y);
    h.advance(0.2);
    EXPECT_TRUE(v->Tray.Is_White(2));
    EXPECT_TRUE(this->Pick(2));
}

TYPED_TEST(Tray, LiftingTheFingerMidUseKeepsTheCounterAndThePoints) {
    auto& h = this->h;
    auto* v = this->view;
    // Rounded down, this is 15 of the hand's 31 points or 24 of the foot's 49.
    const int half = this->Points() / 2;
    ASSERT_TRUE(this->Pick(1));
    this->last_ = this->Tool_Pos(1);
    this->Visit(0, half);
    const int counted = v->Counter[1];
    ASSERT_GT(counted, 0);
    // The count must stay short of the total, or the tool would finish and there would be no
    // unfinished use to break off.
    ASSERT_LT(counted, this->Points());
    this->Release({384, 900});
    // Only the pick-up makes this sound; putting the tool back adds none.
    EXPECT_EQ(this->Played("Tap_Sound.mp3"), 1);
    h.advance(0.25);
    EXPECT_FALSE(v->Held->visible());
    EXPECT_TRUE(v->Tray.Tool(1)->visible());
    EXPECT_TRUE(v->Tray.Is_White(1));
    EXPECT_EQ(v->Counter[1], counted);
    int shown = 0;
    // Each visible bubble adds 1, so the sum must equal the points counted so far.
    for (std::size_t i = 0; i < v->Points.Size(); ++i) shown += v->Points.Marker(i)->visible();
    EXPECT_EQ(shown, counted) << "the bubbles raised stay";

    // The next pick-up goes on from there.
    ASSERT_TRUE(this->Pick(1));
    this->last_ = this->Tool_Pos(1);
    // Only the second half is visited now, so reaching the full count depends on the first half
    // having been kept.
    for (int round = 0; round < 4 && v->Holding; ++round) this->Visit(half, this->Points());
    EXPECT_FALSE(v->Holding);
    EXPECT_EQ(v->Counter[1], this->Points());
}

// Played through, every tool use must end at the first move at which its counter meets the
// scene's rule, and not one move earlier.
TYPED_TEST(Tray, EachToolUseEndsExactlyWhenItsPointsAreReached) {
    auto& h = this->h;
    auto* v = this->view;
    const bool hand = std::is_same_v<TypeParam, Hand_Mahendi_View>;
    const int n = this->Points();
    // The table below holds fixed numbers for these point counts, so a changed layout stops the
    // test here.
    ASSERT_EQ(n, hand ? 31 : 49);
    // The counts each tool use needs: all points for the first washing tray, then fewer.
    const std::array<int, 10> need = hand ? std::array<int, 10>{0, 31, 31, 31, 25, 25, 25, 25, 25, 25}
                                          : std::array<int, 10>{0, 49, 49, 49, 40, 30, 30, 37, 37, 37};
    for (int k = 1; k <= kMehndiTools; ++k) {
        // The henna tools come up only after a design is chosen, which has to happen between tools
        // 6 and 7.
        if (k == 7) this->Choose(3);
        ASSERT_TRUE(this->Pick(k)) << k;
        Vec2 at = this->Tool_Pos(k);
        // The finger aims at the point plus the offset for this kind of tool.
        const Vec2 off = Finger_Offset(Mahendi_View::Kind_Of(k));
        int before = 0;
        for (int round = 0; round < 4 && v->Holding; ++round)
            for (int i = 0; i < n && v->Holding; ++i) {
                const Vec2 to = this->Point(i) + off;
                // The path is cut into moves of roughly 12 units: a distance of 100 gives 8 moves
                // of 12.5. At least one step is kept, so a distance below 12 doesn't divide by
                // zero.
                const int steps = std::max(1, int(at.distance(to) / 12));
                // The extra pass after the last step nudges the finger by (2, 2), and the next
                // path starts from there.
                for (int s = 1; s <= steps + 1 && v->Holding; ++s) {
                    // Saved before every move, so after the loop it holds the count just before
                    // the finishing move. With a need of 25, going from 23 to 26 passes, but
                    // ending at 24 or being held at 25 fails.
                    before = v->Counter[k];
                    this->Move(s <= steps ? at + (to - at) * (float(s) / float(steps)) : to + Vec2{2, 2});
                    if (v->Holding) {
                        ASSERT_LT(v->Counter[k], need[k]) << "tool " << k << " should be done";
                    }
                }
                at = to + Vec2{2, 2};
            }
        ASSERT_FALSE(v->Holding) << "tool " << k << " counter " << v->Counter[k];
        EXPECT_LT(before, need[k]) << k;
        EXPECT_GE(v->Counter[k], need[k]) << k;
        if (k <= 3) {
            EXPECT_EQ(v->Counter[k], n) << "tool " << k << " needs every point";
        }
        this->Release();
        this->Settle();
        // After tools 3 and 6 a whole tray has been used up, and what follows it needs more time
        // to arrive.
        if (k == 3 || k == 6) h.advance(1.2);
    }
    h.advance(1.0);
    EXPECT_EQ(this->Played("View_Complete_Sfx.mp3"), 1);
}

TYPED_TEST(Tray, AShowerCountsOnlyPointsWhoseDropIsHidden) {
    auto* v = this->view;
    ASSERT_NO_FATAL_FAILURE(this->Reach_Tool(2));
    ASSERT_TRUE(this->Pick(2));
    const Vec2 at = this->Point(0) + Finger_Offset(Mahendi_View::Kind::shower);
    this->Move(at);
    const int first = v->Counter[2];
    ASSERT_GT(first, 0);
    EXPECT_EQ(v->Dust->opacity(), 255 - 3);
    // Half a unit is a real move, yet small enough to keep the same points under the spray. The
    // count stays while the dust fades again, from 252 to 249.
    this->Move(at + Vec2{0.5f, 0});
    EXPECT_EQ(v->Counter[2], first) << "the drops there already show";
    EXPECT_EQ(v->Dust->opacity(), 255 - 6) << "the dust fades a step each move";
    this->Release();
    this->Settle();

    // Once the towel has dried the hand, the same spray counts the same points again.
    for (int k = 2; k <= 4; ++k) ASSERT_NO_FATAL_FAILURE(this->Use_Fully(k));
    ASSERT_TRUE(this->Pick(5));
    const std::uint8_t cream = v->Cream_Layer->opacity();
    this->Move(at);
    // The finger is at the same place as with tool 2, so the same number of points must count now
    // that their drops are hidden again.
    EXPECT_EQ(v->Counter[5], first);
    // The second shower fades the cream by the same step of 3, while the dust is already at 0 and
    // must not go below it.
    EXPECT_EQ(v->Cream_Layer->opacity(), cream - 3);
    EXPECT_EQ(v->Dust->opacity(), 0);
}

TYPED_TEST(Tray, TheLoopedToolSoundsStopWhenTheToolIsPutBack) {
    auto* v = this->view;
    ASSERT_NO_FATAL_FAILURE(this->Reach_Tool(2));
    ASSERT_TRUE(this->Pick(2));
    EXPECT_NE(v->Loop_Sound, 0u);
    // The id is kept here because Release sets Loop_Sound to 0, and the stop event must name this
    // very sound.
    const unsigned id = v->Loop_Sound;
    const auto stops = engine::trace().of_type("sound_stop").size();
    this->Release();
    EXPECT_EQ(v->Loop_Sound, 0u);
    const auto after = engine::trace().of_type("sound_stop");
    ASSERT_EQ(after.size(), stops + 1);
    EXPECT_EQ(after.back().get("id"), std::to_string(id));
}

TYPED_TEST(Tray, EveryTouchEndWritesOnePositionLine) {
    auto& h = this->h;
    // The hand's reward popup logs its own line for every touch as well.
    auto lines = [] {
        std::vector<std::string> out;
        // Searching backwards from position 0 can match only at the start, so this keeps just the
        // lines that begin with the prefix.
        for (auto& e : engine::trace().of_type("log"))
            if (e.get("text").rfind("Bubble[", 0) == 0) out.push_back(e.get("text"));
        return out;
    };
    const auto before = lines().size();
    // A tap that picks up nothing must write its line too, just like the release of a held tool
    // below.
    h.tap(500, 700);
    ASSERT_TRUE(this->Pick(1));
    this->Release({200, 300});
    const auto logs = lines();
    ASSERT_EQ(logs.size(), before + 2);
    // The number in brackets goes up by one with each touch end, and coordinates are written with
    // two decimals.
    EXPECT_EQ(logs[before], "Bubble[1]->setPosition(Vec2(POSX*500.00,POSY*700.00));");
    EXPECT_EQ(logs[before + 1], "Bubble[2]->setPosition(Vec2(POSX*200.00,POSY*300.00));");
}

}  // namespace
}  // namespace mehndi_test
