// Level 7: henna for the bride's foot; every design is open.
#pragma once

#include "scenes/mehndi/Mahendi_View.h"

class Leg_Mahendi_View : public Mahendi_View {
public:
    Leg_Mahendi_View();
    static engine::Scene* createScene();

protected:
    Scene_Globals Globals() override;
};

extern Hand_Indication* LMV_Hand;
extern Setting_Panal* setting_LMV;
