// The after-battle offer of the city: bank the battle's loot as it is, or invest it as more material.
#pragma once

#include "engine/scene/Component.h"

namespace engine {
class Text;
}
class InvestController;
class InvestEffect;
class InvestLocationFinder;
class LocalMapUIViewController;

class AskInvestment : public engine::Component {
public:
    int investMat = 0;  // the material an investment would bring
    engine::Ref<engine::GameObject> popup;
    engine::Ref<engine::Text> textInvestment, textSaveCash, textSaveMaterial, textSaveCrystal;
    engine::Ref<InvestController> investController;
    engine::Ref<InvestLocationFinder> investLocationFinder;
    engine::Ref<InvestEffect> investEffect;

    // The offer comes a frame after the city's start, once the map has set its scrolling free; whether a
    // battle was just fought is read at the start, before the city's late step clears the flag, however
    // long the first frame.
    void Start() override;

    // At each city start: the offer after a battle that was fought to its end with loot and the hero alive.
    void CheckAfterBattle();
    void ShowPage();
    void ClosePage();
    void ShowRewardValue();
    // The popup's two buttons.
    void Invest();
    void SaveMoney();

    // The offer's popup under the HUD's canvas, with the investment page it invests through.
    static AskInvestment* Build(LocalMapUIViewController& hud, InvestController* investController);

private:
    engine::Routine LateCheck();
    bool cameFromBattle = false;  // the after-battle flag as the city found it at its start
};

// The investment page and the after-battle offer of the city HUD.
void BuildInvestPages(LocalMapUIViewController& hud);
