// Level 12, the installation of the Ganesh idol, a fixed sequence: ten tools come in one at
// a time and are dragged to their places; a hand puts the tilak on the idol; the laddu,
// the banana and the kalash are offered in turn, each taken from an item placed earlier;
// a tap on the thali waves it twice around the idol; flower showers end the level.
#pragma once

#include <array>

#include "common/Activity_Scene.h"

namespace engine {
class Sprite;
}  // namespace engine
class Held_Item;

extern Hand_Indication* Ganpati_HAND;
extern Setting_Panal* setting_Ganpati;

class Ganpati_Sthapan : public Activity_Scene {
public:
    static engine::Scene* createScene();

    static constexpr int kTools = 10;
    static constexpr int kAllPlaced = kTools + 1;  // the step once every tool is placed
    static constexpr int kAartiPoints = 8;
    static constexpr int kAartiMoves = 16;  // twice around the eight points
    // Items whose tags carry the offerings forward.
    static constexpr int kKalashItem = 3, kThaliItem = 4, kBananaItem = 7, kLadduItem = 8;
    // Tags of the offering chain; -1 (the default) is unplaced, 1 placed.
    static constexpr int kOffered = 2, kDone = 3;
    // The hints of the offering steps.
    enum Hint { Laddu_Hint = 1, Banana_Hint, Kalash_Hint, Aarti_Hint };
    enum Target { Laddu, Banana, Kalash };

    bool OnTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void OnTouchMove(engine::Touch* touch, engine::Event* event) override;
    void OnTouchEnd(engine::Touch* touch, engine::Event* event) override;
    void Tap_Sound() override;
    // Slides tool n - 1 out and, while tools are left, tool n in.
    void Tool_Entry_Exit(int n);
    void Indication_Use(int kind);
    void View_Done();

    engine::Sprite* Tool_Sprite(int k) const { return Tool[k - 1]; }
    engine::Sprite* Item(int k) const { return Placed[k - 1]; }
    // The tilak hand is at work: every touch is ignored.
    bool Tilak_Running() const;

    engine::Sprite* Background = nullptr;
    engine::Sprite* Carpet = nullptr;
    std::array<engine::Sprite*, kTools> Tool{};    // tool k is Tool[k - 1]
    std::array<engine::Sprite*, kTools> Placed{};  // item k is Placed[k - 1]
    std::array<engine::Sprite*, 3> Offering{};     // laddu, banana and kalash targets
    engine::Sprite* Tilak = nullptr;
    engine::Sprite* Tilak_Hand = nullptr;
    Held_Item* Held = nullptr;

    int Step = 1;
    bool Dragging = false;
    int Selected_Tool = 0;
    int Aarti_Index = 1;
    std::array<engine::Vec2, kAartiPoints + 1> Aarti_Point{};  // points 1 to 8, then home

protected:
    Scene_Globals Globals() override;
    void Set_Defaults() override;
    void Build_Content() override;

private:
    void Pick_Up_Tool(int k);
    void Pick_Up_Offering(Target t);
    void Start_Aarti();
    // The drop of whatever is carried, if it meets its place; true when it did.
    bool Try_Drop();
    // Sound, held sprite away, the place shown for good with its burst and praise.
    void Place(engine::Sprite* place);
    void Run_Tilak_Hand();
    void Return_Tool(int k);
    int Tag(int item) const;
};
