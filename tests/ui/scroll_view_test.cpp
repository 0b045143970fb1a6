/*
 * Checks how a scroll view moves its container by drag, jump and timed scroll, and how it shares
 * touches with buttons inside it. Most tests read the container's position through x() and y(),
 * since that offset is the whole scroll state they look at. A touch that starts on a child button
 * belongs to the button until it has moved far enough; then the view takes over, the button is
 * cancelled and the content follows the finger. Cases in a loop often start from where the last
 * one ended, so their order matters.
 */
#include "engine/ui/scroll_view.h"

#include <gtest/gtest.h>

#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/ui/button.h"
#include "ui_fixture.h"

using namespace engine;
using ui_test::UiFixture;

namespace {

// A horizontal strip: view 400 x 100 at (100, 300), content 1000 wide, so the container's x
// goes from -600 (right end) to 0 (left end).
struct ScrollFixture : UiFixture {
    ScrollView* view = nullptr;
    static constexpr Vec2 kOrigin{100, 300};
    static constexpr Vec2 kInside{300, 350};

    void SetUp() override {
        UiFixture::SetUp();
        view = ScrollView::create();
        view->set_direction(ScrollDirection::horizontal);
        view->set_view_size({400, 100});
        view->set_inner_container_size({1000, 100});
        view->set_position(kOrigin);
        view->set_scroll_bar_enabled(false);
        layer->add_child(view, 2);
    }
    // The offset is zero or negative within the limits: at 0 the content's left end shows, and a
    // more negative x brings in what lies further right.
    float x() const { return view->container()->position().x; }
    float y() const { return view->container()->position().y; }
};

// A button inside the strip's content, recording its events.
struct ScrollButtonFixture : ScrollFixture {
    Button* button = nullptr;
    std::vector<std::string> events;
    // The button's world position while the container is at x = 0.
    static constexpr Vec2 kButton{200, 350};

    void SetUp() override {
        ScrollFixture::SetUp();
        button = Button::create("ui_thumb.png");
        button->set_content_size({80, 80});
        // Children are placed in the container's space, so the button's world place minus the
        // view's gives (100, 50).
        button->set_position(kButton - kOrigin);
        button->set_zoom_scale(-0.2f);
        button->add_touch_event_listener([this](Button*, TouchEventType t) {
            // The names are looked up by the enum's value, so they must stay in the order of
            // TouchEventType.
            static const char* names[] = {"began", "moved", "ended", "cancelled"};
            events.push_back(names[static_cast<int>(t)]);
        });
        // Added to the container and not to the view, the button moves along with the scrolled
        // content.
        view->add_to_container(button);
    }
    using Events = std::vector<std::string>;
};

}  // namespace

TEST_F(ScrollFixture, TheContainerStartsAtTheTopLeftAndCoversTheView) {
    EXPECT_EQ(view->container()->position(), Vec2(0, 0));
    // The lower limit is the view's size less the content's: 400 - 1000 = -600, and 0 on the axis
    // where they are equal.
    EXPECT_EQ(view->min_offset(), Vec2(-600, 0));
    // Content smaller than the view is widened to it on both axes, here from 100 x 50 to 400 x
    // 100, so the lower limit never rises above 0.
    view->set_inner_container_size({100, 50});
    EXPECT_EQ(view->inner_container_size(), Size(400, 100));
    view->set_direction(ScrollDirection::vertical);
    view->set_inner_container_size({400, 700});
    EXPECT_EQ(view->container()->position(), Vec2(0, -600));  // top of the content at the top of the view
    EXPECT_EQ(view->world_view_rect(), Rect(100, 300, 400, 100));
}

