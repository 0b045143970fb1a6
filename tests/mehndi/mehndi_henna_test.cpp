// The henna canvas of both scenes: cream and cone strokes, the points they count, and the
// dryer that dries only what the cone painted.
#include "engine/render/canvas.h"
#include "tests/mehndi/mehndi_fixture.h"
#include "tests/support/shown.h"

namespace mehndi_test {
namespace {

// Checks the canvas strokes and the per-point marks of the henna stages on both the hand and the
// leg scene. Each test has Reach_Tool play every earlier tool by touch, then picks up the tool
// under test and leads it with Visit, comparing the canvas's summed alpha with the marker tags and
// Counter. The tags carry state from stage to stage: the default tag turns 0 under the cream, 0
// turns 1 under the cone, and 1 turns 2 under the dryer. The order of play therefore matters, and
// a stroke is begun only after Pick has put the tool in the hand.
template <class View> using Henna = Mehndi_Test<View>;
using Views = ::testing::Types<Hand_Mahendi_View, Leg_Mahendi_View>;
// Every test runs once per view. The fixture is a base class that depends on the type parameter,
// so its members must be reached through this->.
TYPED_TEST_SUITE(Henna, Views);

TYPED_TEST(Henna, TheSnapshotCoversTheCreamLayerUntilItIsRubbed) {
    auto* v = this->view;
    ASSERT_NO_FATAL_FAILURE(this->Reach_Tool(4));
    EXPECT_TRUE(v->Cream_Layer->visible());
    if constexpr (std::is_same_v<TypeParam, Leg_Mahendi_View>) {
        // The feet stand apart, leaving the limb's centre bare between them: look at the feet.
        for (int i = 0; i < this->Points(); ++i)
            EXPECT_EQ(this->Canvas_Alpha(this->Point(std::size_t(i))), 255u) << "the bare limb lies over the cream at point " << i;
    } else {
        EXPECT_EQ(this->Canvas_Alpha(v->Config.limb_at), 255u) << "the bare limb lies over the cream";
    }
    EXPECT_EQ(this->Canvas_Alpha({2, 1020}), 0u) << "beside the limb the canvas is clear";
}

TYPED_TEST(Henna, AMoveOfOnePointErasesNothingAndLeavesTheCreamWhereItIs) {
    auto* v = this->view;
    ASSERT_NO_FATAL_FAILURE(this->Reach_Tool(4));
    ASSERT_TRUE(this->Pick(4));
    const Vec2 at = this->Point(0) + Finger_Offset(Mahendi_View::Kind::cream);
    this->Move(at);
    this->Move(at + Vec2{6, 0});
    // The baselines are taken after the two opening moves, so whatever those erased or counted
    // stays out of the comparisons below.
    const Vec2 held = v->Held->position();
    const std::uint64_t alpha = this->Canvas_Alpha_Sum();
    const int counted = v->Counter[4];
    const auto rubs = this->Played("cream_apply.mp3");
    // Each step starts from Touch_Point as the scene holds it at that moment, so no step is longer
    // than one unit.
    for (Vec2 step : {Vec2{1, 0}, Vec2{0.5f, 0}, Vec2{1, 0}}) {
        this->Move(v->Touch_Point + step);
        EXPECT_EQ(v->Held->position(), held);
        EXPECT_EQ(this->Canvas_Alpha_Sum(), alpha);
        EXPECT_EQ(v->Counter[4], counted);
    }
    EXPECT_EQ(this->Played("cream_apply.mp3"), rubs) << "its cool-down still runs";
    // A longer move takes the cream along again.
    this->Move(v->Touch_Point + Vec2{8, 0});
    EXPECT_NE(v->Held->position(), held);
}

TYPED_TEST(Henna, CreamCountsPointsNotErasedPixelsAndClearsTheCanvasWhenDone) {
    auto* v = this->view;
    ASSERT_NO_FATAL_FAILURE(this->Reach_Tool(4));
    ASSERT_TRUE(this->Pick(4));
    const std::uint64_t full = this->Canvas_Alpha_Sum();
    // A stroke over the limb clear of every point -- below the hand's fingertips, down the
    // foot's right edge: it erases the snapshot and counts nothing.
    const Rect limb = v->Limb->bounding_box();
    // The start values lose to the first real point: any y is below 1e9, and any positive x is
    // above 0.
    float lowest = 1e9f, right = 0;
    for (const Vec2& p : v->Config.points) lowest = std::min(lowest, p.y), right = std::max(right, p.x);
    if (std::is_same_v<TypeParam, Hand_Mahendi_View>) {
        ASSERT_LT(limb.min_y(), lowest - 150);
        // The cream works 45 left of and 87 above the finger, so a finger at lowest - 160 rubs at
        // about lowest - 73: under every point, yet still on the limb by the check above.
        for (float x = limb.mid_x() - 150; x <= limb.mid_x() + 150; x += 10) this->Move({x, lowest - 160});
    } else {
        ASSERT_GT(limb.max_x(), right + 40);
        // With the same offset, a finger at right + 80 rubs at about right + 35, inside the limb
        // edge that was just required to lie beyond right + 40.
        for (float y = limb.mid_y() - 150; y <= limb.mid_y() + 150; y += 10) this->Move({right + 80, y});
    }
    EXPECT_LT(this->Canvas_Alpha_Sum(), full) << "the stroke erased the snapshot";
    EXPECT_EQ(v->Counter[4], 0);
    EXPECT_EQ(v->Points.Count_Tagged(engine::kDefaultTag), this->Points());

    // Visit interpolates from last_, so it must be the finger's present place, or the first small
    // step would become a long jump.
    this->last_ = v->Touch_Point;
    for (int round = 0; round < 4 && v->Holding; ++round) this->Visit(0, this->Points());
    ASSERT_FALSE(v->Holding);
    EXPECT_EQ(v->Points.Count_Tagged(0), v->Counter[4]);
    EXPECT_LT(v->Counter[4], this->Points()) << "done before every point was creamed";
    EXPECT_EQ(this->Canvas_Alpha_Sum(), 0u) << "cleared even where it was not rubbed";
}

TYPED_TEST(Henna, TheConeIsHeldAboveTheFingerAndPaintsEachPointOnce) {
    auto& h = this->h;
    auto* v = this->view;
    ASSERT_NO_FATAL_FAILURE(this->Reach_Tool(7));
    // Unpainted means tag 0 for the cone, while the cream's untouched points carry the default
    // tag.
    EXPECT_EQ(v->Points.Count_Tagged(0), this->Points()) << "the design choice resets every mark";
    if constexpr (std::is_same_v<TypeParam, Leg_Mahendi_View>) {
        // The feet stand apart, leaving the design's centre bare between them: look at the feet.
        for (int i = 0; i < this->Points(); ++i)
            EXPECT_EQ(this->Canvas_Alpha(this->Point(std::size_t(i))), 255u) << "a fresh snapshot hides the design at point " << i;
    } else {
        EXPECT_EQ(this->Canvas_Alpha(v->Config.design_at), 255u) << "a fresh snapshot hides the design";
    }
    ASSERT_TRUE(this->Pick(7));
    const Vec2 start = this->Tool_Pos(7);
    this->Move(start + Vec2{0.5f, 0});
    const Vec2 above = start + Vec2{0.5f, 110};
    EXPECT_NEAR(v->Held->position().x, above.x, 0.01);
    EXPECT_NEAR(v->Held->position().y, above.y, 0.01);

    // A point marked 1 already is not counted twice.
    v->Points.Marker(0)->set_tag(1);
    this->last_ = v->Touch_Point;
    this->Visit(0, 1);
    EXPECT_EQ(v->Points.Marker(0)->tag(), 1);
    EXPECT_EQ(v->Counter[7], v->Points.Count_Tagged(1) - 1);
    for (int round = 0; round < 4 && v->Holding; ++round) this->Visit(0, this->Points());
    ASSERT_FALSE(v->Holding);
    EXPECT_EQ(this->Canvas_Alpha_Sum(), 0u);
    // The finger has not been lifted: the scene has put the cone back itself, and the shower turns
    // white without a release.
    h.advance(0.4);
    EXPECT_TRUE(v->Tray.Is_White(8));
}

TYPED_TEST(Henna, TheDryerDriesOnlyPointsTheConePainted) {
    auto* v = this->view;
    ASSERT_NO_FATAL_FAILURE(this->Reach_Tool(9));
    // The 1 is the design that Reach_Tool chooses on its way to the henna tray.
    EXPECT_EQ(v->Design->texture_name(), Format(v->Config.red_format, 1));
    int missed = -1;
    for (int i = 0; i < this->Points() && missed < 0; ++i)
        if (v->Points.Marker(i)->tag() == 0) missed = i;
    ASSERT_GE(missed, 0) << "the cone stops before it has painted every point";
    // The shower's drop on a point the cone missed cannot be dried there.
    v->Points.Drop(missed)->set_visible(true);

    ASSERT_TRUE(this->Pick(9));
    this->last_ = this->Tool_Pos(9);
    this->Visit(missed, missed + 1);
    EXPECT_EQ(v->Points.Marker(missed)->tag(), 0);
    EXPECT_TRUE(v->Points.Drop(missed)->visible());
    // The way from the tray may cross painted points and dry them, so the counter is held against
    // the tags and not against zero.
    EXPECT_EQ(v->Counter[9], v->Points.Count_Tagged(2));

    // Half-way through the pass the drop of each point dried so far is gone from the picture,
    // while the drops ahead still show.
    this->Visit(0, this->Points() / 2);
    ASSERT_TRUE(v->Holding);
    std::vector<engine::Node*> dried, wet;
    // Wet takes in every tag but 2, so the missed point, whose drop was shown by hand, is among
    // them.
    for (int i = 0; i < this->Points(); ++i) (v->Points.Marker(i)->tag() == 2 ? dried : wet).push_back(v->Points.Drop(i));
    // Both groups need members, or the pixel checks below would prove nothing.
    ASSERT_GT(dried.size(), 2u);
    ASSERT_GT(wet.size(), 2u);
    EXPECT_EQ(test_support::Shown_By(dried).pixels, 0) << "drops left on dried points";
    EXPECT_GT(test_support::Shown_By(wet).pixels, 0);

    for (int round = 0; round < 4 && v->Holding; ++round) this->Visit(0, this->Points());
    ASSERT_FALSE(v->Holding);
    EXPECT_EQ(v->Counter[9], v->Points.Count_Tagged(2));
    EXPECT_EQ(v->Points.Marker(missed)->tag(), 0);
    // The end of the pass hides every drop, even the missed point's, though its marker is still 0.
    for (std::size_t i = 0; i < v->Points.Size(); ++i) EXPECT_FALSE(v->Points.Drop(i)->visible()) << i;
    // Read straight after the last move, before any time has been advanced for the completion to
    // arrive.
    EXPECT_TRUE(v->Completion_Pending);
    EXPECT_EQ(v->Next_Stage, 3);
}

TYPED_TEST(Henna, CompletionComesOneSecondAfterTheDryerAndTheStripReturns) {
    auto& h = this->h;
    auto* v = this->view;
    ASSERT_NO_FATAL_FAILURE(this->Reach_Tool(9));
    ASSERT_NO_FATAL_FAILURE(this->Use_Fully(9));
    EXPECT_FALSE(v->Panel->Next_Menu->visible());
    EXPECT_EQ(v->Strip->position(), (Vec2{3.07f, 66.78f}));
    EXPECT_TRUE(v->Strip->is_enabled());
    for (int k = 1; k <= kMehndiTools; ++k) {
        EXPECT_FALSE(v->Tray.Tool(k)->visible()) << k;
        EXPECT_FALSE(v->Tray.Is_White(k)) << k;
    }
    // Use_Fully has already spent part of the second on letting go and settling, so 0.8 s covers
    // the rest.
    h.advance(0.8);
    EXPECT_TRUE(v->Panel->Next_Menu->visible());
    EXPECT_FALSE(v->Completion_Pending);
    EXPECT_EQ(this->Played("View_Complete_Sfx.mp3"), 1);
    // Three more seconds would reveal a completion that fires again.
    h.advance(3);
    EXPECT_EQ(this->Played("View_Complete_Sfx.mp3"), 1);
}

}  // namespace
}  // namespace mehndi_test
