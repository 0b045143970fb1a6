// A level left just before its completion comes due: no fanfare and no burst over the
// screen the player went to.
#include "tests/card/card_fixture.h"

namespace card_test {
namespace {

using CD = Card_Decoration;

// The completion fanfares heard after every sound was stopped by the way out.
int Fanfares_After_Last_Stop() {
    int n = 0;
    for (auto& c : engine::audio().calls()) {
        if (c.kind == engine::AudioCall::stop_all) n = 0;
        if (c.kind == engine::AudioCall::effect && c.file == "View_Complete_Sfx.mp3") ++n;
    }
    return n;
}

TEST_F(Level2, BackJustAfterTheLastTapCompletesNothingOverTheLevelSelection) {
    for (int k = 1; k < CD::kCategories; ++k) Tap_And_Settle(k);
    Tap(CD::Pattern);
    h.advance(0.1);
    h.back();  // the fade lasts 1 s, past the completion second
    h.advance(1.5);
    ASSERT_TRUE(Ends_With(h.scene_name(), "Level_Screen")) << h.scene_name();
    EXPECT_EQ(Fanfares_After_Last_Stop(), 0);
}

// The finale's burst and fanfare come 4 s after the next button shows.
TEST_F(Level12, BackJustBeforeTheCompletionBurstPlaysNoFanfareOverTheLevelSelection) {
    ASSERT_NO_FATAL_FAILURE(Reach_Aarti());
    Tap_Thali();
    h.advance(9.5);
    ASSERT_TRUE(view()->Panel->Next_Menu->visible());
    h.back();  // the fade runs past the burst at 10 s
    h.advance(1.5);
    ASSERT_TRUE(Ends_With(h.scene_name(), "Level_Screen")) << h.scene_name();
    EXPECT_EQ(Fanfares_After_Last_Stop(), 0);
}

}  // namespace
}  // namespace card_test
