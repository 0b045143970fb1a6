// Level 9: the bride dressed. The small standing bride wears her dress and the whole make-up
// of level 8; a list of seven categories down the left edge brings in the item panel from the
// right, which afterwards swaps its items through a slide out and in. The choices are the
// run's shared Even_Odd_Maintain, so level 8 shows what is chosen here and the reverse.
#pragma once

#include <array>

#include "common/Activity_Scene.h"
#include "common/Category_Panel.h"
#include "scenes/dressup/Bride_Look.h"

namespace engine {
class Sprite;
}

class Bride_Dressup_View : public Activity_Scene {
public:
    static constexpr int kCategories = 7;

    static engine::Scene* createScene();

    void OnTouchEnd(engine::Touch* touch, engine::Event* event) override;

    void Main_Panel_Event(engine::Button* sender, engine::TouchEventType type);
    void Side_Panel_Create();
    void Panel_Entry_Exit();
    void Side_Panel_Event(engine::Button* sender, engine::TouchEventType type);
    void View_Done();

    // The entry of Even_Odd_Maintain each category button (tag 0..6) chooses.
    static int Entry_Of(int tag);
    // ---- state, read by tests -----------------------------------------------------------
    int Current_Entry() const { return Entry_Of(Side.Category()); }
    int Selected_Item() const { return Side.Selected(); }
    bool Used(int tag) const { return Side.Used(tag); }
    engine::Vec2 Praise_At(int tag, int which = 0) const;

    engine::Sprite *Background = nullptr, *Carpet = nullptr, *White_Part = nullptr, *Face = nullptr;
    std::array<engine::Sprite*, bride_look::kEntries> Item_Sprite{};  // by entry, 0..11
    engine::ScrollView* Category_List = nullptr;
    std::array<engine::Button*, kCategories> Category_Button{};  // by tag
    Category_Panel Side;
    int Vertical_Offset = -7;

protected:
    Scene_Globals Globals() override;
    void Set_Defaults() override;
    void Build_Content() override;
};

extern Hand_Indication* Dressup_Hand;
extern Setting_Panal* setting_Dressup;
