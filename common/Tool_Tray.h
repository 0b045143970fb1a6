// A tray of tool sprites. A tool's colour is its state: white usable, grey waiting or used.
// Tools pop in one after another; while a tool is in the hand its optional plate (the dish
// it was taken from) stays in its place, or, in a tray of stands, every tool sits on a
// stand that is always shown.
#pragma once

#include <functional>
#include <span>
#include <vector>

#include "engine/core/math.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

struct Tray_Tool {
    const char* image;  // in the tray
    const char* plate;  // nullptr: none
    engine::Vec2 position;
};

// How a tray looks and pops in; the defaults are the spa's.
struct Tray_Style {
    engine::Color3B grey{100, 100, 100};
    float grow = 0.2f;              // each tool's pop-in growth
    bool hidden_until_pop = false;  // a tool shows only when its turn comes
    bool stands = false;            // plates are stands: always shown, popping in with their tool
};

class Tool_Tray {
public:
    static constexpr engine::Color3B kGrey{100, 100, 100};
    static constexpr engine::Color3B kWhite{255, 255, 255};
    // The engine's standard grey, which some scenes use for waiting tools.
    static constexpr engine::Color3B kEngineGrey{166, 166, 166};

    // Slot 0 stays an empty sprite so that tool numbers index the tray directly; tools[k - 1]
    // describes tool k. Every tool and plate starts hidden (stands start shown, at scale 0).
    // `before_tool(k)` runs just before tool k is added, for scenes whose own sprites must
    // draw between the tools at the same z.
    void Create(engine::Node* parent, int z, std::span<const Tray_Tool> tools, const Tray_Style& style = {},
                const std::function<void(int k)>& before_tool = {});

    int Count() const { return static_cast<int>(tools_.size()) - 1; }
    engine::Sprite* Tool(int k) const { return tools_[k]; }
    engine::Sprite* Plate(int k) const { return plates_[k]; }
    engine::Vec2 Home(int k) const { return homes_[k]; }
    void Set_Home(int k, engine::Vec2 at);

    // Every slot stopped, hidden and shrunk to nothing.
    void Clear();
    // Visible at scale 0 (or hidden until then); after `delay` plays "Button_Scale.mp3" and
    // grows to full size in the style's time, its stand with it.
    void Pop_In(int k, float delay);
    // The first white, visible tool whose box contains the point; 0 when none.
    int Tool_At(engine::Vec2 p) const;

    void Grey(int k);
    void White(int k);
    bool Is_White(int k) const;

    // The tool leaves the tray for the hand; its plate shows.
    void Lift(int k);
    // The tool reappears and its plate hides after `seconds`, once the held sprite is home.
    void Return(int k, float seconds);

private:
    std::vector<engine::Sprite*> tools_;
    std::vector<engine::Sprite*> plates_;
    std::vector<engine::Vec2> homes_;
    Tray_Style style_;
};
