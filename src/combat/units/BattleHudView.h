// What the units tell the battle HUD on "UICamera/UI": the damage monitor, the hero's HP bar and SP
// cells, and a boss's HP bar. The HUD implements it; a battle without one simply shows nothing.
#pragma once

#include <string>

namespace engine {
class Component;
}

class BattleHudView {
public:
    virtual ~BattleHudView() = default;
    // The damage monitor: people and money lost so far.
    virtual void SetMonitorDamage() = 0;
    // The hero's HP bar at hp of fullHp.
    virtual void ChangeUserGauge(float hp, float fullHp) = 0;
    // An SP cell spent (a blocked hit, a skill): cell min(chargingLevel, 3) of the four goes dark.
    virtual void ChargingGaugeEffectRemove(int chargingLevel) = 0;
    // Every SP cell dark.
    virtual void ChargingGaugeEffectRemoveAll() = 0;
    // The SP bar's fill (0 to 1) moves to `toScale` over `time` seconds.
    virtual void RescaleChargingGauge(float toScale, float time) = 0;
    // An enemy's HP on the boss bar (only bosses show there).
    virtual void ChangeEnemyGauge(const std::string& viewName, float hp, float fullHp, engine::Component* enemy) = 0;
    // The red flash over the whole screen (a boss's blow).
    virtual void ShowRedEffect() {}
};

// The battle HUD on "UICamera/UI" as the units find it: null when the scene has none.
BattleHudView* FindBattleHud();

// What the hit code asks of a running tutorial on "Tutorial": a line in its box.
class TutorialMessageView {
public:
    virtual ~TutorialMessageView() = default;
    virtual void SetMessage(const char* text) = 0;
};
