// The category panel with the settings the make-up and bride levels do not use: choices kept
// by the scene, only putting an item on counts, and the first opening left at the list's start.
#include "tests/dressup/dressup_fixture.h"

namespace dressup_test {
namespace {

Hand_Indication* Wardrobe_Hand = nullptr;
Setting_Panal* setting_Wardrobe = nullptr;

// Two categories on a plain stand, the items sliding in from the right as in the groom's level.
class Test_Wardrobe : public Activity_Scene {
public:
    static engine::Scene* createScene() { return Make_Scene<Test_Wardrobe>(); }
    std::array<std::int32_t, 2> Choices{};
    std::array<engine::Sprite*, 2> Worn{};
    Category_Panel Side;
    int Checks = 0;

protected:
    Scene_Globals Globals() override { return {&Wardrobe_Hand, 5, &setting_Wardrobe, 10}; }
    void Build_Content() override {
        std::vector<Wardrobe_Category> wardrobe;
        const char* thumbs[] = {"DV_BRIDE_DRESS_THUMB_", "MV_HAIR_SIDE_THUMB_"};
        const char* worn[] = {"DV_BRIDE_DRESS_USE_", "MV_HAIR_SIDE_USE_"};
        for (int c = 0; c < 2; ++c) {
            Worn[c] = engine::Sprite::create();
            add_child(Worn[c], 1);
            Worn[c]->set_position({384, 400.0f + 200 * float(c)});
            wardrobe.push_back({thumbs[c], worn[c], Worn[c], &Choices[c], {{300, 300}}});
        }
        Side.Create(this,
                    {.direction = engine::ScrollDirection::vertical,
                     .closed_at = {250, 0},
                     .open_at = {0, 0},
                     .z = 3,
                     .strip_view = {170, 733},
                     .strip_at = {578.56f, 141.24f},
                     .first_image = "DV_BRIDE_DRESS_THUMB_1.png",
                     .lock_marks = true,
                     .glide = 2.0f,
                     .first_open_from_end = false,
                     .counts = Wardrobe_Counts::put_on},
                    std::move(wardrobe), {.view_done = [this] { ++Checks; }});
        const float w = Side.Items[1]->content_size().width, hh = Side.Items[1]->content_size().height;
        Side.Lay_Out({100, 90}, {0, w + 20}, {165, 11.5f * hh});
        for (int c = 0; c < 2; ++c) Side.Show_Choice(c);
    }
};

class Panel_Settings : public Dressup_Test {
protected:
    Test_Wardrobe* scene = nullptr;
    void SetUp() override {
        Dressup_Test::SetUp();
        engine::director().run_with_scene(Test_Wardrobe::createScene());
        h.tick();
        scene = h.layer<Test_Wardrobe>();
        ASSERT_NE(scene, nullptr);
        h.advance(1.2);
    }
    void Open(int c) {
        scene->Side.Panel_Entry_Exit(c);
        Settle(scene->Side);
    }
    void Tap_Item(int n) {
        Bring_Into_View(scene->Side, n);
        Tap_Node(scene->Side.Items[n]);
    }
};

TEST_F(Panel_Settings, OnlyPuttingAnItemOnCountsAndTheChoiceStaysWithTheScene) {
    scene->Choices[1] = 4;  // worn before the scene's first tap
    scene->Side.Show_Choice(1);
    Open(1);
    Tap_Item(4);
    EXPECT_EQ(scene->Choices[1], 0);
    EXPECT_EQ(scene->Worn[1]->texture_name(), "MV_HAIR_SIDE_USE_0.png");
    EXPECT_FALSE(scene->Side.Used(1)) << "taking off does not count here";
    Tap_Item(2);
    EXPECT_TRUE(scene->Side.Used(1));
    EXPECT_FALSE(scene->Side.All_Used());
    EXPECT_EQ(Even_Odd_Maintain[1], 0) << "the run's look is not touched";
    h.advance(1.1);
    EXPECT_EQ(scene->Checks, 1);
    // Without a lock key nothing is ever locked, lock marks or not.
    for (int n = 1; n <= Category_Panel::kItems; ++n) {
        EXPECT_FALSE(scene->Side.Is_Locked(n)) << n;
        EXPECT_FALSE(scene->Side.Locks[n]->visible()) << n;
    }
}

TEST_F(Panel_Settings, TheFirstOpeningStartsWhereTheListWasBuiltLaterOnesFromTheFarEnd) {
    const float top = scene->Side.Strip->min_offset().y;
    ASSERT_LT(top, 0);
    scene->Side.Panel_Entry_Exit(0);
    EXPECT_EQ(scene->Side.Strip->container()->position().y, top);
    Settle(scene->Side);
    // Without a close button a second tap swaps: out, in again from the bottom of the list.
    scene->Side.Panel_Entry_Exit(1);
    h.advance(1.0 + 2 * engine::Harness::kFrame);
    EXPECT_EQ(scene->Side.Strip->container()->position().y, 0);
    Settle(scene->Side);
    EXPECT_EQ(scene->Side.Strip->container()->position().y, top);
    EXPECT_EQ(scene->Side.Items[3]->normal_image(), "MV_HAIR_SIDE_THUMB_3.png");
}

TEST_F(Panel_Settings, AChoiceOutsideTheItemsShowsTheLookWithoutOne) {
    scene->Choices[0] = 99;
    scene->Side.Show_Choice(0);
    EXPECT_EQ(scene->Worn[0]->texture_name(), "DV_BRIDE_DRESS_USE_0.png");
    EXPECT_EQ(scene->Side.Choice(0), 0);
}

}  // namespace
}  // namespace dressup_test
