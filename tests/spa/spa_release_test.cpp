// What a release and a stroke leave behind when driven by touch: a looping tool's sound stops
// by its own id when the tool is let go, and the soap erases the canvas along the stroke.
#include "common/Setting_Panal.h"
#include "engine/render/canvas.h"
#include "engine/ui/menu_item.h"
#include "spa_fixture.h"

namespace spa_test {
namespace {

using Bride = Spa_Test<Bridal_Spa_View>;
using engine::AudioCall;

const AudioCall* Call_Of(AudioCall::Kind kind, unsigned id) {
    for (const AudioCall& c : engine::audio().calls())
        if (c.kind == kind && c.id == id) return &c;
    return nullptr;
}

TEST_F(Bride, LettingGoOfALoopingToolStopsItsLoopById) {
    struct Row {
        int tool;
        const char* sound;
    };
    auto check = [&](Row r) {
        SCOPED_TRACE(r.tool);
        Settle();
        ASSERT_TRUE(Pick(r.tool));
        const unsigned id = view->Loop_Sound;
        ASSERT_NE(id, 0u);
        const AudioCall* started = Call_Of(AudioCall::effect, id);
        ASSERT_NE(started, nullptr);
        EXPECT_EQ(started->file, r.sound);
        EXPECT_TRUE(started->loop);
        Move({380, 500});
        Move({420, 520});
        EXPECT_TRUE(engine::audio().effect_playing(id));
        Release();
        EXPECT_FALSE(engine::audio().effect_playing(id)) << r.sound << " still plays after the release";
        EXPECT_NE(Call_Of(AudioCall::stop, id), nullptr);
        Settle();
    };
    Use_Fully(1);
    check({2, "Shower.mp3"});
    Use_Fully(2);
    check({3, "Towel_rub.mp3"});
    for (int i = 0; i < 4; ++i) Next_Set();
    Place_Both(12, view->Eye_Pads);
    h.advance(2.6);
    Place_Both(13, view->Cucumbers);
    h.advance(4.6);
    check({14, "dryer.mp3"});
    Next_Set();
    Place_Both(15, view->Lemons);
    h.advance(4.6);
    check({16, "spray.mp3"});
}

// Home takes no sound with it: a second finger pressing it while the first still holds the
// shower must not leave the shower running over the main menu.
TEST_F(Bride, LeavingWhileALoopingToolIsHeldStopsItsLoop) {
    Use_Fully(1);
    Settle();
    ASSERT_TRUE(Pick(2));
    const unsigned id = view->Loop_Sound;
    ASSERT_NE(id, 0u);
    engine::MenuItem* home = view->Panel->Home_Item;
    ASSERT_NE(home, nullptr);
    const engine::Size size = home->content_size();
    const Vec2 at = home->convert_to_world_space({size.width / 2, size.height / 2});
    const Vec2 view_point{at.x, engine::director().win_size().height - at.y};
    engine::director().dispatcher().touch_began(7, view_point);
    h.tick();
    engine::director().dispatcher().touch_ended(7, view_point);
    h.advance(3.0);
    ASSERT_NE(h.scene_name(), "Bridal_Spa_View") << "home did not leave the spa";
    EXPECT_FALSE(engine::audio().effect_playing(id)) << "the shower plays on after the spa is gone";
}

std::uint8_t Canvas_Alpha(Spa_View* v, Vec2 layer_point) {
    const auto& fb = v->Face.Canvas()->framebuffer();
    return fb.pixel(int(layer_point.x), fb.height() - 1 - int(layer_point.y)).a;
}

// The soap's stroke by touch: each move erases from the previous touch point to the new one.
TEST_F(Bride, RubbingWithTheSoapByTouchErasesAlongTheStroke) {
    ASSERT_TRUE(Pick(1));
    const float y = 450;
    for (float x : {300.0f, 340.0f, 380.0f, 420.0f, 460.0f}) EXPECT_EQ(Canvas_Alpha(view, {x, y}), 255) << x;
    // Two long moves, from 290 to 375 and on to 470: the stroke covers the whole span.
    Move({290, y});
    Move({375, y});
    Move({470, y});
    for (float x : {300.0f, 340.0f, 380.0f, 420.0f, 460.0f})
        EXPECT_EQ(Canvas_Alpha(view, {x, y}), 0) << "not erased at x=" << x;
    EXPECT_EQ(Canvas_Alpha(view, {380, y + 150}), 255) << "erased far from the stroke";
    Release();
}

}  // namespace
}  // namespace spa_test
