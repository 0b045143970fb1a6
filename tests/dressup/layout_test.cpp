// Where the item strips leave their buttons: every item of a category can be seen whole.
#include "tests/dressup/dressup_fixture.h"

namespace dressup_test {
namespace {

// The part of the window a node covers, in window points.
engine::Rect World_Box(const engine::Node* n) {
    const engine::Size s = n->content_size();
    const Vec2 a = n->convert_to_world_space({0, 0});
    const Vec2 b = n->convert_to_world_space({s.width, s.height});
    return {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::abs(b.x - a.x), std::abs(b.y - a.y)}};
}

// The make-up strip is wider than the screen: scrolled to its end, the last item must still
// lie wholly on the screen, and at its start the first one.
TEST_F(Makeup, TheStripShowsItsFirstAndLastItemsWhole) {
    Open(1);
    const engine::Size win = engine::director().win_size();
    view->Side.Strip->jump_to_left();
    h.tick();
    const engine::Rect first = World_Box(view->Side.Items[1]);
    EXPECT_GE(first.min_x(), 0);
    EXPECT_LE(first.max_x(), win.width);
    view->Side.Strip->jump_to_right();
    h.tick();
    const engine::Rect last = World_Box(view->Side.Items[Category_Panel::kItems]);
    EXPECT_GE(last.min_x(), 0);
    EXPECT_LE(last.max_x(), win.width) << "item 10 runs off the right edge";
}

}  // namespace
}  // namespace dressup_test
