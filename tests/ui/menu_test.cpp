/*
 * Taps and drags on a menu's items and checks when the callback fires, what the item shows and
 * whether the touch goes on to what lies behind. The fixture's item adds to fired and stores
 * itself in sender, while the base fixture's behind list records touches the menu did not swallow.
 * Later tests change one thing at a time, such as the item's transform, a second item, or the
 * menu's place in the tree, and then repeat the same tap.
 */
#include "engine/ui/menu.h"

#include <gtest/gtest.h>

#include "engine/action/action.h"
#include "ui_fixture.h"

using namespace engine;
using ui_test::UiFixture;

namespace {

// One 100 x 50 item centred at (200, 300) in a menu whose space is world space.
struct MenuFixture : UiFixture {
    Menu* menu = nullptr;
    MenuItemImage* item = nullptr;
    // Counts callback runs since the last reset; the case loops zero it before each touch.
    int fired = 0;
    MenuItem* sender = nullptr;
    static constexpr Vec2 kAt{200, 300};

    void SetUp() override {
        UiFixture::SetUp();
        item = make_item(kAt);
        menu = Menu::create({item});
        // A menu's origin starts at the window's centre, so without this an item at (200, 300)
        // would lie at (584, 812) in the world.
        menu->set_position(0, 0);
        layer->add_child(menu, 1);
    }
    // Items made here share the fired counter, so a test with two of them must give one its own
    // callback to tell them apart.
    MenuItemImage* make_item(Vec2 at) {
        auto* i = MenuItemImage::create("ui_normal.png", "ui_selected.png", "ui_disabled.png", [this](MenuItem* s) {
            ++fired;
            sender = s;
        });
        // The item at kAt covers x 150 to 250 and y 275 to 325, whatever the size of its images.
        i->set_content_size({100, 50});
        i->set_position(at);
        return i;
    }
};

}  // namespace

