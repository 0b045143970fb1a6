/*
 * Turns a level number into a running scene: a table pairs each number with a scene factory and a
 * page turn, and open_level looks the row up, builds the scene and replaces the current one. The
 * same lookups are also handed to game::set_navigation as plain function pointers during static
 * initialisation, so code using that interface does not need to know the screen classes.
 */
#include "app/Level_Router.h"

#include "app/Level_Screen.h"
#include "app/Loading_Screen.h"
#include "app/MainScreen.h"
#include "game/navigation.h"
#include "scenes/courtship/Card_Decoration.h"
#include "scenes/courtship/Dating_View.h"
#include "scenes/courtship/Ganpati_Sthapan.h"
#include "scenes/dressup/Bride_Dressup_View.h"
#include "scenes/dressup/Dressup.h"
#include "scenes/dressup/Gajra_View.h"
#include "scenes/dressup/Makeup_View.h"
#include "scenes/haldi/Haldi_Making_View.h"
#include "scenes/mehndi/Hand_Mahendi_View.h"
#include "scenes/mehndi/Leg_Mahendi_View.h"
#include "scenes/rituals/Mandap_Decoration.h"
#include "scenes/rituals/Photoshoot.h"
#include "scenes/rituals/Stage_Decoration.h"
#include "scenes/spa/Bridal_Spa_View.h"
#include "scenes/spa/Groom_Spa_View.h"

namespace router {

namespace {

using engine::TransitionKind;
constexpr TransitionKind fwd = TransitionKind::page_forward;
constexpr TransitionKind bwd = TransitionKind::page_backward;

// Level -> scene. The page directions are fixed: levels 4 to 7 turn backwards.
constexpr Route kLevels[] = {
    {&Level_Screen::createScene, fwd, "Level_Screen", "Level selection"},
    {&Dating_View::createScene, fwd, "Dating_View", "Level 1: Dating"},
    {&Card_Decoration::createScene, fwd, "Card_Decoration", "Level 2: Card Decoration"},
    {&Haldi_Making_View::createScene, fwd, "Haldi_Making_View", "Level 3: Haldi Making"},
    {&Bridal_Spa_View::createScene, bwd, "Bridal_Spa_View", "Level 4: Bridal Spa"},
    {&Groom_Spa_View::createScene, bwd, "Groom_Spa_View", "Level 5: Groom Spa"},
    {&Hand_Mahendi_View::createScene, bwd, "Hand_Mahendi_View", "Level 6: Hand Mehndi"},
    {&Leg_Mahendi_View::createScene, bwd, "Leg_Mahendi_View", "Level 7: Leg Mehndi"},
    {&Makeup_View::createScene, fwd, "Makeup_View", "Level 8: Makeup"},
    {&Bride_Dressup_View::createScene, fwd, "Bride_Dressup_View", "Level 9: Bride Dress-up"},
    {&Dressup::createScene, fwd, "Dressup", "Level 10: Groom Dress-up"},
    {&Gajra_View::createScene, fwd, "Gajra_View", "Level 11: Gajra"},
    {&Ganpati_Sthapan::createScene, fwd, "Ganpati_Sthapan", "Level 12: Ganpati Sthapana"},
    {&Stage_Decoration::createScene, fwd, "Stage_Decoration", "Level 13: Stage Decoration"},
    {&Mandap_Decoration::createScene, fwd, "Mandap_Decoration", "Level 14: Mandap Decoration"},
    {&Photoshoot::createScene, fwd, "Photoshoot", "Level 15: Photoshoot"},
};
// A level's row is found by its position, so the table needs exactly 15 - 0 + 1 = 16 rows. Adding
// a row without raising kLastRoutedLevel stops the build. Only the count is checked, so the rows
// must be kept in level order by hand.
static_assert(std::size(kLevels) == kLastRoutedLevel - kFirstRoutedLevel + 1);

// Loading_Screen and Level_Screen take only make from this entry and choose their own transition,
// so the page kind here has no effect on them.
constexpr Route kMainMenu{&MainScreen::createScene, TransitionKind::none, "MainScreen", "Main menu"};

}  // namespace

// The range is checked before indexing: -1 and 16 give nullptr, while 4 gives the fifth row. The
// pointer leads to a static table, so callers may keep it but do not own it.
const Route* level_route(int level) {
    if (level < kFirstRoutedLevel || level > kLastRoutedLevel) return nullptr;
    return &kLevels[level - kFirstRoutedLevel];
}

const Route& main_menu_route() { return kMainMenu; }

// The factory runs before replace_scene is entered, so the new scene is created while the old one
// is still the running scene.
bool open_level(int level) {
    const Route* r = level_route(level);
    if (!r) return false;
    engine::director().replace_scene(r->make(), r->page, kPageTurnSeconds);
    return true;
}

void open_level_selection_by_back() {
    // Level 0 is within the table, so the lookup needs no null check. The row's own page turn is
    // passed over in favour of the fade.
    engine::director().replace_scene(level_route(0)->make(), engine::TransitionKind::fade, 1.0f);
}

}  // namespace router

namespace {

engine::Scene* make_main_menu() { return router::main_menu_route().make(); }

// Gives null for a level outside 0..15, so a caller must check the result before using it as a
// scene.
engine::Scene* make_level(int level) {
    const router::Route* r = router::level_route(level);
    return r ? r->make() : nullptr;
}

constexpr game::Navigation kNavigation{&make_main_menu, &make_level, &Loading_Screen::createScene,
                                       &router::open_level_selection_by_back};
// The comma expression makes the call and then yields true; the constant exists only to run the
// registration while statics are initialised.
const bool kNavigationRegistered = (game::set_navigation(kNavigation), true);

}  // namespace
