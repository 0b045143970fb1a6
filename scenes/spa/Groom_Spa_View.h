// Level 5: the face spa for the groom, without the eye-mask step.
#pragma once

#include "scenes/spa/Spa_View.h"

class Groom_Spa_View : public Spa_View {
public:
    Groom_Spa_View();
    static engine::Scene* createScene();

protected:
    Scene_Globals Globals() override;
};

extern Hand_Indication* GSV_Hand;
extern Setting_Panal* setting_GSV;
