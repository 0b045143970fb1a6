// Bubble points and their marks, and the tool tray's colour states.
#include <gtest/gtest.h>

#include <array>

#include "common/Bubble_Points.h"
#include "common/Tool_Tray.h"
#include "engine/backend/headless/harness.h"
#include "engine/core/director.h"
#include "engine/render/sprite.h"

namespace {

using namespace engine;

// The first two points are 30 apart, so one brush can cover both; the third is well out of its
// reach.
constexpr std::array<Vec2, 3> kPoints{{{100, 100}, {130, 100}, {400, 400}}};
constexpr Bubble_Style kStyle{"CloseSelected.png", 3, 1.0f, "LMV_Drop.png", 0, 20, 0.6f, 1.0f};
// Offset and size relative to a marker's centre: for the point at 100 it spans 97 to 109, so it is
// not centred on the point.
constexpr Point_Area kSmall{-3, -3, 12, 12};

class Bubble_Points_Test : public ::testing::Test {
protected:
    // The marks are sized from the points, so Create has to come before Resize.
    void SetUp() override {
        layer = Layer::create();
        Scene* s = Scene::create();
        s->add_child(layer);
        director().run_with_scene(s);
        points.Create(layer, kPoints, kStyle);
        marks.Resize(points.Size());
    }
    Harness h;
    Layer* layer = nullptr;
    Bubble_Points points;
    Point_Marks marks;
};

TEST_F(Bubble_Points_Test, MarksEachPointOnceWhateverTheBrushCovers) {
    // The brush spans x 90 to 140 and touches the areas at 97 to 109 and 127 to 139. The result
    // counts new marks only, hence 0 for the repeat and 1 for the brush that covers all three.
    EXPECT_EQ(points.Mark_Under({90, 90, 50, 20}, kSmall, marks), 2);
    EXPECT_EQ(points.Mark_Under({90, 90, 50, 20}, kSmall, marks), 0);
    EXPECT_EQ(points.Mark_Under({0, 0, 800, 800}, kSmall, marks), 1);
    EXPECT_EQ(marks.Count(), 3);
    marks.Clear();
    EXPECT_EQ(marks.Count(), 0);
    EXPECT_FALSE(marks.Marked(2));
}

TEST_F(Bubble_Points_Test, AreasSitOnTheMarkerCentres) {
    EXPECT_EQ(points.Area(2, kSmall), (Rect{397, 397, 12, 12}));
    // Just past the area's corner.
    EXPECT_EQ(points.Mark_Under({410, 410, 5, 5}, kSmall, marks), 0);
    // The small area ends at 409, short of the brush at 410, but the marker's own box is larger
    // and still reaches it.
    EXPECT_EQ(points.Mark_Boxes_Under({410, 410, 5, 5}, marks), 1);
}

TEST_F(Bubble_Points_Test, MarkersAreInvisibleAndDropsDrip) {
    for (std::size_t i = 0; i < points.Size(); ++i) {
        EXPECT_FALSE(points.Marker(i)->visible());
        EXPECT_EQ(points.Marker(i)->opacity(), 0);
        EXPECT_FALSE(points.Drop(i)->visible());
        EXPECT_EQ(points.Drop(i)->position(), kPoints[i]);
        // The drip action runs even while the drop is invisible.
        EXPECT_EQ(points.Drop(i)->running_action_count(), 1u);
    }
    h.advance(0.5);
    EXPECT_LT(points.Drop(0)->position().y, kPoints[0].y);
    h.advance(1.0);
    // Every drop is back at its point at least once a second.
    bool back = false;
    // Steps frame by frame for up to 60 frames and stops at the first one where the drop is
    // exactly at its start height.
    for (int f = 0; f < 60 && !back; ++f, h.tick()) back = points.Drop(0)->position().y == kPoints[0].y;
    EXPECT_TRUE(back);
}

// Tools are numbered from 1, and 0 means that none was picked. A tool can be picked while it is
// visible, white and not in the hand.
TEST(Tool_Tray_Test, OnlyVisibleWhiteToolsArePickedAndPlatesShowWhileLifted) {
    Harness h;
    Layer* layer = Layer::create();
    Scene* s = Scene::create();
    s->add_child(layer);
    director().run_with_scene(s);
    constexpr std::array<Tray_Tool, 2> tools{{{"SV_Tool_1.png", "SV_Soap_Box.png", {100, 100}},
                                              {"SV_Tool_2.png", nullptr, {300, 100}}}};
    Tool_Tray tray;
    tray.Create(layer, 3, tools);
    EXPECT_EQ(tray.Tool_At({100, 100}), 0) << "hidden";
    tray.Pop_In(1, 0);
    tray.Pop_In(2, 0.25f);
    // Covers the second tool's 0.25 s delay as well as its pop-in.
    h.advance(0.5);
    EXPECT_EQ(tray.Tool_At({100, 100}), 1);
    tray.Grey(2);
    EXPECT_EQ(tray.Tool_At({300, 100}), 0) << "grey";
    tray.Lift(1);
    EXPECT_EQ(tray.Tool_At({100, 100}), 0) << "in the hand";
    EXPECT_TRUE(tray.Plate(1)->visible());
    // The tool travels back for 0.2 s; its plate is hidden again by the check at 0.25 s.
    tray.Return(1, 0.2f);
    h.advance(0.25);
    EXPECT_TRUE(tray.Tool(1)->visible());
    EXPECT_FALSE(tray.Plate(1)->visible());
    tray.Clear();
    EXPECT_EQ(tray.Tool(1)->scale(), 0);
    EXPECT_FALSE(tray.Tool(2)->visible());
}

}  // namespace
