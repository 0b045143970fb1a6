#include "engine/fx/tile_fade.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/fx/grid_node.h"

namespace engine {

namespace {

// Height of the band of part-faded rows, as a fraction of the node.
constexpr float kBand = 0.2f;

class FadeOutUpTiles : public IntervalAction {
public:
    FadeOutUpTiles(float duration, int columns, int rows)
        : IntervalAction(duration), cols_(std::max(1, columns)), rows_(std::max(1, rows)) {}
    void start(Node* target) override {
        IntervalAction::start(target);
        grid_ = dynamic_cast<GridNode*>(target);
        if (grid_) grid_->set_grid(cols_, rows_);
    }
    void update(float t) override {
        if (!grid_ || !grid_->has_grid()) return;
        for (int row = 0; row < rows_; ++row) grid_->set_row_opacity(row, fade_out_up_opacity(row, rows_, t));
    }

private:
    int cols_, rows_;
    GridNode* grid_ = nullptr;
};

class GridOff : public InstantAction {
public:
    void execute() override {
        if (auto* g = dynamic_cast<GridNode*>(target())) g->clear_grid();
    }
};

}  // namespace

std::uint8_t fade_out_up_opacity(int row, int rows, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    // The band's lower edge runs from kBand below the bottom (nothing faded) to the top (all gone).
    const float front = -kBand + t * (1.0f + kBand);
    const float centre = (float(row) + 0.5f) / float(std::max(1, rows));
    const float shown = std::clamp((centre - front) / kBand, 0.0f, 1.0f);
    return std::uint8_t(std::lround(255.0f * shown));
}

ActionPtr tiles_fade_out_up(float duration, int columns, int rows) {
    return std::make_shared<FadeOutUpTiles>(duration, columns, rows);
}

ActionPtr grid_off() { return std::make_shared<GridOff>(); }

}  // namespace engine
