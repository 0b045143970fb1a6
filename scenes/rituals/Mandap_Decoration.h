// Level 14, the ceremony in the mandap: bride and groom on two chairs either side of the
// fire pit, and seven ritual steps in a fixed order, each with its own tool rising into one
// slot at the bottom centre: the tilak, the garlands, the bandhan, the hastmelap (pushed
// over this scene), the mangalsutra, the sindoor (pushed too) and the phera picture, which
// covers the screen and dissolves in tiles from the bottom up. Then the level is complete.
#pragma once

#include <array>

#include "common/Activity_Scene.h"
#include "common/Garland_Pair.h"

namespace engine {
class Sprite;
class ProgressTimer;
class GridNode;
}  // namespace engine
class Held_Item;

extern Hand_Indication* MD_Hand;
extern Setting_Panal* stn_Panel;

class Mandap_Decoration : public Activity_Scene {
public:
    static engine::Scene* createScene();

    static constexpr int kTools = 7;
    static constexpr int kFinished = 8;
    static constexpr int kFireFrames = 25;
    enum Ritual { Tilak = 1, Garland, Bandhan, Hastmelap, Mangalsutra, Sindoor, Phera };

    bool OnTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void OnTouchMove(engine::Touch* touch, engine::Event* event) override;
    void OnTouchEnd(engine::Touch* touch, engine::Event* event) override;
    // Slides the previous step's tool out and step n's in; at the finished step, completes.
    void Tool_Entry_Exit(int n);

    engine::Sprite* Background = nullptr;
    std::array<engine::Sprite*, 2> Carpet{};
    std::array<engine::Sprite*, 2> Chair{};
    std::array<engine::Sprite*, 2> Figure{};
    std::array<engine::Sprite*, 2> Tilak_Mark{};
    std::array<engine::Sprite*, 2> Mala{};
    std::array<engine::Sprite*, 3> Kund{};  // Kund[1] carries the fire
    engine::Sprite* Tilak_Hand = nullptr;
    engine::ProgressTimer* Bandhan_Knot = nullptr;
    engine::Sprite* Sindoor_Mark = nullptr;
    engine::Sprite* Mangalsutra_Item = nullptr;
    engine::Sprite* Kalash = nullptr;
    engine::Sprite* Plate = nullptr;
    engine::Sprite* Tool_Panel = nullptr;
    std::array<engine::Sprite*, kTools> Tool{};  // tool k is Tool[k - 1]
    engine::GridNode* Phera_Grid = nullptr;
    engine::Sprite* Phera_Picture = nullptr;
    Held_Item* Held = nullptr;
    std::array<engine::Vec2, 2> Tilak_Stop{};

    int Step = 1;
    bool Dragging = false;

protected:
    Scene_Globals Globals() override;
    void Set_Defaults() override;
    void Build_Content() override;

private:
    bool Busy() const;
    void Walk_Tilak_Hand();
    void Open_Hastmelap();
    void Open_Sindoor();
    void Show_Phera();
    void Pick_Up(const char* image);
    void Next_Step();
    // The dragged item of the current step meets its target: true when it was placed.
    bool Try_Drop();
    void Place_Bandhan();
    void Place_Mangalsutra();
    void Complete();

    Garland_Pair Garlands;
};
