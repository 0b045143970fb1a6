/*
 * Keeps tools, plates and home positions in parallel vectors indexed by tool number, and animates
 * them with node actions. Create must come first, since the other methods index the vectors
 * without a range check. Lift and Return swap a tool with its plate, except in a tray of stands,
 * where the plate stays shown.
 */
#include "common/Tool_Tray.h"

#include "common/Tool_Pop_In.h"
#include "engine/action/action.h"
#include "engine/render/sprite.h"

using namespace engine;

void Tool_Tray::Create(Node* parent, int z, std::span<const Tray_Tool> tools, const Tray_Style& style,
                       const std::function<void(int k)>& before_tool) {
    style_ = style;
    // Three tools give four slots, and Count() then gives 3.
    const std::size_t n = tools.size() + 1;
    tools_.assign(n, nullptr);
    plates_.assign(n, nullptr);
    homes_.assign(n, Vec2{});
    for (std::size_t k = 0; k < n; ++k) {
        // Plates first, so that at equal z a tool is drawn over its plate.
        plates_[k] = Sprite::create();
        parent->add_child(plates_[k], z);
        if (k > 0 && before_tool) before_tool(int(k));
        tools_[k] = k == 0 ? Sprite::create() : Sprite::create(tools[k - 1].image);
        parent->add_child(tools_[k], z);
        tools_[k]->set_visible(false);
    }
    for (std::size_t k = 1; k < n; ++k) {
        homes_[k] = tools[k - 1].position;
        tools_[k]->set_position(homes_[k]);
        if (tools[k - 1].plate) plates_[k]->set_texture(tools[k - 1].plate);
        plates_[k]->set_position(homes_[k]);
        plates_[k]->set_visible(style_.stands);
        // Visible but at scale 0, so Pop_In only has to grow the stand.
        if (style_.stands) plates_[k]->set_scale(0);
    }
    plates_[0]->set_visible(false);
}

void Tool_Tray::Set_Home(int k, Vec2 at) {
    homes_[k] = at;
    tools_[k]->set_position(at);
    plates_[k]->set_position(at);
}

// Stopping the actions cancels a show still waiting in Pop_In or Return, which would bring the
// tool back. Plates are not touched.
void Tool_Tray::Clear() {
    for (Sprite* t : tools_) {
        t->stop_all_actions();
        t->set_visible(false);
        t->set_scale(0);
    }
}

void Tool_Tray::Pop_In(int k, float wait) {
    Sprite* t = tools_[k];
    t->set_scale(0);
    if (style_.hidden_until_pop) {
        t->set_visible(false);
        t->run_action(seq(delay(wait), show()));
    } else {
        t->set_visible(true);
    }
    // Runs beside the show action with the same wait, so the tool appears as its growth begins.
    Pop_In_Tool(t, wait, style_.grow);
    if (style_.stands) plates_[k]->run_action(seq(delay(wait), scale_to(style_.grow, 1.0f)));
}

// Where boxes overlap, the lowest tool number wins.
int Tool_Tray::Tool_At(Vec2 p) const {
    for (int k = 1; k <= Count(); ++k)
        if (tools_[k]->visible() && Is_White(k) && tools_[k]->bounding_box().contains(p)) return k;
    return 0;
}

// The style's grey must differ from kWhite, or Tool_At would still offer the tool.
void Tool_Tray::Grey(int k) { tools_[k]->set_color(style_.grey); }
void Tool_Tray::White(int k) { tools_[k]->set_color(kWhite); }
bool Tool_Tray::Is_White(int k) const { return tools_[k]->color() == kWhite; }

void Tool_Tray::Lift(int k) {
    tools_[k]->set_visible(false);
    if (!style_.stands) plates_[k]->set_visible(true);
}

// Both actions share one delay, so tool and plate change places together.
void Tool_Tray::Return(int k, float seconds) {
    tools_[k]->run_action(seq(delay(seconds), show()));
    if (!style_.stands) plates_[k]->run_action(seq(delay(seconds), hide()));
}
