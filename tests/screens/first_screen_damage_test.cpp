// A settled first screen costs nothing: no frame damages anything unless the hint hand moves,
// and then only around the hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/Level_Router.h"
#include "common/Activity_Scene.h"
#include "common/Hand_Indication.h"
#include "engine/core/director.h"
#include "engine/core/redraw.h"
#include "engine/render/damage.h"
#include "screens_fixture.h"

using namespace engine;

namespace {

constexpr int kMargin = 4;  // pixels of slack around what moves

PixelRect unite(const PixelRect& a, const PixelRect& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

bool meets(const PixelRect& a, const PixelRect& b) {
    return a.x0 < b.x1 + kMargin && b.x0 < a.x1 + kMargin && a.y0 < b.y1 + kMargin && b.y0 < a.y1 + kMargin;
}

// The framebuffer pixels the drawn nodes of a shown subtree cover now.
void drawn_area(Node* n, PixelRect& area) {
    if (!n->visible()) return;
    Rect r;
    if (n->drawn_bounds(n->node_to_world(), r))
        area = unite(area, {int(r.min_x()) - 2, 1024 - int(r.max_y()) - 2, int(r.max_x()) + 2, 1024 - int(r.min_y()) + 2});
    for (Node* c : n->children()) drawn_area(c, area);
}

// Where the shown animations are: the hand, and every shown node running an action (a fire
// that flickers for ever). Hidden nodes are not looked at: their pulses must cost nothing.
void moving_areas(Node* n, Node* hand, std::vector<PixelRect>& out) {
    if (!n->visible()) return;
    if (n == hand || n->running_action_count() > 0) {
        PixelRect a;
        drawn_area(n, a);
        if (!a.empty()) out.push_back(a);
        if (n == hand) return;
    }
    for (Node* c : n->children()) moving_areas(c, hand, out);
}

class FirstScreenDamage : public screens_test::Screens, public ::testing::WithParamInterface<int> {};

TEST_P(FirstScreenDamage, OnlyTheHintHandAndShownAnimationsDamageTheSettledScreen) {
    const router::Route* route = router::level_route(GetParam());
    ASSERT_NE(route, nullptr);
    run(route->make());
    h.advance(8);
    Scene* scene = director().running_scene();
    ASSERT_FALSE(scene->children().empty());
    auto* layer = dynamic_cast<Activity_Scene*>(scene->children().front());
    Node* hand = layer ? layer->Hand : nullptr;

    DamageTracker tracker;
    tracker.collect(scene, Affine::identity(), 768, 1024, true);
    std::vector<PixelRect> before;
    moving_areas(scene, hand, before);
    int damaged_frames = 0;
    for (int frame = 0; frame < 240; ++frame) {
        const std::uint64_t count = redraw_count();
        h.tick();
        tracker.collect(scene, Affine::identity(), 768, 1024, false);
        std::vector<PixelRect> moving = before;
        moving_areas(scene, hand, moving);
        ASSERT_FALSE(tracker.whole()) << "frame " << frame;
        // Nothing shown moves: nothing may even ask for a frame (hidden pulses included).
        if (moving.empty()) ASSERT_EQ(redraw_count(), count) << route->title << ", frame " << frame;
        for (const PixelRect& r : tracker.rects()) {
            PixelRect around;
            for (const PixelRect& m : moving)
                if (meets(r, m)) around = unite(around, m);
            const bool inside = !around.empty() && r.x0 >= around.x0 - kMargin && r.y0 >= around.y0 - kMargin &&
                                r.x1 <= around.x1 + kMargin && r.y1 <= around.y1 + kMargin;
            ASSERT_TRUE(inside) << route->title << ", frame " << frame << ": (" << r.x0 << ", " << r.y0 << ")..("
                                << r.x1 << ", " << r.y1 << ") is not around anything shown that moves";
        }
        if (!tracker.rects().empty()) ++damaged_frames;
        before.clear();
        moving_areas(scene, hand, before);
    }
    if (before.empty()) EXPECT_EQ(damaged_frames, 0) << route->title;
}

INSTANTIATE_TEST_SUITE_P(Levels, FirstScreenDamage, ::testing::Range(0, 16));

}  // namespace
