// The groom dress-up and gajra levels under the headless runtime, started directly as the
// router does; the finger and the settling come from the make-up and dress-up fixture.
#pragma once

#include "scenes/dressup/Dressup.h"
#include "scenes/dressup/Gajra_View.h"
#include "tests/dressup/dressup_fixture.h"

namespace groom_test {

using dressup_test::Bursts;
using dressup_test::Near;
using dressup_test::Played;
using dressup_test::World_Centre;
using engine::Vec2;

// Log lines of the scene's position log that start with `prefix`.
inline std::vector<std::string> Log_Lines(const std::string& prefix) {
    std::vector<std::string> lines;
    for (auto& e : engine::trace().of_type("log"))
        if (e.get("text").rfind(prefix, 0) == 0) lines.push_back(e.get("text"));
    return lines;
}

class Groom : public dressup_test::Dressup_Test {
protected:
    Dressup* view = nullptr;

    void SetUp() override {
        Dressup_Test::SetUp();
        Start();
    }
    // Builds the level anew, as replay or the router would.
    void Start() {
        Selected_Level = 10;
        engine::director().run_with_scene(Dressup::createScene());
        h.tick();
        view = h.layer<Dressup>();
        ASSERT_NE(view, nullptr);
        // Input is back after 1 s; the last category button has grown by 1.8 s.
        h.advance(1.9);
    }
    void Tap_Category(int category) {
        const Vec2 at = view->Category_Button[category]->position();
        h.tap(at.x, at.y);
    }
    // A category tap; the panel in (or swapped) and its list at rest.
    void Open(int category) {
        Tap_Category(category);
        ASSERT_TRUE(view->Side.Busy()) << "category " << category;
        Settle(view->Side);
        ASSERT_EQ(view->Current_Category(), category);
    }
    void Tap_Item(int n) {
        Bring_Into_View(view->Side, n);
        Tap_Node(view->Side.Items[n]);
    }
    void Choose(int category, int n) {
        Open(category);
        Tap_Item(n);
    }
};

class Gajra : public dressup_test::Dressup_Test {
protected:
    Gajra_View* view = nullptr;

    void SetUp() override {
        Dressup_Test::SetUp();
        Start();
    }
    void Start() {
        Selected_Level = 11;
        engine::director().run_with_scene(Gajra_View::createScene());
        h.tick();
        view = h.layer<Gajra_View>();
        ASSERT_NE(view, nullptr);
        h.advance(1.9);
    }
    void Tap_Thumbnail(int category) {
        const Vec2 at = view->Thumbnail_Home[category];
        h.tap(at.x, at.y);
    }
    // From the thumbnails: the category's panel open, its list at rest.
    void Open(int category) {
        ASSERT_FALSE(view->Side.Is_Open());
        Tap_Thumbnail(category);
        ASSERT_TRUE(view->Side.Is_Open()) << "category " << category;
        Settle(view->Side);
    }
    void Close() {
        Tap_Node(view->Side.Close);
        Settle(view->Side);
        h.advance(0.5);  // the thumbnails are back
    }
    void Tap_Item(int n) {
        Bring_Into_View(view->Side, n);
        Tap_Node(view->Side.Items[n]);
    }
    void Choose(int category, int n) {
        Open(category);
        Tap_Item(n);
        Close();
    }
};

}  // namespace groom_test
