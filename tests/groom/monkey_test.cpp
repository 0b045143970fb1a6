// Seeded random play inside the groom dress-up and gajra levels: taps, drags and stray
// releases aimed at the category buttons, the item list, the close button, the reward popup
// and the menu panel, with back keys and host reports of watched videos. Whenever the player
// ends up outside the level, it is started again, so every event lands in it.
#include <cstdio>
#include <random>

#include "tests/groom/groom_fixture.h"
#include "tests/support/scene_monkey.h"

namespace groom_test {
namespace {

using engine::director;

inline Vec2 View_Of_Design(Vec2 d) { return {d.x, 1024 - (512 + Activity_Scene::kSquash * (d.y - 512))}; }
inline Vec2 View_Of_World(Vec2 w) { return {w.x, 1024 - w.y}; }
inline Vec2 On_Screen(Vec2 p) { return {std::clamp(p.x, 0.0f, 768.0f), std::clamp(p.y, 0.0f, 1024.0f)}; }

class Groom_Monkey : public ::testing::TestWithParam<unsigned> {
protected:
    engine::Harness h;
    // Host reports of watched videos among the gestures, which are in window points.
    test_support::Scene_Monkey m{h, GetParam(), {.kinds = 200, .special = 3, .stray = 10, .tap = 150,
                                                 .drag_frames = 30, .view_points = true}};
    int restarts = 0, openings = 0, completions = 0;
    test_support::Visit_Watch visit;  // the scene the per-visit records belong to
    bool was_open = false, was_completed = false;
    std::array<bool, 4> was_used{};

    void SetUp() override {
        reset_globals();
        progress::write_unlock_defaults();
        First_Time = 1;
        engine::trace().set_keep_in_memory(false);
        engine::audio().set_keep_log(false);
    }
    void TearDown() override {
        visit.Forget();
        reset_globals();
    }

    float U(float lo, float hi) { return m.U(lo, hi); }
    int I(int lo, int hi) { return m.I(lo, hi); }

    virtual const Activity_Scene* Scene() const = 0;
    virtual void Start() = 0;
    virtual Vec2 Aim_Scene() = 0;
    virtual void Check_Scene() = 0;

    Vec2 Aim() {
        const Activity_Scene* s = Scene();
        if (s && s->Popup && Open_Reward && I(0, 9) < 6)
            return View_Of_World(World_Centre(I(0, 9) < 7 ? s->Popup->Yes_Button : s->Popup->No_Button));
        switch (I(0, 29)) {
            case 0: {
                const float xs[] = {60, 150, 240, 700};
                return View_Of_Design({xs[I(0, 3)], 1000});
            }
            case 1: case 2: case 3: return {U(0, 768), U(0, 1024)};
            default: return s ? Aim_Scene() : Vec2{U(0, 768), U(0, 1024)};
        }
    }
    Vec2 Aim_Item(const Category_Panel& side) {
        return On_Screen(View_Of_World(World_Centre(side.Items[I(1, Category_Panel::kItems)])));
    }


    // What holds for both panels, and the records of one visit: the used flags and the
    // completion never go back.
    void Check_Panel(const Category_Panel& side, Vec2 closed_at, Vec2 open_at) {
        const int state = side.State->tag();
        ASSERT_TRUE(state == Category_Panel::kClosed || state == Category_Panel::kOpen) << state;
        ASSERT_GE(side.Category(), 0);
        ASSERT_LT(side.Category(), side.Count());
        ASSERT_GE(side.Selected(), 0);
        ASSERT_LE(side.Selected(), Category_Panel::kItems);
        if (!side.Busy()) {
            ASSERT_TRUE(Near(side.Panel->position(), side.Is_Open() ? open_at : closed_at, 0.5f));
        }
        for (int c = 0; c < side.Count(); ++c) {
            const Wardrobe_Category& w = side.Category_Data(c);
            ASSERT_GE(*w.choice, 0);
            ASSERT_LE(*w.choice, Category_Panel::kItems);
            ASSERT_EQ(w.worn->texture_name(), Format("%s%d.png", w.worn_prefix.c_str(), *w.choice));
        }
        const Activity_Scene* s = Scene();
        if (visit.New_Visit(const_cast<Activity_Scene*>(s))) {
            was_open = false;
            was_completed = false;
            was_used = {};
        }
        for (int c = 0; c < side.Count(); ++c) {
            ASSERT_TRUE(side.Used(c) || !was_used[c]) << "category " << c << " lost its done flag";
            was_used[c] = side.Used(c);
        }
        ASSERT_TRUE(s->Is_Level_Completed() || !was_completed);
        if (s->Is_Level_Completed() && !was_completed) {
            ++completions;
            ASSERT_TRUE(side.All_Used()) << "completed with a category never dressed";
        }
        was_completed = s->Is_Level_Completed();
        openings += side.Is_Open() && !was_open;
        was_open = side.Is_Open();
    }
    void Check_Sane() {
        ASSERT_NO_FATAL_FAILURE(m.Check_Common(0));
        // Neither level touches the bride's look of levels 8 and 9.
        for (int e = 0; e < kEvenOddCategories; ++e) ASSERT_EQ(Even_Odd_Maintain[e], 0) << e;
        if (Scene()) Check_Scene();
    }

