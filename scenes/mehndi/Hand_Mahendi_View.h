// Level 6: henna for the bride's hand, with designs that open by a rewarded video.
#pragma once

#include "scenes/mehndi/Mahendi_View.h"

class Hand_Mahendi_View : public Mahendi_View {
public:
    Hand_Mahendi_View();
    static engine::Scene* createScene();

protected:
    Scene_Globals Globals() override;
};

extern Hand_Indication* HMV_Hand;
extern Setting_Panal* setting_HMV;
extern Reward_Popup* Rwd_Popup_HMV;
