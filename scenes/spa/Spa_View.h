// The face spa shared by levels 4 and 5: a face in the middle, a tray of six tool sets along
// the bottom with arrows between sets, sixteen tool uses, then the level is complete.
// Bridal_Spa_View and Groom_Spa_View build it from their own Spa_Config.
#pragma once

#include <array>

#include "common/Activity_Scene.h"
#include "common/Bubble_Points.h"
#include "common/Face_Canvas.h"
#include "common/Held_Item.h"
#include "common/Tool_Tray.h"
#include "scenes/spa/Spa_Config.h"

namespace engine {
class Sprite;
class ParticleSystem;
}  // namespace engine

class Spa_View : public Activity_Scene {
public:
    bool OnTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void OnTouchMove(engine::Touch* touch, engine::Event* event) override;
    void OnTouchEnd(engine::Touch* touch, engine::Event* event) override;
    void Tap_Sound() override;

    void Tool_Entry_Exit(int set);
    void Visit_Data();
    void Reset_Date();
    void Tool_End();
    void View_Done();

    // Tool actions, once per touch move while the tool is held.
    void Bubble_create();
    void Smooth_Move(engine::Vec2 location, engine::Vec2 previous);
    void Cream_Move();
    void Shower_Method_Move();
    void Towel_Method_Move();
    void Pimple_Remover();
    void Eyebrow_Method();
    void EyeMask_Method();
    void Cucumber_Method();
    void Lemon_Method();
    void Steamer_Method();
    void Spray_Method();

    // ---- state, read by tests -----------------------------------------------------------
    const Spa_Config& Config;
    engine::Sprite* Background = nullptr;  // also the busy timer; its tag is the recapture mark
    engine::Sprite* Character = nullptr;
    std::array<engine::Sprite*, 3> Dust{};
    std::array<engine::Sprite*, 5> Pimples{};
    engine::Sprite* Treatment = nullptr;
    engine::Sprite* Tray_Panel = nullptr;
    std::array<engine::Sprite*, 10> Hairs{};
    engine::Sprite* Eye_Dirt = nullptr;
    std::array<engine::Sprite*, 2> Eye_Pads{}, Cucumbers{}, Lemons{};
    Tool_Tray Tray;
    Bubble_Points Points;
    Held_Item* Held = nullptr;
    engine::ParticleSystem *Foam = nullptr, *Shower = nullptr, *Steam = nullptr, *Spray = nullptr;
    Face_Canvas Face;
    engine::Sprite *Next_Arrow = nullptr, *Previous_Arrow = nullptr;

    int Set_Number = 1;
    std::array<int, kSpaTools + 1> Counter{};
    std::array<bool, kSpaTools + 1> Done{};
    int Current_Tool = 0;
    bool Holding = false;
    // Soap and face masks mark the points; the steamer and the spray each keep their own
    // marks, so abandoning one halfway never blocks the other.
    Point_Marks Cream_Marks, Steam_Marks, Spray_Marks;

protected:
    explicit Spa_View(const Spa_Config& config) : Config(config) {}
    void Set_Defaults() override;
    void Build_Content() override;

private:
    enum class Kind { cream, shower, towel, pimple, plucker, eye_pads, cucumber, steamer, lemon, spray };
    static Kind Kind_Of(int tool);
    void Pick_Up(int tool);
    bool Busy() const;
    bool Press_Arrow(engine::Sprite* arrow, int step);
    void Finish_Praise();
    void Place_On_Eye(std::array<engine::Sprite*, 2>& slots, int tool);
    void Treat_With(const engine::Rect& area, Point_Marks& marks, int tool);
    // The set (1 to 3) a washing tool belongs to.
    static int Set_Of(int tool) { return (tool - 1) / 3 + 1; }
};