    void Run(int events) {
        Start();
        for (int event = 0; event < events; ++event) {
            m.Gesture([this] { return Aim(); }, nullptr,
                      [] { Complete_Ad = true; });  // the host reports a video watched to the end
            ASSERT_NO_FATAL_FAILURE(Check_Sane()) << "event " << event;
            if (!Scene() && !director().transition()) {
                // Left by back, home, level, replay or next: into the level again.
                Start();
                m.Frames(90);
                ++restarts;
            }
        }
    }
};

class Dressup_Monkey : public Groom_Monkey {
protected:
    Dressup* View() const { return h.layer<Dressup>(); }
    const Activity_Scene* Scene() const override { return View(); }
    void Start() override {
        Selected_Level = 10;
        director().replace_scene(Dressup::createScene());
    }
    Vec2 Aim_Scene() override {
        Dressup* v = View();
        if (I(0, 2) == 0) return View_Of_Design(v->Category_Button[I(1, Dressup::kCategories)]->position());
        return Aim_Item(v->Side);
    }
    void Check_Scene() override {
        Dressup* v = View();
        ASSERT_NO_FATAL_FAILURE(Check_Panel(v->Side, {250, 0}, {0, 0}));
        ASSERT_EQ(v->Background->tag(), v->Side.Loaded() ? 1 : -1);
        // Once in, the panel never closes for good.
        if (v->Side.Loaded() && !v->Side.Busy()) {
            ASSERT_TRUE(v->Side.Is_Open());
        }
        if (!v->Side.Loaded() || v->Side.Busy()) return;
        // At rest it shows the items of its category, greyed exactly where the store says.
        const int c = v->Current_Category();
        const Wardrobe_Category& w = v->Side.Category_Data(c - 1);
        for (int n = 1; n <= Category_Panel::kItems; ++n) {
            ASSERT_EQ(v->Side.Items[n]->normal_image(), Format("%s%d.png", w.thumb_prefix.c_str(), n));
            const bool open = engine::store().get_bool(progress::dressup_open_key(c, n));
            ASSERT_EQ(v->Side.Is_Locked(n), !open) << c << "/" << n;
            ASSERT_EQ(v->Side.Locks[n]->visible(), !open) << c << "/" << n;
        }
    }
};

TEST_P(Dressup_Monkey, TwentyThousandEventsLeaveTheLevelSane) {
    Run(20000);
    int unlocked = 0;
    for (int n : {1, 4, 7}) unlocked += engine::store().get_bool(progress::dressup_open_key(1, n));
    for (int c = 2; c <= 3; ++c)
        for (int n = 1; n <= 10; ++n) ASSERT_TRUE(engine::store().get_bool(progress::dressup_open_key(c, n)));
    EXPECT_GT(restarts, 5);
    EXPECT_GT(openings, 20) << "the monkey hardly ever brought the item panel in";
    EXPECT_GT(completions, 0);
    std::printf("groom dress-up monkey %u: %d restarts, %d first openings, %d completions, %d dresses unlocked\n",
                GetParam(), restarts, openings, completions, unlocked);
}

INSTANTIATE_TEST_SUITE_P(Level10, Dressup_Monkey, ::testing::Values(7u, 2024u, 31337u));

class Gajra_Monkey : public Groom_Monkey {
protected:
    Gajra_View* View() const { return h.layer<Gajra_View>(); }
    const Activity_Scene* Scene() const override { return View(); }
    void Start() override {
        Selected_Level = 11;
        director().replace_scene(Gajra_View::createScene());
    }
    Vec2 Aim_Scene() override {
        Gajra_View* v = View();
        switch (I(0, 5)) {
            case 0: return View_Of_Design(v->Thumbnail_Home[I(1, Gajra_View::kCategories)]);
            case 1: return On_Screen(View_Of_World(World_Centre(v->Side.Close)));
            default: return Aim_Item(v->Side);
        }
    }
    void Check_Scene() override {
        Gajra_View* v = View();
        ASSERT_NO_FATAL_FAILURE(Check_Panel(v->Side, {0, -500}, {0, 0}));
        // The close button answers only while the panel is up and still.
        if (!v->Side.Is_Open()) {
            ASSERT_FALSE(v->Side.Close->is_enabled());
        }
        if (v->Side.Busy()) return;
        ASSERT_EQ(v->Side.Close->is_enabled(), v->Side.Is_Open());
        // At rest the thumbnails are out of sight while the panel is up, and home when down.
        for (int c = 1; c <= Gajra_View::kCategories; ++c) {
            engine::Sprite* t = v->Thumbnail[c];
            if (v->Side.Is_Open()) {
                ASSERT_LT(t->position().y, -200) << c;
            } else if (t->running_action_count() == 0) {
                ASSERT_TRUE(Near(t->position(), v->Thumbnail_Home[c], 0.5f)) << c;
            }
        }
    }
};

TEST_P(Gajra_Monkey, TwentyThousandEventsLeaveTheLevelSane) {
    Run(20000);
    EXPECT_GT(restarts, 5);
    EXPECT_GT(openings, 20);
    EXPECT_GT(completions, 0);
    std::printf("gajra monkey %u: %d restarts, %d openings, %d completions\n", GetParam(), restarts, openings,
                completions);
}

INSTANTIATE_TEST_SUITE_P(Level11, Gajra_Monkey, ::testing::Values(7u, 2024u, 31337u));

}  // namespace
}  // namespace groom_test
