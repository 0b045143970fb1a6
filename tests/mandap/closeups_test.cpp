// The two close-ups on their own, each pushed over a plain scene as the mandap pushes them.
#include "tests/mandap/mandap_fixture.h"

namespace mandap_test {
namespace {

// Runs one close-up view at a time on a headless engine: a plain scene is started, the view's
// scene is pushed over it, and the tests then tap, drag and advance time as a player would.
// Results are read from the view's public fields, the sounds played and the scene changes in the
// trace. A view that finishes pops its own scene, so pointers taken from it are valid only until
// then, and the loops test for the pop before they touch the view again.
template <class View> class Closeup : public ::testing::Test {
protected:
    engine::Harness h;

    void SetUp() override {
        director().run_with_scene(engine::Scene::create());
        h.tick();
        director().push_scene(View::createScene());
        // The pushed scene needs a tick before view() can find its layer.
        h.tick();
        ASSERT_NE(view(), nullptr);
    }
    // Looked up on each call, so it turns null once the close-up has been popped.
    View* view() const { return h.layer<View>(); }
    // True when a scene is running, the close-up is gone from it and nothing is left on the stack
    // beneath.
    bool Popped_Back() const { return h.scene() && !view() && director().stack_depth() == 0; }
    int Pops() const { return Scene_Changes("pop"); }
};

// ---- the hastmelap --------------------------------------------------------------------------

using HastmelapTest = Closeup<Hastmelap_View>;

TEST_F(HastmelapTest, TheToolRisesAfterASecondAndTheHintTapsOnlyBeforeTheFirstTap) {
    auto* v = view();
    // The global must point to this view's hand, not to that of an earlier one.
    EXPECT_EQ(Melap_Hand, v->Hand);
    EXPECT_EQ(v->Step, 0);
    EXPECT_FLOAT_EQ(v->Tool->position().y, -340.0f);
    // Two seconds cover the wait and the rise from y -340, below the screen, to 160. Step 1 means
    // that the first tap is awaited.
    h.advance(2.0);
    EXPECT_EQ(v->Step, 1);
    EXPECT_FLOAT_EQ(v->Tool->position().y, 160.0f);
    EXPECT_EQ(v->Hand->Hand->opacity(), 0) << "the hint waits 1.1 s";
    h.advance(0.2);
    EXPECT_EQ(v->Hand->Hand->opacity(), 255);
    EXPECT_FLOAT_EQ(v->Hand->Hand->position().x, 384.0f);
    EXPECT_FLOAT_EQ(v->Hand->Hand->position().y, 185.0f);
    h.tap(kMelapTool.x, kMelapTool.y);
    // At most 16 seconds of frames. The tool is tapped again whenever it rests, so the scene plays
    // to its end while the hint is checked in every frame.
    for (int s = 0; s < 16 * 60; ++s) {
        h.tick();
        // This must come before the next line, because v dangles after the pop.
        if (Popped_Back()) break;
        ASSERT_EQ(v->Hand->Hand->opacity(), 0) << "the hint came back after " << s << " frames";
        if (v->Tool->running_action_count() == 0 && v->Step <= 5) h.tap(kMelapTool.x, kMelapTool.y);
    }
    EXPECT_TRUE(Popped_Back());
}

TEST_F(HastmelapTest, ExactlyFiveTapsBringTheFivePicturesAndThenItPopsOnce) {
    auto* v = view();
    // A finger tapping the tool every other frame for the whole scene.
    const engine::Vec2 centre{384, 512};
    // The time of the first frame in which Step is 6; it stays negative until then.
    double fifth_done = -1;
    for (int f = 0; f < 30 * 60 && !Popped_Back(); ++f) {
        // Down on even frames and up on odd ones makes 30 taps a second. Nearly all of them land
        // while the tool is busy and must be ignored, as the count of five tap sounds proves.
        if (f % 2 == 0) {
            h.down(kMelapTool.x, kMelapTool.y);
        } else {
            h.up(kMelapTool.x, kMelapTool.y);
        }
        h.tick();
        if (!Popped_Back() && v->Step == 6 && fifth_done < 0) fifth_done = h.time();
    }
    ASSERT_TRUE(Popped_Back()) << h.scene_name();
    EXPECT_EQ(Pops(), 1);
    EXPECT_EQ(Played("Tap_Sound.mp3"), 5);
    EXPECT_EQ(Played("Button_Scale.mp3"), 1) << "picture 4 grows in";
    EXPECT_EQ(Played("Sparkle_SFx.mp3"), 5);
    // The pop comes 0.3 + 0.7 + 1.5 s after the fifth tap's sequence handed over.
    const double popped = engine::trace().of_type("scene").back().t;
    // The tolerance is two and a half frames, since both times are rounded to whole frames.
    EXPECT_NEAR(popped - fifth_done, 2.5, 2.5 / 60);
    // Five more seconds would bring out a second pop, which would take away the plain scene as
    // well and end the director.
    h.advance(5);
    EXPECT_EQ(Pops(), 1);
    EXPECT_FALSE(director().ended());
}

TEST_F(HastmelapTest, EachTapBringsItsPictureToTheCentre) {
    auto* v = view();
    h.advance(2.05);
    const engine::Vec2 centre{384, 512};
    for (int k = 1; k <= 5; ++k) {
        // Before tap k, pictures k to 5 must still be away from the centre. Picture 4 is left out
        // because it arrives by growing instead of moving.
        for (int j = k; j <= 5; ++j) {
            if (j != 4) {
                EXPECT_NE(v->Picture[j - 1]->position(), centre) << "picture " << j << " before tap " << k;
            }
        }
        // Checked before the tap, so full size is expected only from k = 5 on, after tap 4 has
        // been played.
        EXPECT_EQ(v->Picture[3]->scale() == 1.0f, k > 4);
        h.tap(kMelapTool.x, kMelapTool.y);
        // With the 2.1 s below this makes 2.65 s, just more than the 1.2 + 1.4 = 2.6 s of the tap
        // and the tool change, so the next tap finds the tool at rest. After the fifth tap only
        // 1.25 s pass, which is too short for the pop.
        h.advance(0.55);
        EXPECT_EQ(v->Picture[k - 1]->position(), centre) << "picture " << k;
        EXPECT_FLOAT_EQ(v->Picture[k - 1]->scale(), 1.0f);
        // The tap plays out (1.2 s) and the tool drops and rises with the next image (1.4 s).
        h.advance(k < 5 ? 2.1 : 0.7);
        if (k < 5) {
            EXPECT_EQ(v->Step, k + 1);
            EXPECT_TRUE(Ends_With(v->Tool->texture_name(), Format("HV_Tool_%d.png", k + 1)));
            EXPECT_EQ(v->Tool->running_action_count(), 0u);
        }
    }
}

TEST_F(HastmelapTest, TouchesAwayFromTheToolOnlyLogTheirPoint) {
    h.advance(2.05);
    // Neither point hits the tool, although the second shares its column.
    h.tap(100, 800);
    h.tap(384, 600);
    EXPECT_EQ(view()->Step, 1);
    EXPECT_EQ(Played("Tap_Sound.mp3"), 0);
    std::vector<std::string> lines;
    for (auto& e : engine::trace().of_type("log"))
        if (e.get("text").rfind("X=", 0) == 0) lines.push_back(e.get("text"));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "X=100.00,Y=800.00");
    EXPECT_EQ(lines[1], "X=384.00,Y=600.00");
}

// ---- the sindoor ----------------------------------------------------------------------------

class SindoorTest : public Closeup<Sindhoor_Popup> {
protected:
    // The tool at rest and tapped; the hand on its way.
    void Use_Tool() {
        // After 1.75 s the tool has risen and rests.
        h.advance(1.75);
        // Noted before the tap, so a test can wait for moments counted from it.
        tapped_at = h.time();
        h.tap(kSindoorTool.x, kSindoorTool.y);
    }
    double tapped_at = 0;
    void Ready() {
        Use_Tool();
        // Just past the 1.3 s after which the tool has greyed out and the hand can be taken.
        h.advance(1.35);
    }
    // Presses on the hand where it is now, as it climbs while the line fills, and tells whether
    // the view began a drag. The finger stays down, so the caller has to move or lift it.
    bool Grab() {
        const engine::Vec2 p = view()->Sindoor_Hand->position();
        h.down(p.x, p.y);
        h.tick();
        return view()->Dragging;
    }
};

TEST_F(SindoorTest, TheToolWorksOnceAndGreysOut) {
    auto* v = view();
    EXPECT_EQ(Sindur_Hand, v->Hand);
    EXPECT_FLOAT_EQ(v->Sindoor_Line->percentage(), 0.0f);
    h.advance(1.75);
    EXPECT_FLOAT_EQ(v->Tool->position().y, 120.0f);
    // The tag is -1 while the tool can be used and 0 once it has been tapped.
    EXPECT_EQ(v->Tool->tag(), -1);
    h.tap(kSindoorTool.x, kSindoorTool.y);
    EXPECT_EQ(v->Tool->tag(), 0);
    EXPECT_GT(v->Sindoor_Hand->running_action_count(), 0u);
    h.advance(1.35);
    EXPECT_EQ(v->Tool->color(), engine::Color3B(50, 50, 50));
    EXPECT_FLOAT_EQ(v->Sindoor_Hand->position().x, 539.0f);
    EXPECT_FLOAT_EQ(v->Sindoor_Hand->position().y, 621.0f);
    // Three more taps must add neither a sound nor a movement of the hand.
    for (int i = 0; i < 3; ++i) {
        h.tap(kSindoorTool.x, kSindoorTool.y);
        h.advance(0.5);
    }
    EXPECT_EQ(Played("Tap_Sound.mp3"), 1);
    EXPECT_EQ(v->Sindoor_Hand->running_action_count(), 0u) << "the hand is not sent again";
    EXPECT_FLOAT_EQ(v->Sindoor_Hand->position().y, 621.0f);
}

TEST_F(SindoorTest, TheHandCannotBeTakenUntilTheToolHasGreyedOut) {
    Use_Tool();
    auto* v = view();
    // The hand arrives after 1 s, the tool greys out by 1.3 s; touches before that do nothing.
    for (double at : {0.5, 1.05, 1.25}) {
        // Waits until a fixed time after the tap. Subtracting the current time takes out the
        // frames the round before has used, which would otherwise add up.
        h.advance(tapped_at + at - h.time());
        EXPECT_FALSE(Grab()) << "at " << at;
        h.move(539, 700);
        h.tick();
        h.up(539, 700);
        h.tick();
        EXPECT_FLOAT_EQ(v->Sindoor_Line->percentage(), 0.0f) << "at " << at;
    }
    // The last try began 1.25 s after the tap and took three frames, so this leads to about 1.4 s,
    // past the greying out.
    h.advance(0.1);
    EXPECT_TRUE(Grab());
}

// Twenty move events fill the line, however far each one goes and however they are spread.
TEST_F(SindoorTest, TwentyMoveEventsFillTheLineHoweverSlowOrFast) {
    struct Stroke {
        const char* what;
        float step;  // units per move event
        int per_frame;
    };
    // Twenty events travel 10 units when slow, 4000 when fast, and 200 downwards in the last case.
    // A per_frame of 20 puts all of them into a single frame.
    const Stroke strokes[] = {{"slow", 0.5f, 1}, {"fast", 200.0f, 1}, {"many in a frame", 2.0f, 20}, {"backwards", -10.0f, 2}};
    for (const Stroke& s : strokes) {
        // Every stroke gets a fresh popup with an empty line. The one left by the setup or by the
        // stroke before is replaced by a plain scene first.
        director().replace_scene(engine::Scene::create());
        h.tick();
        director().push_scene(Sindhoor_Popup::createScene());
        h.tick();
        Ready();
        auto* v = view();
        // The trace keeps the sounds of earlier strokes, so the burst is counted from here.
        const int sparkles = Played("Sparkle_SFx.mp3");
        ASSERT_TRUE(Grab()) << s.what;
        engine::Vec2 p{539, 621};
        for (int i = 1; i <= 20; ++i) {
            p.y += s.step;
            h.move(p.x, p.y);
            // Checked without a tick in between, so the event itself must fill the line. Each adds
            // 5 and lifts the hand by 5 from y 621: after 7 events the line is at 35 and the hand
            // at 656.
            EXPECT_FLOAT_EQ(v->Sindoor_Line->percentage(), 5.0f * float(i)) << s.what << " move " << i;
            EXPECT_FLOAT_EQ(v->Sindoor_Hand->position().y, 621.0f + 5.0f * float(i)) << s.what;
            if (i % s.per_frame == 0) h.tick();
        }
        // A full line ends the drag by itself, with the finger still down; the move that follows
        // must change nothing.
        EXPECT_FALSE(v->Dragging) << "full: " << s.what;
        h.move(p.x, p.y + 30);
        h.tick();
        EXPECT_FLOAT_EQ(v->Sindoor_Line->percentage(), 100.0f);
        h.advance(0.05);
        EXPECT_EQ(Played("Sparkle_SFx.mp3"), sparkles + 1) << "one star burst: " << s.what;
        h.up(p.x, p.y);
        h.tick();
    }
}

TEST_F(SindoorTest, LiftingTheFingerStopsTheFillingAndTouchingTheHandAgainContinues) {
    Ready();
    auto* v = view();
    ASSERT_TRUE(Grab());
    // Seven moves of 5 each bring the line to 35, although the finger itself travels much further.
    for (int i = 0; i < 7; ++i) {
        h.move(539, 630 + 10 * i);
        h.tick();
    }
    h.up(539, 700);
    h.tick();
    EXPECT_FLOAT_EQ(v->Sindoor_Line->percentage(), 35.0f);
    EXPECT_FALSE(v->Dragging);
    // Moves of a finger that started away from the hand fill nothing.
    h.down(200, 300);
    h.tick();
    for (int i = 0; i < 5; ++i) {
        h.move(200, 310 + 10 * i);
        h.tick();
    }
    h.up(200, 360);
    h.tick();
    EXPECT_FLOAT_EQ(v->Sindoor_Line->percentage(), 35.0f);
    h.advance(1.0);
    ASSERT_TRUE(Grab()) << "the hand, now 35 units higher, is taken again";
    // Thirteen moves add the missing 65. The hand ends at 621 + 100 = 721, so the break in the
    // drag has lost nothing.
    for (int i = 0; i < 13; ++i) {
        h.move(539, 700 + i);
        h.tick();
    }
    EXPECT_FLOAT_EQ(v->Sindoor_Line->percentage(), 100.0f);
    EXPECT_FLOAT_EQ(v->Sindoor_Hand->position().y, 721.0f);
}

TEST_F(SindoorTest, TheFullLineSendsTheHandAwayAndPopsOnce) {
    Ready();
    ASSERT_TRUE(Grab());
    for (int i = 0; i < 20; ++i) {
        h.move(539, 630 + i);
        h.tick();
    }
    // Taken at the end of the frame in which the line became full; the pop is due 2.7 s later.
    const double full = h.time();
    h.up(539, 650);
    h.tick();
    // Touches on the leaving hand do nothing.
    const engine::Vec2 p = view()->Sindoor_Hand->position();
    h.down(p.x, p.y);
    h.tick();
    EXPECT_FALSE(view()->Dragging);
    h.up(p.x, p.y);
    // Four seconds are the limit for waiting, so a view that never pops fails the next check
    // instead of hanging.
    for (int f = 0; f < 4 * 60 && !Popped_Back(); ++f) h.tick();
    ASSERT_TRUE(Popped_Back());
    EXPECT_NEAR(engine::trace().of_type("scene").back().t - full, 2.7, 2.5 / 60);
    // Long enough for a second pop to show if the leaving hand or the late touch had started one.
    h.advance(3);
    EXPECT_EQ(Pops(), 1);
}

}  // namespace
}  // namespace mandap_test