TEST_F(ScrollFixture, DraggingMovesTheContainerWithinItsLimits) {
    struct Case {
        const char* name;
        float dx, dy;
        float expect_x;
    };
    // Each drag goes on from where the last one left the container. From -350, a drag of -500
    // would reach -850 and is held at -600; from -500, one of 900 would reach 400 and is held at
    // 0.
    const Case cases[] = {
        {"left by 150", -150, 0, -150},
        {"left by 200 more", -200, 0, -350},
        {"cross-axis motion ignored", 0, 40, -350},
        {"past the right end", -500, 0, -600},
        {"back by 100", 100, 0, -500},
        {"past the left end", 900, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        drag(kInside, kInside + Vec2(c.dx, c.dy));
        EXPECT_FLOAT_EQ(x(), c.expect_x);
        EXPECT_FLOAT_EQ(y(), 0);
        EXPECT_FALSE(view->is_dragging());
    }
    // With bounce off nothing may drift after the lift, so a second later the offset is the same.
    h.advance(1);
    EXPECT_FLOAT_EQ(x(), 0);
}

TEST_F(ScrollFixture, WithBounceAnOverscrollSpringsBack) {
    view->set_bounce_enabled(true);
    down(kInside);
    move(kInside + Vec2(100, 0));
    EXPECT_FLOAT_EQ(x(), 50);  // half speed past the end
    move(kInside + Vec2(-800, 0));
    // The finger is 800 left of its start, which is 200 past the -600 limit, and half of that
    // shows.
    EXPECT_FLOAT_EQ(x(), -600 - 100);
    up(kInside + Vec2(-800, 0));
    EXPECT_TRUE(view->is_auto_scrolling());
    // Halfway through, the container must be on its way back, neither still at -700 nor already at
    // the limit.
    h.advance(ScrollView::kBounceBackTime / 2);
    EXPECT_GT(x(), -700);
    EXPECT_LT(x(), -600);
    h.advance(ScrollView::kBounceBackTime / 2);
    EXPECT_FLOAT_EQ(x(), -600);
    EXPECT_FALSE(view->is_auto_scrolling());
}

TEST_F(ScrollFixture, JumpsReachTheEndsAtOnce) {
    view->jump_to_right();
    EXPECT_FLOAT_EQ(x(), -600);
    view->jump_to_left();
    EXPECT_FLOAT_EQ(x(), 0);
    view->set_direction(ScrollDirection::vertical);
    view->set_inner_container_size({400, 350});
    view->jump_to_bottom();
    // World y points up, so the bottom of the content shows at offset 0 and the top at 100 - 350 =
    // -250.
    EXPECT_FLOAT_EQ(y(), 0);
    view->jump_to_top();
    EXPECT_FLOAT_EQ(y(), -250);
}

TEST_F(ScrollFixture, TimedScrollsEaseOverGameTimeAndEndExactly) {
    struct Case {
        const char* name;
        ScrollDirection dir;
        void (*start_at)(ScrollView&);
        void (*scroll)(ScrollView&, float, bool);
        float seconds;
        bool attenuated;
        // The horizontal cases are read from x and the vertical ones from y. Eased, the way left
        // from -600 is at -75 by half time and the way up from 0 is at -525; the linear ones are
        // at -300.
        float halfway, end;  // on the scrolling axis
    };
    auto left = [](ScrollView& v, float s, bool e) { v.scroll_to_left(s, e); };
    auto right = [](ScrollView& v, float s, bool e) { v.scroll_to_right(s, e); };
    auto top = [](ScrollView& v, float s, bool e) { v.scroll_to_top(s, e); };
    auto bottom = [](ScrollView& v, float s, bool e) { v.scroll_to_bottom(s, e); };
    auto at_left = [](ScrollView& v) { v.jump_to_left(); };
    auto at_right = [](ScrollView& v) { v.jump_to_right(); };
    auto at_top = [](ScrollView& v) { v.jump_to_top(); };
    auto at_bottom = [](ScrollView& v) { v.jump_to_bottom(); };
    // Attenuated: 1 - (1 - t)^3 of the way, 0.875 at half time.
    const Case cases[] = {
        {"left, eased", ScrollDirection::horizontal, at_right, left, 1, true, -600 + 0.875f * 600, 0},
        {"right, linear", ScrollDirection::horizontal, at_left, right, 1, false, -300, -600},
        {"top, eased, 2 s", ScrollDirection::vertical, at_bottom, top, 2, true, 0.875f * -600, -600},
        {"bottom, linear", ScrollDirection::vertical, at_top, bottom, 1, false, -300, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool horizontal = c.dir == ScrollDirection::horizontal;
        view->set_direction(c.dir);
        // The content is longer than the view on the scrolling axis alone, and by 600 both ways,
        // so every case covers the same distance.
        view->set_inner_container_size(horizontal ? Size(1000, 100) : Size(400, 700));
        c.start_at(*view);
        c.scroll(*view, c.seconds, c.attenuated);
        EXPECT_TRUE(view->is_auto_scrolling());
        h.advance(c.seconds / 2);
        EXPECT_NEAR(horizontal ? x() : y(), c.halfway, 0.5f);
        // Stopping one frame short and then ticking once shows that the scroll takes its full
        // time, neither more nor less.
        h.advance(c.seconds / 2 - Harness::kFrame);
        EXPECT_NE(horizontal ? x() : y(), c.end);  // not there a frame early
        h.tick();
        // The comparison is exact on purpose: the last step has to set the target itself, not an
        // eased value close to it.
        EXPECT_EQ(horizontal ? x() : y(), c.end);
        EXPECT_FALSE(view->is_auto_scrolling());
        h.advance(0.5);
        EXPECT_EQ(horizontal ? x() : y(), c.end);
    }
}

TEST_F(ScrollFixture, AZeroTimeScrollIsAJump) {
    view->scroll_to_right(0, false);
    // No frame has passed since the call, so the jump must happen inside it.
    EXPECT_FLOAT_EQ(x(), -600);
    EXPECT_FALSE(view->is_auto_scrolling());
}

TEST_F(ScrollFixture, AFingerStopsATimedScroll) {
    view->jump_to_right();
    view->scroll_to_left(1, true);
    h.advance(0.25);
    const float caught = x();
    down(kInside);
    EXPECT_FALSE(view->is_auto_scrolling());
    // Left running, the scroll would have reached 0 within this second, so an unchanged offset
    // shows that the finger really stopped it.
    h.advance(1);
    EXPECT_FLOAT_EQ(x(), caught);
    up(kInside);
}

TEST_F(ScrollFixture, OnlyTouchesBeginningInTheViewCount) {
    // The view reaches up to y 400. A touch that begins at 450 is not the view's, so it neither
    // scrolls nor is swallowed.
    drag({300, 450}, {100, 450});  // above the view
    EXPECT_FLOAT_EQ(x(), 0);
    EXPECT_EQ(behind, (std::vector<std::string>{"began", "ended"}));
    behind.clear();
    drag(kInside, kInside - Vec2(100, 0));
    EXPECT_FLOAT_EQ(x(), -100);
    EXPECT_TRUE(behind.empty());  // swallowed
}

TEST_F(ScrollFixture, ADisabledOrHiddenViewDoesNotScroll) {
    view->set_enabled(false);
    drag(kInside, kInside - Vec2(100, 0));
    EXPECT_FLOAT_EQ(x(), 0);
    // Enabled again before it is hidden, so that each state is tried alone.
    view->set_enabled(true);
    view->set_visible(false);
    drag(kInside, kInside - Vec2(100, 0));
    EXPECT_FLOAT_EQ(x(), 0);
    view->set_visible(true);
    drag(kInside, kInside - Vec2(100, 0));
    EXPECT_FLOAT_EQ(x(), -100);
}

TEST_F(ScrollFixture, ASquashedVerticalViewTracksTheFinger) {
    view->set_direction(ScrollDirection::vertical);
    view->set_inner_container_size({400, 700});
    layer->set_scale(1, 0.8f);
    // The view now spans world y 512 + (300 - 512) * 0.8 = 342.4 up to 422.4.
    const Vec2 start{300, 380};
    // The finger ends at y 460, above the view, and still scrolls it, because only the start of a
    // touch has to lie inside.
    drag(start, start + Vec2(0, 80));
    // 80 window points are 100 points of the view's own space.
    EXPECT_NEAR(y(), -600 + 100, 1e-3);
}

TEST_F(ScrollButtonFixture, ATapOnAChildButtonFiresIt) {
    tap(kButton);
    EXPECT_EQ(events, (Events{"began", "ended"}));
    EXPECT_FLOAT_EQ(x(), 0);
    EXPECT_TRUE(behind.empty());
}

TEST_F(ScrollButtonFixture, ASmallWobbleStaysATap) {
    // The whole way stays 2 units short of the take-over distance, so the button hears all four
    // steps as moves and the lift still fires it.
    drag(kButton, kButton + Vec2(ScrollView::kTakeOverDistance - 2, 0), 4);
    EXPECT_EQ(events, (Events{"began", "moved", "moved", "moved", "moved", "ended"}));
    EXPECT_FLOAT_EQ(x(), 0);
}

TEST_F(ScrollButtonFixture, ADragFromAChildButtonScrollsAndCancelsIt) {
    down(kButton);
    EXPECT_TRUE(button->is_pressed());
    // A move of 5 is still too short to scroll, so it goes to the button as its one moved event.
    move(kButton - Vec2(5, 0));
    EXPECT_FLOAT_EQ(x(), 0);
    move(kButton - Vec2(30, 0));
    EXPECT_TRUE(view->is_dragging());
    EXPECT_FALSE(button->is_pressed());
    // Once the view takes over, the content catches up with the whole way from the press, 30, and
    // not just the part since the last move.
    EXPECT_FLOAT_EQ(x(), -30);
    move(kButton - Vec2(150, 0));
    EXPECT_FLOAT_EQ(x(), -150);
    up(kButton - Vec2(150, 0));
    h.tick();
    // The take-over cancels the button at once; the later move and the lift no longer reach it.
    EXPECT_EQ(events, (Events{"began", "moved", "cancelled"}));
    EXPECT_FLOAT_EQ(x(), -150);
    EXPECT_TRUE(behind.empty());
}

TEST_F(ScrollButtonFixture, ADragBackOntoTheButtonStillDoesNotFireIt) {
    // This scrolls the content to -100, which takes the button's centre from world x 200 to 100.
    drag(kButton, kButton - Vec2(100, 0), 5);
    events.clear();
    // Started and ended on the button's current place, but moved a long way in between.
    const Vec2 now = kButton - Vec2(100, 0);
    down(now);
    move(now + Vec2(100, 0));
    // The finger is back where it pressed, but a touch taken over by the view is never handed
    // back, so the lift does not fire the button.
    move(now);
    up(now);
    EXPECT_EQ(events, (Events{"began", "cancelled"}));
}

TEST_F(ScrollButtonFixture, AButtonScrolledOutOfAClippingViewCannotBeHit) {
    view->jump_to_right();
    button->set_position(Vec2(700, 50));  // world x 100 - 600 + 700 = 200, inside the view
    tap(kButton);
    EXPECT_EQ(events, (Events{"began", "ended"}));
    events.clear();
    // At offset 0 the button's centre is at 100 + 700 = 800, while the view ends at x 500.
    view->jump_to_left();  // the button goes to world x 800, outside the view on the right
    tap({800, 350});
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(behind, (Events{"began", "ended"}));
    // Without clipping the button is drawn outside the view as well, and it can be hit wherever it
    // shows.
    view->set_clipping_enabled(false);
    tap({800, 350});
    EXPECT_EQ(events, (Events{"began", "ended"}));
}

TEST_F(ScrollButtonFixture, ADisabledViewSwitchesItsButtonsOff) {
    // Only the view is switched off; the button keeps its own enabled state and works again as
    // soon as the view does.
    view->set_enabled(false);
    tap(kButton);
    EXPECT_TRUE(events.empty());
    view->set_enabled(true);
    tap(kButton);
    EXPECT_EQ(events, (Events{"began", "ended"}));
}

TEST_F(ScrollFixture, ClippingKeepsTheContentInsideTheView) {
    // The block is exactly as large as the content, so after the jump to the right it runs from
    // world x -500 to 500 and covers pixels left of the view.
    Framebuffer solid(1000, 100, pack_rgba(255, 0, 0, 255));
    auto tex = std::make_shared<Texture>("ui_red", std::move(solid));
    Sprite* content = Sprite::create(tex);
    // The anchor at the lower left corner lets the block fill the container from its origin
    // instead of being centred on it.
    content->set_anchor_point({0, 0});
    view->add_to_container(content);
    view->jump_to_right();

    auto paint = [this] {
        Framebuffer screen(768, 1024);
        Renderer r(screen);
        scene->visit(r, Affine::identity(), 255);
        // A clip left behind would cut off whatever is drawn after the view, so the renderer must
        // be back at its full area.
        EXPECT_EQ(r.clip().x0, 0);  // the clip is popped again
        return screen;
    };
    // Rows count from the top: world y 350 is row 1024 - 350.
    const int row = 1024 - 350;
    Framebuffer clipped = paint();
    EXPECT_EQ(clipped.pixel(300, row).a, 255);
    // The view starts at x 100, so column 99 is the first one outside it. It holds content but
    // must stay empty until clipping is off.
    EXPECT_EQ(clipped.pixel(99, row).a, 0);
    EXPECT_EQ(clipped.pixel(500, row).a, 0);
    EXPECT_EQ(clipped.pixel(300, 1024 - 410).a, 0);
    view->set_clipping_enabled(false);
    Framebuffer open = paint();
    EXPECT_EQ(open.pixel(99, row).a, 255);  // content to the left of the view now shows
}

TEST_F(ScrollButtonFixture, AButtonThatLetsTouchesThroughIsNotScrolledTwice) {
    // With swallowing off, the view could get the same touch through the button and again
    // directly. Counted both ways, the drag of 100 would scroll by 200.
    button->set_swallow_touches(false);
    drag(kButton, kButton - Vec2(100, 0), 5);
    EXPECT_FLOAT_EQ(x(), -100);
    EXPECT_EQ(events, (Events{"began", "cancelled"}));
    EXPECT_TRUE(behind.empty());  // the view itself still swallows
}

TEST_F(ScrollButtonFixture, AButtonRemovedMidTouchDoesNotJamTheView) {
    down(kButton);
    // A removed button can no longer report how its touch ended. If the view went on waiting for
    // that, the drag below would not move it.
    button->remove_from_parent();
    up(kButton);
    h.tick();
    drag(kInside, kInside - Vec2(100, 0));
    EXPECT_FLOAT_EQ(x(), -100);
}
