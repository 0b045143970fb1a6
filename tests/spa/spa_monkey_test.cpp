// Seeded random play inside both spas: taps and drags aimed at the tools, the arrows and the
// face, with back keys. Whatever is touched, the scene keeps its numbers in range.
#include <algorithm>
#include <random>

#include "engine/system/trace.h"
#include "spa_fixture.h"
#include "tests/support/scene_monkey.h"

namespace spa_test {
namespace {

template <class View> class Spa_Monkey : public Spa_Test<View> {
protected:
    test_support::Scene_Monkey m{this->h, 7};
    float U(float lo, float hi) { return m.U(lo, hi); }
    int I(int lo, int hi) { return m.I(lo, hi); }

    // A finger is always on the screen: far-off homes (the groom's eye mask) land on its edge.
    Vec2 Aim() {
        const Vec2 p = Pick_Aim();
        return {std::clamp(p.x, 0.0f, 768.0f), std::clamp(p.y, 0.0f, 1024.0f)};
    }
    Vec2 Pick_Aim() {
        auto* v = this->view;
        switch (I(0, 5)) {
            case 0: case 1: return v->Tray.Home(I(1, kSpaTools));
            case 2: return I(0, 1) ? v->Next_Arrow->position() : v->Previous_Arrow->position();
            case 3: return v->Config.points[I(0, kSpaPoints - 1)];
            default: return {U(0, 768), U(0, 1024)};
        }
    }
    void Check_Sane() {
        auto* v = this->view;
        ASSERT_GE(v->Set_Number, 1);
        ASSERT_LE(v->Set_Number, kSpaSets);
        for (int k = 1; k <= kSpaTools; ++k) {
            ASSERT_GE(v->Counter[k], 0) << k;
            ASSERT_LE(v->Counter[k], kSpaPoints) << k;
        }
        ASSERT_FALSE(v->Holding) << "the finger is up";
    }
    void Run(int events) {
        test_support::Scene_Monkey::Quiet_Logs();
        for (int e = 0; e < events; ++e) {
            const Vec2 a = Aim();
            this->h.down(a.x, a.y);
            this->h.tick();
            const int moves = I(0, 40);
            const Vec2 b = Aim();
            for (int m = 1; m <= moves; ++m) {
                const float f = float(m) / float(moves);
                this->h.move(a.x + (b.x - a.x) * f + U(-5, 5), a.y + (b.y - a.y) * f + U(-5, 5));
                this->h.tick();
            }
            this->h.up(b.x, b.y);
            this->h.advance(U(0, 0.5f));
            ASSERT_NO_FATAL_FAILURE(Check_Sane());
        }
    }
};

using Bride_Monkey = Spa_Monkey<Bridal_Spa_View>;
using Groom_Monkey = Spa_Monkey<Groom_Spa_View>;

TEST_F(Bride_Monkey, ThousandGesturesKeepTheSpaSane) { Run(1000); }
TEST_F(Groom_Monkey, ThousandGesturesKeepTheSpaSane) { Run(1000); }

}  // namespace
}  // namespace spa_test
