// Level 4: the face spa for the bride.
#pragma once

#include "scenes/spa/Spa_View.h"

class Bridal_Spa_View : public Spa_View {
public:
    Bridal_Spa_View();
    static engine::Scene* createScene();

protected:
    Scene_Globals Globals() override;
};

extern Hand_Indication* BSV_Hand;
extern Setting_Panal* setting_BSV;
