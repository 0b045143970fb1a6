// Level 13, the stage: style its top decoration, backdrop and carpet; seat the bride and the
// groom on it; hang a garland on each of them. Each phase has its own tools on the panel.
#pragma once

#include <array>

#include "common/Activity_Scene.h"
#include "common/Garland_Pair.h"

namespace engine {
class Sprite;
class ProgressTimer;
}  // namespace engine
class Held_Item;

extern Hand_Indication* SD_Hand;
extern Setting_Panal* setting_SD;

class Stage_Decoration : public Activity_Scene {
public:
    static engine::Scene* createScene();

    static constexpr int kStyles = 3;  // decoration, vintage, carpet: tools 1 to 3
    static constexpr int kTools = 6;   // then the bride, the groom and the garland
    static constexpr int kGarlandTool = 6;
    enum Phase { Styling, Seating, Garlands, Done };

    bool OnTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void OnTouchMove(engine::Touch* touch, engine::Event* event) override;
    void OnTouchEnd(engine::Touch* touch, engine::Event* event) override;

    // The number of designs of a category (its images 1 to n, after the bare image 0).
    static int Designs(int category);
    // Where figure f (0 or 1) takes a carried figure: a small zone just above its middle.
    engine::Rect Drop_Zone(int f) const;
    Phase Current_Phase() const { return Phase_Now; }

    engine::Sprite* Background = nullptr;
    std::array<engine::Sprite*, kStyles> Style{};
    engine::ProgressTimer* Carpet_Wipe = nullptr;
    engine::Sprite* Tool_Panel = nullptr;
    std::array<engine::Sprite*, kTools> Tool{};  // tool k is Tool[k - 1]
    std::array<engine::Sprite*, 2> Figure{};
    Garland_Pair Garland;
    engine::Sprite* Next_Button = nullptr;
    Held_Item* Held = nullptr;

    std::array<int, kStyles> Image_Counter{};
    std::array<bool, kStyles> Styled{};
    bool Dragging = false;
    int Selected_Tool = 0;

protected:
    Scene_Globals Globals() override;
    void Set_Defaults() override;
    void Build_Content() override;

private:
    bool Style_Tool_Fits(int k) const;
    bool Drag_Tool_Fits(int k) const;
    void Tap_Style(int k);
    void Tap_Next();
    void Pick_Up(int k);
    void Try_Seat(int k);
    void Try_Hang();
    void Release(int k);

    Phase Phase_Now = Styling;
};
