// Level 11: the bride's hair from behind. Three category thumbnails (bun, gajra, hair
// jewellery) along the bottom raise a side panel with ten choices of the category; a choice
// is worn at once, the worn one tapped again comes off. The level completes a second after
// the last choice once every category has been dressed at least once. Nothing is locked.
#pragma once

#include <array>
#include <cstdint>

#include "common/Activity_Scene.h"
#include "common/Category_Panel.h"

namespace engine {
class Sprite;
}

class Gajra_View : public Activity_Scene {
public:
    static constexpr int kCategories = 3;
    static constexpr int kBun = 1, kGajra = 2, kJewellery = 3;
    static constexpr int kCloseTag = 50;

    static engine::Scene* createScene();

    bool OnTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void OnTouchEnd(engine::Touch* touch, engine::Event* event) override;

    void Side_Panel_Create();
    void Panel_Entry_Exit();
    void Side_Panel_Event(engine::Button* sender, engine::TouchEventType type);
    void View_Done();

    // ---- state, read by tests -----------------------------------------------------------
    int Current_Category() const { return Side.Category() + 1; }  // 1..3
    int Last_Choice() const { return Side.Selected(); }
    int Choice(int category) const { return Choices[category]; }
    bool Done(int category) const { return Side.Used(category - 1); }
    // Where every choice's star burst goes.
    static engine::Vec2 Effect_Point();

    engine::Sprite *Background = nullptr, *Bride = nullptr, *Tool_Panel = nullptr;
    std::array<engine::Sprite*, kCategories + 1> Worn{};       // 1..3
    std::array<engine::Sprite*, kCategories + 1> Thumbnail{};  // 1..3
    std::array<engine::Vec2, kCategories + 1> Thumbnail_Home{};
    Category_Panel Side;
    std::array<std::int32_t, kCategories + 1> Choices{};  // 1..3, 0: nothing worn

protected:
    Scene_Globals Globals() override;
    void Set_Defaults() override;
    void Build_Content() override;

private:
    void Thumbnails_Leave();
    void Thumbnails_Return();
};

extern Hand_Indication* Gajra_Hand;
extern Setting_Panal* setting_GAJRA;
