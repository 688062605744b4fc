// The hero's stat-upgrade page of old: it shows the gold and the upgrade buttons, and its upgrades
// change nothing. No control of the city opens it.
#pragma once

#include <array>

#include "engine/scene/Component.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

class CharacterSetting : public engine::Component {
public:
    engine::Ref<engine::Text> nowGoldText;
    std::array<engine::Ref<engine::Button>, 5> upgradeBtn;
    std::array<engine::Ref<engine::Text>, 5> needGoldText;  // the label on child 0 of each upgrade button
    engine::Ref<engine::GameObject> statUpObj, statUpParent;
    std::array<int, 5> needGold{};  // never filled

    // When shown: the price labels from the buttons, the gold held as a decimal number.
    void OnEnable() override;
    // Hides the page, clears what was put under statUpParent and gives every upgrade button back
    // visible and clickable, without any click listener.
    void BtnExit();
    // An upgrade button ("btnPowerUpgrade", "btnSpeedUpgrade", "btnConsenUpgrade", "btnHpUpgrade",
    // "btnDefenseUpgrade"): read from the last tapped control; none of them changes anything.
    void Upgrade();
};
