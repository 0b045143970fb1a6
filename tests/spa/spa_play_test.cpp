// Both spas played to the end by touch alone.
#include "spa_fixture.h"
#include "tests/support/shown.h"

namespace spa_test {
namespace {

using Bride = Spa_Test<Bridal_Spa_View>;
using Groom = Spa_Test<Groom_Spa_View>;

TEST_F(Bride, PlaysAllSixteenToolUsesToCompletionOnce) {
    // The dirt lies on the face and the dark circles round the eyes at the start...
    ASSERT_NO_FATAL_FAILURE(Expect_Dirt_Seen());
    EXPECT_GT(test_support::Shown_By(view->Eye_Dirt).pixels, 50);
    Play_All();
    for (int k = 1; k <= kSpaTools; ++k) EXPECT_TRUE(view->Done[k]) << "tool " << k;
    // The last put-back was the spray's; completion follows one second later.
    EXPECT_FALSE(view->Is_Level_Completed());
    h.advance(1.05);
    EXPECT_TRUE(view->Is_Level_Completed());
    EXPECT_TRUE(view->Panel->Next_Menu->visible());
    EXPECT_EQ(Played("View_Complete_Sfx.mp3"), 1);
    // ... and neither is left in the completed picture.
    EXPECT_EQ(Dirt().live, 0) << "dust left on the face";
    EXPECT_EQ(test_support::Shown_By(view->Eye_Dirt).pixels, 0) << "the dark circles";

    // More put-backs schedule the check again, but the level completes only once.
    h.tap(Tool_Pos(15).x, Tool_Pos(15).y);
    h.advance(1.5);
    EXPECT_EQ(Played("View_Complete_Sfx.mp3"), 1);
    EXPECT_EQ(h.scene_name(), "Bridal_Spa_View");
}

TEST_F(Groom, CompletesWithoutTheEyeMask) {
    ASSERT_NO_FATAL_FAILURE(Expect_Dirt_Seen());
    EXPECT_TRUE(view->Done[12]);
    EXPECT_EQ(view->Tray.Home(12), kSpaOffScreen);
    Play_All();
    h.advance(1.05);
    EXPECT_TRUE(view->Is_Level_Completed());
    EXPECT_FALSE(view->Eye_Pads[0]->visible());
    EXPECT_FALSE(view->Eye_Pads[1]->visible());
    EXPECT_EQ(Played("View_Complete_Sfx.mp3"), 1);
}

}  // namespace
}  // namespace spa_test