TEST_F(MenuFixture, TheItemFiresOnReleaseOnItOnly) {
    struct Case {
        const char* name;
        std::vector<Vec2> path;  // down at the first point, moves, up at the last
        int fired;
    };
    // The point (50, 25) is the exact corner and counts as inside. As with a button, the touch
    // must begin on the item and lift on it, and what it does in between does not matter.
    const Case cases[] = {
        {"tap on the centre", {kAt}, 1},
        {"tap on the edge", {kAt + Vec2(50, 25)}, 1},
        {"moved within", {kAt, kAt + Vec2(30, 10)}, 1},
        {"released outside", {kAt, kAt + Vec2(80, 0)}, 0},
        {"moved off and back", {kAt, kAt + Vec2(0, 60), kAt + Vec2(5, 5)}, 1},
        {"began outside, released on it", {kAt + Vec2(0, 60), kAt}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fired = 0;
        down(c.path.front());
        for (std::size_t i = 1; i < c.path.size(); ++i) {
            h.tick();
            move(c.path[i]);
        }
        up(c.path.back());
        h.tick();
        EXPECT_EQ(fired, c.fired);
        // The selection must be gone after every path, also when the finger lifted outside and
        // nothing fired.
        EXPECT_FALSE(item->is_selected());
        EXPECT_EQ(menu->selected_item(), nullptr);
    }
    // Sender is not reset between cases, so it still holds the item from the last case that fired.
    EXPECT_EQ(sender, item);
}

TEST_F(MenuFixture, TheItemShowsSelectedOnlyWhileTheFingerIsOnIt) {
    EXPECT_EQ(item->current_texture()->name(), "ui_normal.png");
    down(kAt);
    EXPECT_TRUE(item->is_selected());
    EXPECT_EQ(item->current_texture()->name(), "ui_selected.png");
    move(kAt + Vec2(0, 100));
    EXPECT_FALSE(item->is_selected());
    EXPECT_EQ(item->current_texture()->name(), "ui_normal.png");
    move(kAt);
    EXPECT_TRUE(item->is_selected());
    // Coming back onto the item selects it again but fires nothing; only the lift does.
    EXPECT_EQ(fired, 0);
    up(kAt);
    EXPECT_FALSE(item->is_selected());
    EXPECT_EQ(fired, 1);
}

TEST_F(MenuFixture, ATouchOnAnItemIsSwallowedAndAMissIsNot) {
    tap(kAt);
    EXPECT_TRUE(behind.empty());
    tap(kAt + Vec2(0, 200));
    EXPECT_EQ(behind, (std::vector<std::string>{"began", "ended"}));
    EXPECT_EQ(fired, 1);
}

TEST_F(MenuFixture, UnusableItemsAndMenusLetTheTouchThrough) {
    struct Case {
        const char* name;
        void (*make_unusable)(MenuFixture&);
    };
    const Case cases[] = {
        {"item disabled", [](MenuFixture& f) { f.item->set_enabled(false); }},
        {"item hidden", [](MenuFixture& f) { f.item->set_visible(false); }},
        {"item scaled to nothing", [](MenuFixture& f) { f.item->set_scale(0); }},
        {"menu hidden", [](MenuFixture& f) { f.menu->set_visible(false); }},
        {"menu disabled", [](MenuFixture& f) { f.menu->set_enabled(false); }},
        {"layer hidden", [](MenuFixture& f) { f.layer->set_visible(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.make_unusable(*this);
        behind.clear();
        fired = 0;
        // An unusable item has to stay silent and also leave the touch unswallowed, or it would
        // block whatever lies behind it.
        tap(kAt);
        EXPECT_EQ(fired, 0);
        EXPECT_EQ(behind, (std::vector<std::string>{"began", "ended"}));
        // Back to usable: the same tap now reaches the item.
        item->set_enabled(true);
        item->set_visible(true);
        item->set_scale(1);
        menu->set_visible(true);
        menu->set_enabled(true);
        layer->set_visible(true);
        behind.clear();
        tap(kAt);
        EXPECT_EQ(fired, 1);
        EXPECT_TRUE(behind.empty());
    }
}

TEST_F(MenuFixture, ADisabledItemShowsItsDisabledImage) {
    item->set_enabled(false);
    EXPECT_EQ(item->current_texture()->name(), "ui_disabled.png");
    // This form takes no disabled image, so the normal one is shown instead. The null callback
    // does not matter, as the item is never tapped.
    auto* plain = MenuItemImage::create("ui_plain.png", "ui_plain.png", nullptr);
    plain->set_enabled(false);
    EXPECT_EQ(plain->current_texture()->name(), "ui_plain.png");
}

TEST_F(MenuFixture, ItemsBeingDisabledWhilePressedDoNotFire) {
    down(kAt);
    // The finger is still on the item and its lift would normally fire it. Disabling it in
    // mid-press must stop that and clear the selected look as well.
    item->set_enabled(false);
    up(kAt);
    EXPECT_EQ(fired, 0);
    EXPECT_FALSE(item->is_selected());
}

TEST_F(MenuFixture, TheHitAreaFollowsScaleRotationAndTheScreenSquash) {
    struct Case {
        const char* name;
        float scale, rotation, layer_scale_y;
        Vec2 point;  // world
        bool hits;
    };
    // The plain half size is 50 x 25. Scaled by 1.5 the half width is 75 and takes in 70; scaled
    // by 0.5 it is 25 and leaves out 30. Squashed, the item covers y 322.4 to 362.4, so the old
    // point at 276 misses.
    const Case cases[] = {
        {"beyond the plain box", 1, 0, 1, kAt + Vec2(70, 0), false},
        {"inside when scaled up", 1.5f, 0, 1, kAt + Vec2(70, 0), true},
        {"outside when scaled down", 0.5f, 0, 1, kAt + Vec2(30, 0), false},
        {"rotated: long side now vertical", 1, 90, 1, kAt + Vec2(0, 45), true},
        {"rotated: short side now horizontal", 1, 90, 1, kAt + Vec2(45, 0), false},
        // The squash maps layer y 300 to 512 + (300 - 512) * 0.8 = 342.4 in the world.
        {"squashed: item's new place", 1, 0, 0.8f, {200, 342.4f}, true},
        {"squashed: item's old edge", 1, 0, 0.8f, {200, 300 - 24}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        item->set_scale(c.scale);
        item->set_rotation(c.rotation);
        layer->set_scale(1, c.layer_scale_y);
        fired = 0;
        tap(c.point);
        EXPECT_EQ(fired, c.hits ? 1 : 0);
    }
}

TEST_F(MenuFixture, HarnessDesignTouchesHitItemsOfASquashedScreen) {
    layer->set_scale(1, 0.8f);
    // The item now lies at y 342.4 in the world, yet the tap is given its design place, y 300: the
    // harness has to carry the point through the layer's squash.
    h.tap(kAt.x, kAt.y);
    EXPECT_EQ(fired, 1);
}

TEST_F(MenuFixture, TheFrontMostOverlappingItemTakesTheTouch) {
    int front = 0;
    // The new item covers x 190 to 290 and the first one 150 to 250. The tap at 230 lies on both
    // and goes to the one with the higher order; the tap at 170 lies on the first alone.
    auto* over = make_item(kAt + Vec2(40, 0));
    over->set_callback([&front](MenuItem*) { ++front; });
    menu->add_item(over, 1);
    tap(kAt + Vec2(30, 0));
    EXPECT_EQ(front, 1);
    EXPECT_EQ(fired, 0);
    tap(kAt - Vec2(30, 0));
    EXPECT_EQ(fired, 1);
}

TEST_F(MenuFixture, PressFeedbackScalingDoesNotBreakTheTap) {
    item->set_callback([this](MenuItem* s) {
        ++fired;
        // The two steps take 0.2 s together: the first check falls while the item is shrinking,
        // the second after it is back at full size.
        s->run_action(seq(scale_to(0.1f, 0.9f), scale_to(0.1f, 1.0f)));
    });
    tap(kAt);
    h.advance(0.05);
    EXPECT_LT(item->scale(), 1.0f);
    h.advance(0.2);
    EXPECT_FLOAT_EQ(item->scale(), 1.0f);
    tap(kAt);
    EXPECT_EQ(fired, 2);
}

TEST_F(MenuFixture, ACallbackMayRemoveItsOwnMenu) {
    item->set_callback([this](MenuItem*) {
        ++fired;
        // The menu is taken out of the tree while it is still handling the touch, so its code must
        // stay valid until the callback returns.
        menu->remove_from_parent();
    });
    tap(kAt);
    EXPECT_EQ(fired, 1);
    behind.clear();
    tap(kAt);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(behind, (std::vector<std::string>{"began", "ended"}));
}

TEST_F(MenuFixture, AMenuAddedAgainListensAgain) {
    // This reference keeps the menu alive while it has no parent; without it the plain pointer
    // could dangle before the menu is added again.
    RefPtr<Menu> keep(menu);
    menu->remove_from_parent();
    tap(kAt);
    EXPECT_EQ(fired, 0);
    layer->add_child(menu, 1);
    tap(kAt);
    EXPECT_EQ(fired, 1);
}

TEST_F(MenuFixture, APausedMenuIgnoresTouches) {
    // The menu stays visible and enabled here, so pausing alone must be enough to stop its
    // touches.
    menu->pause();
    tap(kAt);
    EXPECT_EQ(fired, 0);
    menu->resume();
    tap(kAt);
    EXPECT_EQ(fired, 1);
}

TEST(MenuDefaults, AMenuCoversTheWindowWithItsOriginAtTheCentre) {
    // There is no fixture in this test, so it brings up its own harness before the director is
    // asked for the window size.
    Harness h;
    Menu* m = Menu::create();
    auto* item = MenuItemImage::create("ui_normal.png", "", nullptr);
    m->add_item(item);
    EXPECT_EQ(m->content_size(), director().win_size());
    // The item was never positioned, so its centre lies on the menu's origin: (384, 512), half of
    // the 768 x 1024 window.
    EXPECT_EQ(item->convert_to_world_space({item->content_size().width / 2, item->content_size().height / 2}),
              Vec2(384, 512));
}
