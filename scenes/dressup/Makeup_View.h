// Level 8: the bride's make-up. Eleven categories in four pages of buttons along the bottom;
// a category tap raises the item panel with ten items of it. Every choice is kept for the run
// in Even_Odd_Maintain, which the bride dress-up level shows and changes too.
#pragma once

#include <array>

#include "common/Activity_Scene.h"
#include "common/Category_Panel.h"
#include "common/Tool_Tray.h"

namespace engine {
class Sprite;
}

class Makeup_View : public Activity_Scene {
public:
    static constexpr int kCategories = 11;
    static constexpr int kPages = 4;
    static constexpr std::uint8_t kArrowOff = 150;

    static engine::Scene* createScene();

    bool OnTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void OnTouchEnd(engine::Touch* touch, engine::Event* event) override;
    void update(float dt) override;

    void Side_Panel_Create();
    void Tool_Entry_Exit(int page);
    void Panel_Entry_Exit();
    void Side_Panel_Event(engine::Button* sender, engine::TouchEventType type);
    void View_Done();

    // ---- state, read by tests -----------------------------------------------------------
    int Current_Category() const { return Side.Category() + 1; }  // 1..11
    int Selected_Item() const { return Side.Selected(); }
    bool Used(int category) const { return Side.Used(category - 1); }
    // Where each category's praise burst goes (window points, the vertical offset added).
    engine::Vec2 Praise_At(int category, int which = 0) const;

    engine::Sprite *Background = nullptr, *Cloth = nullptr, *Back_Hair = nullptr, *White_Part = nullptr,
                   *Body = nullptr, *Face = nullptr, *Tray_Panel = nullptr;
    std::array<engine::Sprite*, kCategories + 1> Item_Sprite{};  // 1..11
    Tool_Tray Categories;                                         // the category buttons, 1..11
    engine::Sprite *Next_Arrow = nullptr, *Previous_Arrow = nullptr;
    Category_Panel Side;
    int Page = 1;
    int Vertical_Offset = 85;

protected:
    Scene_Globals Globals() override;
    void Set_Defaults() override;
    void Build_Content() override;

private:
    bool Press_Arrow(engine::Sprite* arrow, int step);
    void Update_Back_Hair();
    void Categories_Leave();
    void Categories_Return();
};

extern Hand_Indication* Makeup_Hand;
extern Setting_Panal* setting_Makeup;
extern Reward_Popup* Rwd_Popup_MV;
