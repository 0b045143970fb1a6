// The henna scene shared by levels 6 and 7: a hand (or foot) on a pillow, three trays of
// three tools along the bottom -- soap, shower, towel; cream, shower, towel; cone, shower,
// dryer -- with a strip of ten designs between the second and third trays. All progress is
// counted on fixed points on the limb. After the dryer the level is complete and the strip
// comes back, so the player can choose another design and go through the henna tray again.
// Hand_Mahendi_View and Leg_Mahendi_View build it from their own Mahendi_Config.
#pragma once

#include <array>

#include "common/Activity_Scene.h"
#include "common/Bubble_Points.h"
#include "common/Face_Canvas.h"
#include "common/Held_Item.h"
#include "common/Reward_Popup.h"
#include "common/Tool_Tray.h"
#include "engine/ui/widget.h"
#include "scenes/mehndi/Mahendi_Config.h"

namespace engine {
class Button;
class ParticleSystem;
class ScrollView;
class Sprite;
}  // namespace engine

class Mahendi_View : public Activity_Scene {
public:
    bool OnTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void OnTouchMove(engine::Touch* touch, engine::Event* event) override;
    void OnTouchEnd(engine::Touch* touch, engine::Event* event) override;
    void Tap_Sound() override;

    // Stage 1, 2 or 4 brings in a tray; stage 3 brings up the design strip.
    void Tool_Entry_Exit(int stage);
    void Tool_Indication(int kind);
    void Tool_End();
    void Bubble_create();

    // Tool actions, once per touch move while the tool is held.
    void Soap_Method_Move();
    void Shower_Method_Move();
    void Towel_Method_Move();
    void Cream_Move();
    void Cone_Move();
    void Dryer_Move();
    // Erases the stroke between two window points from the henna canvas and places the held
    // cream or cone along it.
    void Smooth_Move(engine::Vec2 location, engine::Vec2 previous);

    void Main_Panel_Event(engine::Button* sender, engine::TouchEventType type);
    void update(float dt) override;
    void View_Done();

    // ---- state, read by tests -----------------------------------------------------------
    const Mahendi_Config& Config;
    engine::Sprite* Background = nullptr;  // also the busy timer
    engine::Sprite* Pillow = nullptr;
    engine::Sprite* Limb = nullptr;
    engine::Sprite* Bangles = nullptr;
    engine::Sprite* Tray_Panel = nullptr;
    engine::Sprite* Dust = nullptr;
    engine::Sprite* Cream_Layer = nullptr;
    engine::Sprite* Design = nullptr;
    Tool_Tray Tray;
    // The points' tags are the henna marks: -1 untouched, 0 creamed or reset by a design
    // choice, 1 painted by the cone, 2 dried.
    Bubble_Points Points;
    Held_Item* Held = nullptr;
    engine::ParticleSystem *Foam = nullptr, *Shower = nullptr, *Dryer = nullptr;
    engine::ScrollView* Strip = nullptr;
    std::array<engine::Button*, kMehndiDesigns + 1> Thumb{};  // 1 to 10
    std::array<engine::Sprite*, kMehndiDesigns + 1> Lock{};
    Face_Canvas Henna;
    Reward_Unlock Unlock;

    int Next_Stage = 1;
    bool Holding = false;
    std::array<int, kMehndiTools + 1> Counter{};
    int Current_Tool = 0;
    int Selected_Design = 1;
    bool Completion_Pending = false;

    enum class Kind { soap, shower, towel, cream, cone, dryer };
    static Kind Kind_Of(int tool);
    static const char* Use_Image(int tool);

protected:
    explicit Mahendi_View(const Mahendi_Config& config) : Config(config) {}
    void Set_Defaults() override;
    void Build_Content() override;
    bool Back_Disables_Input() const override { return Config.back_disables_input; }

private:
    void Build_Strip();
    void Pick_Up(int tool);
    void Step_Advance(int tool);
    void Pass_On(int tool);
    void Praise();
    void Hide_Drops();
    void Snapshot();
    void Park_Strip();
    void Raise_Strip();
    bool Is_Done(int tool) const { return Config.done[tool].Met(Counter[tool]); }
};
