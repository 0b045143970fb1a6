// The screen every level is entered through: a short loading animation, an optional
// full-screen advertisement, then the level's scene. The first one of a process plays the
// start-up animation instead and opens the main menu.
#pragma once

#include <array>

#include "engine/core/node.h"
#include "engine/input/dispatcher.h"

class Loading_Screen : public engine::Layer {
public:
    static engine::Scene* createScene(int level, bool showAd);

    bool init() override;

    void Loading_Effect(bool showAd);
    void Show_Ad();
    void Replace_Level();
    void hIDE_scREEN();

    bool OnTouchBegan(engine::Touch& touch, engine::Event& event);
    void OnTouchMove(engine::Touch& touch, engine::Event& event);
    void OnTouchEnd(engine::Touch& touch, engine::Event& event);
    void onKeyRealeased(engine::KeyCode key, engine::Event& event);

    // For tests and tools.
    int level() const { return Level_No; }
    engine::Node* heart() const { return Heart; }
    engine::Node* outline() const { return OutLine; }
    engine::Node* ad_badge() const { return Ad_Badge; }
    engine::Node* progress_bar() const { return Progress; }
    engine::Node* blank_dot(int i) const { return Blank_Dot[i]; }
    engine::Node* fill_dot(int i) const { return Fill_Dot[i]; }

    static constexpr int kDots = 5;

private:
    Loading_Screen(int level, bool showAd) : Level_No(level), Show_Ad_Flag(showAd) {}
    friend class engine::Node;

    int Level_No;
    bool Show_Ad_Flag;
    engine::Vec2 Touch_Point;

    engine::Node* Background = nullptr;
    engine::Node* Logo = nullptr;
    engine::Node* Name = nullptr;
    engine::Node* Progress = nullptr;
    engine::Node* Heart = nullptr;
    engine::Node* OutLine = nullptr;
    std::array<engine::Node*, kDots> Blank_Dot{};
    std::array<engine::Node*, kDots> Fill_Dot{};
    engine::Node* Ad_Badge = nullptr;
};
