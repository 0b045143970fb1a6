// Pictures of the screens for a person to look at, and a few pixels a machine can check.
#include <filesystem>

#include "app/Level_Screen.h"
#include "app/MainScreen.h"
#include "engine/render/frame.h"
#include "engine/render/image_io.h"
#include "engine/render/sprite.h"
#include "screens_fixture.h"
#include "tests/support/own_dir.h"

using namespace engine;

namespace {

class Screenshot : public screens_test::Screens {
protected:
    Framebuffer shoot(const std::string& name) {
        Framebuffer fb;
        render_frame(fb);
        EXPECT_TRUE(write_png(fb, (test_support::Own_Dir() / name).string()));
        return fb;
    }
    // The pixel under a design position (through the 0.8 squash), as 0xRRGGBB.
    static std::uint32_t at(const Framebuffer& fb, Vec2 design) {
        const float screen_y = 512 + 0.8f * (design.y - 512);
        const Color4B p = fb.pixel(int(design.x), int(1024 - screen_y));
        return (std::uint32_t(p.r) << 16) | (std::uint32_t(p.g) << 8) | p.b;
    }
    static int brightness(std::uint32_t rgb) { return int(rgb >> 16) + int((rgb >> 8) & 255) + int(rgb & 255); }
};

TEST_F(Screenshot, MainMenu) {
    run(MainScreen::createScene());
    h.advance(2.5);
    Framebuffer fb = shoot("main_menu.png");
    // The play button is drawn where it is tapped.
    EXPECT_NE(at(fb, {384, 150}), at(fb, {384, 60}));
}

TEST_F(Screenshot, LevelSelectionOpenAndLockedCards) {
    Selected_Level = 2;
    run(Level_Screen::createScene());
    h.advance(2.0);
    Framebuffer open = shoot("level_selection_open.png");
    Selected_Level = 3;
    run(Level_Screen::createScene());
    h.advance(2.0);
    Framebuffer locked = shoot("level_selection_locked.png");
    // A corner of the card (away from the badge): grey-tinted is darker than white.
    EXPECT_LT(brightness(at(locked, {230, 700})), brightness(at(open, {230, 700})));
}

TEST_F(Screenshot, RewardPopupOpen) {
    Selected_Level = 3;
    run(Level_Screen::createScene());
    h.advance(1.8);
    h.tap(384, 512);
    h.advance(0.8);
    ASSERT_TRUE(Open_Reward);
    Framebuffer fb = shoot("reward_popup.png");
    EXPECT_NE(at(fb, {258, 366}), at(fb, {512, 370}));
}

}  // namespace
