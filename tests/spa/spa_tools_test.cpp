// The tool actions: counting, painting, rinsing, wiping, plucking, eye slots, steam and spray.
#include <cmath>

#include "engine/render/canvas.h"
#include "spa_fixture.h"

namespace spa_test {
namespace {

using Bride = Spa_Test<Bridal_Spa_View>;

// The held sprite centre that puts a working area's centre on a point.
Vec2 Finger_For(Vec2 point, const Rect& held, int tool) {
    const float w = held.size.width, hh = held.size.height;
    switch (tool) {
        case 1: case 4: case 7: return {point.x + w / 2 - 22, point.y - hh / 2 + 12};  // top-left strip
        case 2: case 5: case 8: return {point.x + w / 2 + 20, point.y + 20};           // spray left, below
        default: return {point.x + 10, point.y + 10};                                  // towel
    }
}

std::uint8_t Canvas_Alpha(Spa_View* v, Vec2 layer_point) {
    const auto& fb = v->Face.Canvas()->framebuffer();
    return fb.pixel(int(layer_point.x), fb.height() - 1 - int(layer_point.y)).a;
}

TEST_F(Bride, SoapKeepsItsProgressAcrossAPutBack) {
    ASSERT_TRUE(Pick(1));
    for (int i = 0; i < 5; ++i) Move(Finger_For(view->Config.points[i], view->Held->bounding_box(), 1));
    const int counted = view->Counter[1];
    EXPECT_GE(counted, 5);
    Release();
    Settle();
    EXPECT_EQ(view->Counter[1], counted);
    ASSERT_TRUE(Pick(1));
    EXPECT_EQ(view->Counter[1], counted) << "no recapture on the second pick-up";
    Move(Finger_For(view->Config.points[0], view->Held->bounding_box(), 1));
    EXPECT_EQ(view->Counter[1], counted) << "a point is counted once";
    Release();
}

TEST_F(Bride, AMoveOfOnePointPaintsNothingButStillCounts) {
    ASSERT_TRUE(Pick(1));
    const Rect held = view->Held->bounding_box();
    const Rect point = view->Points.Area(8, {-3, -3, 15, 12});
    // The brush strip's right edge just short of the point, on whole points so that the
    // next move is exactly one point long.
    const Vec2 at{std::ceil(point.min_x() - 51 + held.size.width / 2), std::round(point.mid_y() - held.size.height / 2 + 12)};
    Move(at);
    ASSERT_FALSE(view->Cream_Marks.Marked(8));
    const int before = view->Counter[1];
    const engine::Framebuffer painted = view->Face.Canvas()->framebuffer();
    Move({at.x + 1, at.y});
    EXPECT_TRUE(view->Cream_Marks.Marked(8));
    EXPECT_EQ(view->Counter[1], before + 1);
    const engine::Framebuffer& now = view->Face.Canvas()->framebuffer();
    EXPECT_TRUE(std::equal(now.data(), now.data() + now.width() * now.height(), painted.data()));
    Release();
}

TEST_F(Bride, RevisitingAFinishedSetRecapturesAndRestartsItsCounting) {
    Play_Washing_Set(1);
    Next_Set();
    Use_Fully(4);
    Previous_Set();
    EXPECT_EQ(view->Set_Number, 1);
    for (int k = 1; k <= 9; ++k) EXPECT_EQ(view->Counter[k], 0) << "tool " << k;
    for (int k = 1; k <= 4; ++k) EXPECT_TRUE(view->Done[k]) << "tool " << k;
    EXPECT_TRUE(view->Tray.Is_White(1));
    EXPECT_FALSE(view->Tray.Is_White(2));
    EXPECT_FALSE(view->Tray.Is_White(3));
    EXPECT_EQ(view->Cream_Marks.Count(), 0);
    // A fresh capture of the face covers the foam again.
    EXPECT_EQ(Canvas_Alpha(view, {384, 400}), 255);
    EXPECT_EQ(view->Treatment->texture_name(), "SV_Mask_1.png");
    EXPECT_EQ(view->Treatment->opacity(), 255);
    // The set plays through again, and a rinsed dust patch stays clean while showering.
    Use_Fully(1);
    ASSERT_TRUE(Pick(2));
    Move({500, 400});
    EXPECT_EQ(view->Dust[0]->opacity(), 0);
    Release();
}

TEST_F(Bride, ShowerNeedsEveryDropAndAFullyRinsedTreatment) {
    Use_Fully(1);
    ASSERT_TRUE(Pick(2));
    // One drop per move, at its own point: all 29 shown after 29 moves, the treatment still on.
    for (int i = 0; i < kSpaPoints; ++i) {
        const int before = view->Counter[2];
        Move(Finger_For(view->Config.points[i], view->Held->bounding_box(), 2));
        EXPECT_LE(view->Counter[2], before + 1) << "at most one drop a move";
    }
    EXPECT_EQ(view->Counter[2], kSpaPoints);
    EXPECT_EQ(view->Treatment->opacity(), 255 - 3 * kSpaPoints);
    EXPECT_FALSE(view->Done[2]);
    // 85 moves in all take the treatment from 255 to 0; the last one finishes the shower.
    for (int i = kSpaPoints; i < 84; ++i) Move({500.f + float(i % 2), 400});
    EXPECT_FALSE(view->Done[2]);
    EXPECT_EQ(view->Treatment->opacity(), 3);
    Move({500, 400});
    EXPECT_TRUE(view->Done[2]);
    EXPECT_EQ(view->Dust[0]->opacity(), 0);
    EXPECT_FALSE(view->Holding);
    // Finishing blocks new touches for 0.3 s.
    Release();
    EXPECT_FALSE(Pick(3));
    Release();
    h.advance(0.35);
    EXPECT_TRUE(Pick(3));
    Release();
}

TEST_F(Bride, ShowerRinsedFirstStillWaitsForTheDrops) {
    Use_Fully(1);
    ASSERT_TRUE(Pick(2));
    for (int i = 0; i < 100; ++i) Move({700.f + float(i % 2), 900});  // away from every point
    EXPECT_EQ(view->Treatment->opacity(), 0);
    EXPECT_EQ(view->Counter[2], 0);
    EXPECT_FALSE(view->Done[2]);
    for (int i = 0; i < kSpaPoints; ++i) Move(Finger_For(view->Config.points[i], view->Held->bounding_box(), 2));
    EXPECT_TRUE(view->Done[2]);
}

TEST_F(Bride, TowelWipesEveryVisibleDropUnderItInOneMove) {
    Use_Fully(1);
    Use_Fully(2);
    ASSERT_TRUE(Pick(3));
    // Points 2 to 5 lie in a row 105 points long; the towel's 50-point box takes the middle two.
    const Vec2 mid = (view->Config.points[3] + view->Config.points[4]) * 0.5f;
    int under = 0;
    Move({mid.x + 10, mid.y + 10});
    for (std::size_t i = 0; i < view->Points.Size(); ++i) under += !view->Points.Drop(i)->visible();
    EXPECT_GE(view->Counter[3], 2);
    EXPECT_EQ(view->Counter[3], under);
    for (int round = 0; round < 12 && view->Holding; ++round) Scrub(Face_Sweep(3));
    EXPECT_TRUE(view->Done[3]);
    Release();
    Settle();
    EXPECT_TRUE(view->Tray.Is_White(1));
    EXPECT_EQ(view->Background->tag(), engine::kDefaultTag);
}

TEST_F(Bride, PluckerTakesOneHairPerPinch) {
    for (int i = 0; i < 3; ++i) Next_Set();
    ASSERT_TRUE(Pick(11));
    const Rect held = view->Held->bounding_box();
    // Hairs 1 and 4 (292.86 and 296.96) sit under one tip.
    const Vec2 tip = Target_Centre(view->Hairs[1]);
    const Vec2 at = tip + Vec2{held.size.width / 2 - 10, -(held.size.height / 2 - 10)};
    auto plucked = [&] {
        int n = 0;
        for (auto* hair : view->Hairs) n += hair->tag() == 0;
        return n;
    };
    Move(at);
    EXPECT_EQ(plucked(), 1);
    for (int f = 0; f < 8; ++f) Move({at.x + float(f % 2), at.y});  // 8 frames < 0.156 s
    EXPECT_EQ(plucked(), 1);
    h.advance(0.05);
    Move(at);
    EXPECT_EQ(plucked(), 2);
    EXPECT_EQ(Played("plucker_pick.mp3"), 2);
    Release();
}

TEST_F(Bride, PimplesPopOnceAndTheLastGreysTheTool) {
    for (int i = 0; i < 3; ++i) Next_Set();
    ASSERT_TRUE(Pick(10));
    const Rect held = view->Held->bounding_box();
    const Vec2 at = Target_Centre(view->Pimples[0]) + Vec2{held.size.width / 2 - 10, -(held.size.height / 2 - 10)};
    Move(at);
    Move({at.x + 1, at.y});
    EXPECT_EQ(Played("Pimple_remove.mp3"), 1);
    h.advance(0.4);
    EXPECT_FALSE(view->Pimples[0]->visible());
    Release();
    Settle();
    Touch_Targets(10, {view->Pimples.begin() + 1, view->Pimples.end()});
    EXPECT_TRUE(view->Done[10]);
    EXPECT_FALSE(view->Tray.Is_White(10));
    EXPECT_FALSE(Pick(10));
    Release();
}

TEST_F(Bride, EachEyeSlotTakesOneItem) {
    for (int i = 0; i < 4; ++i) Next_Set();
    ASSERT_TRUE(Pick(13));
    const Rect s0 = view->Cucumbers[0]->bounding_box();
    Move({s0.mid_x(), s0.mid_y()});
    EXPECT_TRUE(view->Cucumbers[0]->visible());
    EXPECT_FALSE(view->Cucumbers[1]->visible());
    EXPECT_FALSE(view->Holding);
    Release();
    Settle();
    // Over the covered slot the slice stays in the hand.
    ASSERT_TRUE(Pick(13));
    Move({s0.mid_x(), s0.mid_y()});
    EXPECT_TRUE(view->Holding);
    EXPECT_FALSE(view->Cucumbers[1]->visible());
    const Rect s1 = view->Cucumbers[1]->bounding_box();
    Move({s1.mid_x(), s1.mid_y()});
    EXPECT_TRUE(view->Cucumbers[1]->visible());
    EXPECT_TRUE(view->Done[13]);
    EXPECT_FALSE(view->Tray.Is_White(13));
    Release();
    // Both slices lie on the eyes for 3 s, then fall away; slice 0 keeps touches out meanwhile.
    h.advance(2.9);
    EXPECT_GT(view->Cucumbers[0]->position().y, 300);
    EXPECT_FALSE(Pick(14));
    Release();
    h.advance(1.8);
    EXPECT_LT(view->Cucumbers[0]->position().y, 0);
    EXPECT_TRUE(Pick(14));
    Release();
}

TEST_F(Bride, SteamerAndSprayKeepTheirOwnMarks) {
    for (int i = 0; i < 4; ++i) Next_Set();
    ASSERT_TRUE(Pick(14));
    Scrub(Rect{Face_Sweep(14).min_x(), Face_Sweep(14).min_y(), 120, 120}, 4, 8);
    const int half = view->Counter[14];
    EXPECT_GT(half, 0);
    EXPECT_LT(half, kSpaPoints);
    Release();
    Settle();
    Next_Set();
    Use_Fully(16);
    EXPECT_EQ(view->Counter[16], kSpaPoints);
    Previous_Set();
    EXPECT_EQ(view->Counter[14], half) << "kept across sets";
    ASSERT_TRUE(Pick(14));
    // Going over ground already steamed counts nothing new.
    Scrub(Rect{Face_Sweep(14).min_x(), Face_Sweep(14).min_y(), 120, 120}, 4, 8);
    EXPECT_EQ(view->Counter[14], half);
    for (int round = 0; round < 12 && view->Holding; ++round) Scrub(Face_Sweep(14));
    EXPECT_TRUE(view->Done[14]);
    EXPECT_EQ(view->Counter[14], kSpaPoints);
    Release();
}

}  // namespace
}  // namespace spa_test
