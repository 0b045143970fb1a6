// Level 2, the invitation card: four stacked layers (colour, decoration, icon, pattern) and
// a thumbnail for each at the left edge. A tap on a thumbnail shows the next image of its
// layer's series of ten; once every thumbnail has been tapped the level completes, one
// second after the last tap.
#pragma once

#include <array>
#include <string>

#include "common/Activity_Scene.h"

namespace engine {
class Sprite;
class ProgressTimer;
}  // namespace engine

extern Hand_Indication* CD_Hand;
extern Setting_Panal* setting_CD;

class Card_Decoration : public Activity_Scene {
public:
    static engine::Scene* createScene();

    static constexpr int kCategories = 4;
    static constexpr int kSeries = 10;  // images 1 to 10 of each layer
    enum Category { Colour = 1, Decoration, Icon, Pattern };

    bool OnTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void OnTouchEnd(engine::Touch* touch, engine::Event* event) override;
    void View_Done();

    // Image n of category k ("%s%d.png" from its prefix).
    std::string Image(int k, int n) const;

    engine::Sprite* Background = nullptr;
    std::array<std::string, kCategories> Prefix;
    std::array<engine::Sprite*, kCategories> Card_Layer{};  // category k is [k - 1]
    engine::ProgressTimer* Colour_Wipe = nullptr;
    engine::Sprite* Design_Overlay = nullptr;
    std::array<engine::Sprite*, kCategories> Thumb{};
    // The image number each category shows next is its counter + 1 (wrapping after 10).
    std::array<int, kCategories> Counter{};
    std::array<bool, kCategories> Done{};

protected:
    Scene_Globals Globals() override;
    void Set_Defaults() override;
    void Build_Content() override;

private:
    void Tap_Thumb(int k);
    void Change_Layer(int k, int n);
};
