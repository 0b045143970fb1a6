// The dot-connect heart of the date, pushed over Dating_View: the player traces 37 dots in
// order along a faint heart; each reached dot lights a star. One second after the last
// dot the scene pops itself and the date carries on.
#pragma once

#include <array>

#include "common/Activity_Scene.h"

namespace engine {
class Sprite;
}

extern Hand_Indication* DC_Hand;
extern Setting_Panal* setting_DC;

class Dot_connect : public Activity_Scene {
public:
    static engine::Scene* createScene();

    static constexpr int kDots = 38;  // dot 0 is a sentinel that starts connected
    static constexpr int kLastDot = kDots - 1;
    static constexpr int kDecorativeStars = 6;
    static constexpr int kConnectedTag = 0;

    bool OnTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void OnTouchMove(engine::Touch* touch, engine::Event* event) override;
    void OnTouchEnd(engine::Touch* touch, engine::Event* event) override;
    void Pop_scene();

    static bool Is_Connected(const engine::Node* dot);
    // The first dot not yet connected, or 0 when all are.
    int Next_Dot() const;

    engine::Sprite* Background = nullptr;
    engine::Sprite* Heart_Guide = nullptr;
    std::array<engine::Sprite*, kDecorativeStars> Star{};
    std::array<engine::Sprite*, kDots> Dot{};
    std::array<engine::Sprite*, kDots> Dot_Star{};
    bool Dragging = false;
    bool Popped = false;

protected:
    Scene_Globals Globals() override;
    void Set_Defaults() override;
    void Build_Content() override;

private:
    // The next dot if the point lies in its touch area, else 0.
    int Next_Dot_At(engine::Vec2 p) const;
    void Connect(int k);
};
