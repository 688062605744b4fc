// Bonuses that the city's special buildings give the hero at the start of a battle: the hospital heals,
// the plant raises attack, the casino the critical rate and the bus terminal the dodge rate.
#pragma once

#include <array>
#include <string>

#include <glm/glm.hpp>

// One special building as the scene knows it.
struct SpecialBuildingEffectData {
    std::string buildingName;
    std::string buildingClass;  // class letter
    int buildingLevel = 1;      // 1 to 5
    glm::vec2 buildingPosition{0.0f};
    bool isConstructed = false;  // it stands in the city
};

// The hero's battle figures the bonuses change (the battle's hero unit hands them over and takes them back).
struct SpecialBonusHero {
    float health = 0.0f;     // current health
    float health100 = 0.0f;  // full health
    int power = 0;
    int originPower = 0;  // base power
    float m_criticalRate = 0.0f;
    float m_dodgeRate = 0.0f;
};

class SpecialBuildingEffectScript {
public:
    // Places in `specialBuilding`.
    static constexpr int hospital = 0;
    static constexpr int plant = 1;
    static constexpr int busTerminal = 2;
    static constexpr int research = 3;
    static constexpr int casino = 4;

    // Bonus tables by level - 1.
    static constexpr std::array<float, 5> plantAttackFactor{0.1f, 0.2f, 0.5f, 0.75f, 1.0f};
    static constexpr std::array<float, 5> casinoCriticalRate{5.0f, 10.0f, 15.0f, 20.0f, 25.0f};
    static constexpr std::array<float, 5> busTerminalDodgeRate{2.0f, 5.0f, 10.0f, 15.0f, 50.0f};

    // Scene data, one per special building in the order of the places above.
    std::array<SpecialBuildingEffectData, 5> specialBuilding{};

    // (Health + level x 5 % of full health) rounded, within 0..full, into the stat "health" of
    // GameManager::characterStat (and the hero's health). Nothing unless the hospital stands.
    void Hospital(SpecialBonusHero& hero) const;
    // Power and base power = (factor + 1) x the stat "attack" as a whole number, rounded.
    void Plant(SpecialBonusHero& hero) const;
    // Critical rate = casino value + 5.
    void Casino(SpecialBonusHero& hero) const;
    // Dodge rate = bus terminal value.
    void BusTerminal(SpecialBonusHero& hero) const;

private:
    // The record at `place` when its building stands, else null; a level outside 1..5 is held to it.
    const SpecialBuildingEffectData* Standing(int place) const;
};
