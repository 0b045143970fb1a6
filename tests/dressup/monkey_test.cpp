// Seeded random play inside the make-up and dress-up levels: taps, drags and stray releases
// aimed at the category buttons, the arrows, the item list, the close button, the reward
// popup and the menu panel, with back keys and host reports of watched videos. Whenever the
// player ends up outside the level, it is started again, so every event lands in it.
#include <cstdio>
#include <random>

#include "tests/dressup/dressup_fixture.h"
#include "tests/support/scene_monkey.h"

namespace dressup_test {
namespace {

using engine::director;

// Design points are squashed about the middle of the screen, then flipped to y down. Design y 512
// stays at 512 whatever kSquash is, while y 0 lands at 512 + 512 * kSquash, near the lower edge.
inline Vec2 View_Of_Design(Vec2 d) { return {d.x, 1024 - (512 + Activity_Scene::kSquash * (d.y - 512))}; }
// World points need only the flip: world y 1000 becomes window y 24.
inline Vec2 View_Of_World(Vec2 w) { return {w.x, 1024 - w.y}; }

class Dressup_Monkey : public ::testing::TestWithParam<unsigned> {
protected:
    // The harness has to stay above the monkey: members are built in declaration order, and m is
    // constructed from h.
    engine::Harness h;
    // Host reports of watched videos among the gestures, which are in window points.
    test_support::Scene_Monkey m{h, GetParam(), {.kinds = 200, .special = 3, .stray = 10, .tap = 150,
                                                 .drag_frames = 30, .view_points = true}};
    int restarts = 0, opened = 0;
    // The panel state at the last check. Comparing with it makes opened count changes from closed
    // to open, not the events during which the panel stays open.
    bool was_open = false;

    void SetUp() override {
        reset_globals();
        progress::write_unlock_defaults();
        First_Time = 1;
        engine::trace().set_keep_in_memory(false);
        engine::audio().set_keep_log(false);
    }
    void TearDown() override { reset_globals(); }

    float U(float lo, float hi) { return m.U(lo, hi); }
    int I(int lo, int hi) { return m.I(lo, hi); }

    // A point of the level's own controls, in window points with y down.
    virtual Vec2 Aim_Scene() = 0;
    virtual bool In_Level() const = 0;
    virtual void Start() = 0;
    virtual void Check_Scene() = 0;

    Vec2 Aim() {
        // The draw comes last in the condition, so the random sequence advances for it only while
        // a popup is up. Of 100 targets then, about 60 go to the popup, 42 to Yes and 18 to No,
        // and the rest fall through to the level behind it.
        if (Reward_Popup* p = Popup(); p && Open_Reward && I(0, 9) < 6)
            return View_Of_World(World_Centre(I(0, 9) < 7 ? p->Yes_Button : p->No_Button));
        // Out of 30 draws one goes to the row at design y 1000, three go anywhere in the window
        // and 26 to the level's own controls.
        switch (I(0, 29)) {
            case 0: {
                const float xs[] = {60, 150, 240, 700};
                return View_Of_Design({xs[I(0, 3)], 1000});
            }
            case 1: case 2: case 3: return {U(0, 768), U(0, 1024)};
            default: return Aim_Scene();
        }
    }
    // Null makes Aim skip its popup branch, which is what a level without a reward popup wants.
    virtual Reward_Popup* Popup() const { return nullptr; }

    // A failed ASSERT returns from this helper alone, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE to stop as well.
    static void Check_Panel(const Category_Panel& side, Vec2 closed_at, Vec2 open_at) {
        const int state = side.State->tag();
        ASSERT_TRUE(state == Category_Panel::kClosed || state == Category_Panel::kOpen) << state;
        ASSERT_GE(side.Category(), 0);
        ASSERT_LT(side.Category(), side.Count());
        // The upper bound includes kItems because the items are numbered from 1; 0 is the state
        // with no item chosen.
        ASSERT_GE(side.Selected(), 0);
        ASSERT_LE(side.Selected(), Category_Panel::kItems);
        // While the panel is busy it may be anywhere between its two places, so the position is
        // compared only at rest.
        if (!side.Busy()) {
            ASSERT_TRUE(Near(side.Panel->position(), side.Is_Open() ? open_at : closed_at, 0.5f));
        }
        for (int c = 0; c < side.Count(); ++c) {
            const Wardrobe_Category& w = side.Category_Data(c);
            ASSERT_GE(*w.choice, 0);
            ASSERT_LE(*w.choice, Category_Panel::kItems);
            // The sprite must agree with the stored choice: prefix MV_HAIR_SIDE_USE_ and choice 4
            // give MV_HAIR_SIDE_USE_4.png.
            ASSERT_EQ(w.worn->texture_name(), Format("%s%d.png", w.worn_prefix.c_str(), *w.choice));
        }
    }
    void Check_Sane() {
        ASSERT_NO_FATAL_FAILURE(m.Check_Common(0));
        for (int e = 0; e < bride_look::kEntries; ++e) {
            ASSERT_GE(Even_Odd_Maintain[e], 0) << e;
            ASSERT_LE(Even_Odd_Maintain[e], Category_Panel::kItems) << e;
        }
        // Needs no wrapper of its own: it is the last step, and the one in Run sees its fatal
        // failures too.
        Check_Scene();
    }

