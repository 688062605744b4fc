// What the units' hit code tells the battle HUD on "UICamera/UI": the damage monitor, the hero's HP
// bar and the SP cells. The HUD implements it; a battle without one simply shows nothing.
#pragma once

class BattleHudView {
public:
    virtual ~BattleHudView() = default;
    // The damage monitor: people and money lost so far.
    virtual void SetMonitorDamage() = 0;
    // The hero's HP bar at hp of fullHp.
    virtual void ChangeUserGauge(float hp, float fullHp) = 0;
    // An SP cell spent by a blocked hit: the cells above `chargingLevel` go dark.
    virtual void ChargingGaugeEffectRemove(int chargingLevel) = 0;
};

// What the hit code asks of a running tutorial on "Tutorial": a line in its box.
class TutorialMessageView {
public:
    virtual ~TutorialMessageView() = default;
    virtual void SetMessage(const char* text) = 0;
};
