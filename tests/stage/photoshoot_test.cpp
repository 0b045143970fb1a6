/*
 * Plays the level 15 photo scene through taps and simulated time, then checks sounds, sprite state
 * and rendered pixels. The plain TESTs build their own harness so that they can watch the entry
 * from its first frame, while those on the Level15 fixture use its helpers and reach the current
 * layer through shoot(). Photo_Pixels adds a reference rendering, against which the captured
 * canvas and the photo on the screen are compared. Expected times are simulated seconds, so
 * advances have to outlast the animation or feedback before the next step.
 */
#include <cmath>
#include <cstdlib>

#include "app/Level_Router.h"
#include "engine/render/canvas.h"
#include "engine/render/frame.h"
#include "tests/stage/stage_fixture.h"

namespace stage_test {
namespace {

using engine::director;
using engine::Framebuffer;

TEST(PhotoshootEntry, ToolsSlideInFromTheRightOneAfterTheOther) {
    engine::Harness h;
    director().run_with_scene(Photoshoot::createScene());
    h.tick();
    auto* p = h.layer<Photoshoot>();
    ASSERT_NE(p, nullptr);
    EXPECT_GT(p->Tool[0]->position().x, 768.0f + 100) << "off the screen to the right";
    EXPECT_EQ(p->Tool[Photoshoot::Camera]->tag(), 0);
    EXPECT_FALSE(p->Frame->visible());
    EXPECT_EQ(p->Frame->scale(), 0.0f);
    EXPECT_EQ(p->Photo, nullptr);
    EXPECT_TRUE(Ends_With(p->Backdrop->texture_name(), "PS_Bg_0.jpg"));
    EXPECT_EQ(Photo_HAND, p->Hand);
    EXPECT_EQ(Photo_Setting, p->Panel);
    EXPECT_EQ(p->Hand->local_z(), 6);
    EXPECT_EQ(p->Panel->local_z(), 6);
    h.advance(2.0);
    const auto slides = Sound_Times("Tool_Exit.mp3");
    ASSERT_EQ(slides.size(), 2u);
    // The tolerance is one and a half frames at 60 frames a second, 0.025 s, because a sound can
    // start only on a frame.
    EXPECT_NEAR(slides[0], 1.0, 1.5 / 60);
    EXPECT_NEAR(slides[1], 1.25, 1.5 / 60);
    EXPECT_FLOAT_EQ(p->Tool[0]->position().x, 650.0f);
    EXPECT_FLOAT_EQ(p->Tool[0]->position().y, 170.0f);
    EXPECT_FLOAT_EQ(p->Tool[1]->position().x, 650.0f);
    EXPECT_FLOAT_EQ(p->Tool[1]->position().y, 20.0f);
}

// The ease-back-in slide starts by backing off to the right, so a tool's resting place is
// reached only at the end; a tap there or on the tool itself during the slide does nothing.
TEST(PhotoshootEntry, AToolStillSlidingInIgnoresATap) {
    engine::Harness h;
    director().run_with_scene(Photoshoot::createScene());
    // At 1.4 s both slides are under way, having started at 1.0 and 1.25 s. The assertion on
    // running actions below keeps the test from passing on a tool that is already at rest.
    h.advance(1.4);
    auto* p = h.layer<Photoshoot>();
    ASSERT_NE(p, nullptr);
    ASSERT_GT(p->Tool[0]->running_action_count(), 0u);
    for (int i = 0; i < 2; ++i) {
        const engine::Vec2 at = p->Tool[i]->position();
        h.tap(at.x, at.y);
    }
    EXPECT_EQ(Played("Tap_Sound.mp3"), 0);
    EXPECT_EQ(Played("camera_click.mp3"), 0);
    EXPECT_EQ(p->Backdrop_Counter, 1);
    EXPECT_EQ(p->Tool[Photoshoot::Camera]->tag(), 0);
}

using Photo = Level15;

TEST_F(Photo, TheChangerCyclesElevenBackdropsZeroAfterTen) {
    for (int tap = 1; tap <= 12; ++tap) {
        const int effects = int(engine::audio().effects_played().size());
        const int sparkles = Played("Sparkle_SFx.mp3");
        Change();
        const int want = tap % 11;  // 1, ..., 10, 0, 1
        EXPECT_TRUE(Ends_With(shoot()->Backdrop->texture_name(), Format("PS_Bg_%d.jpg", want)))
            << "tap " << tap << ": " << shoot()->Backdrop->texture_name();
        // Five star bursts, the tap sound and one praise.
        EXPECT_EQ(Played("Sparkle_SFx.mp3"), sparkles + 5) << "tap " << tap;
        // Counting the total as well, 5 + 1 + 1 = 7, covers the praise whatever its file is called
        // and catches an extra sound.
        EXPECT_EQ(int(engine::audio().effects_played().size()), effects + 7) << "tap " << tap;
    }
    EXPECT_EQ(Played("Tap_Sound.mp3"), 12);
}

TEST_F(Photo, TheChangerWaitsForItsPressFeedback) {
    Tap_Tool(Photoshoot::Changer);
    // Comes with no wait after the first tap and is dropped, so the accepted tap after 0.22 s
    // shows backdrop 2 and not 3.
    Tap_Tool(Photoshoot::Changer);
    EXPECT_TRUE(Ends_With(shoot()->Backdrop->texture_name(), "PS_Bg_1.jpg"));
    h.advance(0.22);
    Tap_Tool(Photoshoot::Changer);
    EXPECT_TRUE(Ends_With(shoot()->Backdrop->texture_name(), "PS_Bg_2.jpg"));
}

TEST_F(Photo, TheCameraSpinsThePhotoIntoTheFrameAndEndsTheLevelOnce) {
    Change();
    const double t0 = h.time();
    Tap_Tool(Photoshoot::Camera);
    EXPECT_EQ(Played("camera_click.mp3"), 1);
    EXPECT_TRUE(shoot()->Photo_Taken());
    ASSERT_NE(shoot()->Photo, nullptr);
    EXPECT_TRUE(shoot()->Frame->visible());
    EXPECT_EQ(shoot()->Photo->parent(), shoot());
    EXPECT_LT(shoot()->Photo->local_z(), shoot()->Frame->local_z()) << "the photo lies under the frame";
    h.advance(0.55);
    EXPECT_FLOAT_EQ(shoot()->Photo->scale(), 0.7f);
    // The spin may end on a whole number of turns, so the angle is reduced first: 720 degrees
    // counts as upright.
    EXPECT_NEAR(std::fmod(shoot()->Photo->rotation(), 360.0f), 0.0f, 0.01);
    EXPECT_FLOAT_EQ(shoot()->Frame->scale(), 1.0f);
    EXPECT_NEAR(std::fmod(shoot()->Frame->rotation(), 360.0f), 0.0f, 0.01);
    EXPECT_FLOAT_EQ(shoot()->Frame->position().y, 512.0f - 25.0f);
    h.advance(1.0);
    const auto fanfare = Sound_Times("View_Complete_Sfx.mp3");
    ASSERT_EQ(fanfare.size(), 1u);
    EXPECT_NEAR(fanfare[0] - t0, 1.0, 2.5 / 60);
    EXPECT_TRUE(shoot()->Is_Level_Completed());
    // Waits well past the fanfare so that a next button shown late would be noticed too.
    h.advance(3.0);
    EXPECT_FALSE(Next_Shown(shoot()->Panel)) << "the last level offers no next";
}

TEST_F(Photo, AfterThePhotoTheToolsTakeNoTapsButThePanelAndBackStillWork) {
    Tap_Tool(Photoshoot::Camera);
    h.advance(1.5);
    const int effects = int(engine::audio().effects_played().size());
    // Kept to compare identity: a second capture would put another sprite here. It belongs to the
    // old scene once replay is tapped, so it is not used after that.
    engine::Sprite* photo = shoot()->Photo;
    for (int i = 0; i < 2; ++i) {
        Tap_Tool(i);
        h.advance(0.3);
    }
    EXPECT_EQ(int(engine::audio().effects_played().size()), effects);
    EXPECT_TRUE(Ends_With(shoot()->Backdrop->texture_name(), "PS_Bg_0.jpg"));
    EXPECT_EQ(shoot()->Photo, photo) << "no second photo";
    h.tap(kPanelReplay.x, kPanelReplay.y);
    h.advance(1.5);
    ASSERT_EQ(h.scene_name(), "Photoshoot");
    EXPECT_FALSE(shoot()->Photo_Taken()) << "a fresh shoot";
    // The fresh shoot slides its tools in again, and a camera tap before they rest would be
    // ignored.
    h.advance(2.0);
    Tap_Tool(Photoshoot::Camera);
    h.advance(1.5);
    h.back();
    h.advance(1.5);
    EXPECT_TRUE(Ends_With(h.scene_name(), "Level_Screen")) << h.scene_name();
}

// ---- the photo's pixels ----------------------------------------------------------------

int Channel_Diff(engine::Color4B a, engine::Color4B b) {
    // Takes the largest channel difference, not the sum, so a limit applies to the worst channel:
    // (10, 200, 30, 255) against (12, 190, 30, 255) gives 10.
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
}

class Photo_Pixels : public Level15 {
protected:
    // What the screen shows of backdrop and couple alone, unsquashed: everything else hidden.
    Framebuffer Reference() {
        // Changes the live layer for one rendering and puts it back, so the test can go on
        // playing. Visibility is saved for all children, including those already hidden, because
        // showing everything afterwards would reveal sprites that were waiting.
        Photoshoot* s = shoot();
        std::vector<std::pair<engine::Node*, bool>> shown;
        for (engine::Node* n : s->children()) {
            shown.emplace_back(n, n->visible());
            if (n != s->Backdrop && n != s->Couple) n->set_visible(false);
        }
        // The layer is normally squashed vertically. At scale 1 a layer point falls on the same
        // screen point, which makes the picture comparable with the canvas pixel by pixel.
        const float sy = s->scale_y();
        s->set_scale(1.0f);
        Framebuffer fb;
        engine::render_frame(fb);
        s->set_scale(1.0f, sy);
        for (auto& [n, v] : shown) n->set_visible(v);
        return fb;
    }
};

TEST_F(Photo_Pixels, ThePhotoHoldsTheLastBackdropAndTheCoupleOnly) {
    for (int i = 0; i < 3; ++i) Change();
    h.advance(1.2);  // the star bursts are over
    Tap_Tool(Photoshoot::Camera);
    const Framebuffer& photo = shoot()->Photo_Canvas->framebuffer();
    const Framebuffer ref = Reference();
    ASSERT_EQ(photo.width(), ref.width());
    ASSERT_EQ(photo.height(), ref.height());
    int off = 0;
    // Counts pixels with a channel more than 2 levels off; smaller differences pass as rounding.
    for (int y = 0; y < ref.height(); ++y)
        for (int x = 0; x < ref.width(); ++x) off += Channel_Diff(photo.pixel(x, y), ref.pixel(x, y)) > 2;
    EXPECT_EQ(off, 0) << "pixels differing from backdrop and couple alone";

    // The tools and the panel do lie on the screen: a capture of everything would differ.
    Framebuffer screen;
    // Unsquashed again, so that the changer's layer position can be used directly as a pixel
    // position. The 0.8 set afterwards is the layer's usual vertical scale.
    shoot()->set_scale(1.0f);
    engine::render_frame(screen);
    shoot()->set_scale(1.0f, 0.8f);
    const engine::Vec2 changer = shoot()->Tool[Photoshoot::Changer]->position();
    // Scene y grows upwards while framebuffer rows count from the top, so y = 170 is row 854.
    const int row = 1024 - int(changer.y);
    EXPECT_GT(Channel_Diff(screen.pixel(int(changer.x), row), photo.pixel(int(changer.x), row)), 10);
    // And the backdrop is the one chosen last, not the first.
    EXPECT_TRUE(Ends_With(shoot()->Backdrop->texture_name(), "PS_Bg_3.jpg"));
}

// The photo on the screen, at 0.7 of the window inside the squashed layer, compared with the
// reference picture point by point, read upright and read upside down.
TEST_F(Photo_Pixels, ThePhotoIsShownUprightInTheFrame) {
    Change();
    h.advance(1.2);
    const Framebuffer ref = Reference();
    Tap_Tool(Photoshoot::Camera);
    h.advance(0.6);  // spun in, before the completion burst at 1 s
    Framebuffer screen;
    engine::render_frame(screen);
    const engine::Vec2 c{384, 512};
    // Averages the channel difference over a grid of 36 by 31 points, 1116 in all. With flipped
    // set, the reference is read mirrored about the centre line, at 2 * 512 - qy, so a photo
    // stored upside down would match that reading better.
    auto error = [&](bool flipped) {
        long sum = 0;
        int n = 0;
        for (float qy = 260; qy <= 790; qy += 15)
            for (float qx = 150; qx <= 600; qx += 15) {
                // Follows a picture point to the screen. From (150, 260), the 0.7 photo scale
                // gives (220.2, 335.6) in the layer and the 0.8 squash gives y = 370.88, so screen
                // pixel (220, 654) is compared with reference pixel (150, 764) for the upright
                // reading.
                const float ly = c.y + 0.7f * (qy - c.y), lx = c.x + 0.7f * (qx - c.x);  // in the layer
                const float sy = c.y + 0.8f * (ly - c.y);                                 // on the screen
                const float ry = flipped ? 2 * c.y - qy : qy;
                sum += Channel_Diff(screen.pixel(int(lx), 1024 - int(sy)), ref.pixel(int(qx), 1024 - int(ry)));
                ++n;
            }
        return double(sum) / n;
    };
    const double upright = error(false), upside_down = error(true);
    EXPECT_LT(upright, 12.0);
    // The limit grows with the upright error: an upright average of 4 asks for more than 17 upside
    // down. A picture too even to tell the two apart would fail here.
    EXPECT_GT(upside_down, 3 * upright + 5) << "upright " << upright << ", upside down " << upside_down;
}

TEST(PhotoshootRoute, TheRouterOpensThePhotoShootForLevelFifteen) {
    engine::Harness h;
    ASSERT_NE(router::level_route(15), nullptr);
    director().run_with_scene(router::level_route(15)->make());
    h.tick();
    EXPECT_EQ(h.scene_name(), "Photoshoot");
}

}  // namespace
}  // namespace stage_test