    void Run(int events) {
        Start();
        for (int event = 0; event < events; ++event) {
            m.Gesture([this] { return Aim(); }, nullptr,
                      [] { Complete_Ad = true; });  // the host reports a video watched to the end
            // Checked before any restart, so the level may already be gone here; that is why each
            // Check_Scene returns early without a view.
            ASSERT_NO_FATAL_FAILURE(Check_Sane()) << "event " << event;
            // A running transition is left to finish first, so a scene change is never replaced
            // halfway.
            if (!In_Level() && !director().transition()) {
                // Left by back, home, level, replay or next: into the level again.
                Start();
                // Lets the new level come in before the next gesture is aimed at it.
                m.Frames(90);
                ++restarts;
            }
        }
    }
};

class Makeup_Monkey : public Dressup_Monkey {
protected:
    // Looked up on each use and never stored, since a restart replaces the layer.
    Makeup_View* View() const { return h.layer<Makeup_View>(); }
    bool In_Level() const override { return View() != nullptr; }
    Reward_Popup* Popup() const override { return View() ? View()->Popup : nullptr; }
    void Start() override {
        // A new level starts with its panel closed, so the first opening counts even if the last
        // check saw an open one.
        was_open = false;
        Selected_Level = 8;
        director().replace_scene(Makeup_View::createScene());
    }
    Vec2 Aim_Scene() override {
        Makeup_View* v = View();
        if (!v) return {U(0, 768), U(0, 1024)};
        // One draw in six each goes to a category button, an arrow and the close button; the other
        // half goes to the items.
        switch (I(0, 5)) {
            case 0: return View_Of_Design(v->Categories.Home(I(1, Makeup_View::kCategories)));
            case 1: return View_Of_Design((I(0, 1) ? v->Next_Arrow : v->Previous_Arrow)->position());
            case 2: return View_Of_World(World_Centre(v->Side.Close));
            default: {
                // Items in view, or far along the list where a drag brings them.
                const Vec2 p = View_Of_World(World_Centre(v->Side.Items[I(1, Category_Panel::kItems)]));
                // Clamping keeps the gesture inside the window: an item centred at y 1500 is aimed
                // at y 1024, on the edge.
                return {std::clamp(p.x, 0.0f, 768.0f), std::clamp(p.y, 0.0f, 1024.0f)};
            }
        }
    }
    void Check_Scene() override {
        Makeup_View* v = View();
        if (!v) return;
        ASSERT_GE(v->Page, 1);
        ASSERT_LE(v->Page, Makeup_View::kPages);
        // Closed, this panel rests 500 points below its open place; the dress-up one rests 500 to
        // the side.
        ASSERT_NO_FATAL_FAILURE(Check_Panel(v->Side, {0, -500}, {0, 0}));
        opened += v->Side.Is_Open() && !was_open;
        was_open = v->Side.Is_Open();
        const int hair = Even_Odd_Maintain[bride_look::kHair];
        // Hair styles 3 and 8 are the ones with a back part; with any other the back sprite must
        // have no texture at all.
        ASSERT_EQ(v->Back_Hair->texture() != nullptr, hair == 3 || hair == 8) << hair;
    }
};

TEST_P(Makeup_Monkey, TwentyThousandEventsLeaveTheLevelSane) {
    Run(20000);
    // At most 9, three items in each of three categories. It is printed and not asserted, since it
    // depends on the seed.
    int open_keys = 0;
    for (int c : {8, 10, 11})
        for (int n : {4, 7, 10}) open_keys += engine::store().get_bool(progress::makeup_open_key(c, n));
    // These floors catch a run that passes only because the gestures hardly reached anything.
    EXPECT_GT(restarts, 5);
    EXPECT_GT(opened, 20) << "the monkey hardly ever opened the item panel";
    std::printf("make-up monkey %u: %d restarts, %d panel openings, %d items unlocked\n", GetParam(), restarts,
                opened, open_keys);
}

INSTANTIATE_TEST_SUITE_P(Level8, Makeup_Monkey, ::testing::Values(7u, 2024u, 31337u));

class Bride_Monkey : public Dressup_Monkey {
protected:
    Bride_Dressup_View* View() const { return h.layer<Bride_Dressup_View>(); }
    bool In_Level() const override { return View() != nullptr; }
    void Start() override {
        was_open = false;
        Selected_Level = 9;
        director().replace_scene(Bride_Dressup_View::createScene());
    }
    Vec2 Aim_Scene() override {
        Bride_Dressup_View* v = View();
        if (!v) return {U(0, 768), U(0, 1024)};
        // One target in three is a category button, the others are items.
        if (I(0, 2) == 0)
            return View_Of_World(World_Centre(v->Category_Button[I(0, Bride_Dressup_View::kCategories - 1)]));
        const Vec2 p = View_Of_World(World_Centre(v->Side.Items[I(1, Category_Panel::kItems)]));
        return {std::clamp(p.x, 0.0f, 768.0f), std::clamp(p.y, 0.0f, 1024.0f)};
    }
    void Check_Scene() override {
        Bride_Dressup_View* v = View();
        if (!v) return;
        ASSERT_NO_FATAL_FAILURE(Check_Panel(v->Side, {500, 0}, {0, 0}));
        opened += v->Side.Is_Open() && !was_open;
        was_open = v->Side.Is_Open();
        // Entries only shown here keep what they had.
        for (int e : {bride_look::kEyelash, bride_look::kEyeball, bride_look::kEyeshadow, bride_look::kBlush,
                      bride_look::kLipstick})
            ASSERT_EQ(Even_Odd_Maintain[e], 0) << e;
    }
};

TEST_P(Bride_Monkey, TwentyThousandEventsLeaveTheLevelSane) {
    Run(20000);
    EXPECT_GT(restarts, 5);
    EXPECT_GT(opened, 20);
    std::printf("dress-up monkey %u: %d restarts, %d first openings\n", GetParam(), restarts, opened);
}

INSTANTIATE_TEST_SUITE_P(Level9, Bride_Monkey, ::testing::Values(7u, 2024u, 31337u));

}  // namespace
}  // namespace dressup_test
