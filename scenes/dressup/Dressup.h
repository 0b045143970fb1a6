// Level 10: the groom dressed. Three category buttons down the left edge (dress, safa,
// carpet) bring in the item panel from the right, which stays in and afterwards swaps its items
// through a slide out and in. Dresses 1, 4 and 7 open with a rewarded video. The choices are
// the scene's own and start empty at every visit.
#pragma once

#include <array>
#include <cstdint>

#include "common/Activity_Scene.h"
#include "common/Category_Panel.h"

namespace engine {
class Sprite;
}

class Dressup : public Activity_Scene {
public:
    static constexpr int kCategories = 3;
    static constexpr int kDress = 1, kSafa = 2, kCarpet = 3;
    static constexpr int kLift = 100;  // added to the groom's and his items' y, window points

    static engine::Scene* createScene();

    bool OnTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void OnTouchEnd(engine::Touch* touch, engine::Event* event) override;
    void update(float dt) override;

    void Side_Panel_Create();
    void Panel_Entry_Exit();
    void Side_Panel_Event(engine::Button* sender, engine::TouchEventType type);
    void View_Done();

    // ---- state, read by tests -----------------------------------------------------------
    int Current_Category() const { return Side.Category() + 1; }  // 1..3
    int Selected_Item() const { return Side.Selected(); }
    int Choice(int category) const { return Choices[category]; }
    bool Used(int category) const { return Side.Used(category - 1); }
    // Where each category's praise burst goes (window points, the lift added).
    engine::Vec2 Praise_At(int category) const;

    engine::Sprite *Background = nullptr, *Groom = nullptr;
    std::array<engine::Sprite*, kCategories + 1> Item_Sprite{};      // 1..3
    std::array<engine::Sprite*, kCategories + 1> Category_Button{};  // 1..3
    Category_Panel Side;
    std::array<std::int32_t, kCategories + 1> Choices{};  // 1..3, 0: nothing chosen

protected:
    Scene_Globals Globals() override;
    void Set_Defaults() override;
    void Build_Content() override;
};

extern Hand_Indication* Dress_Hand;
extern Setting_Panal* setting_DRESS;
extern Reward_Popup* Rwd_Popup_GDV;
