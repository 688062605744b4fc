// The attack-pattern tables on the battle's unit root: per unit key the flags of a melee combo's
// steps (true lunges), and per boss its attack keys with the delay before each attack's move step.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"

// An ordered table from attack key to seconds; readers pick entries by position.
using AttackPatternTable = std::vector<std::pair<std::string, float>>;

// The combo flags of the melee units and the two combo bosses, in table order.
const std::vector<std::pair<std::string, std::vector<bool>>>& NormalAttackPatterns();

class AIPatternScript : public engine::Component {
public:
    std::vector<std::pair<std::string, std::vector<bool>>> normalAttackPatternDic;
    AttackPatternTable boss1RangeAttackPatternDic, boss1MeleeAttackPatternDic;
    AttackPatternTable heroRangeAttackPatternDic, heroMeleeAttackPatternDic;
    AttackPatternTable electricBossAttackPatternDic, shadowRunnerAttackPatternDic;
    AttackPatternTable whiteCrystalAttackPatternDic, amberClusterAttackPatternDic;
    AttackPatternTable soulMakerAttackPatternDic, blackBodyAttackPatternDic;
    AttackPatternTable giganticPaustAttackPatternDic, grandOriginAttackPatternDic;
    AttackPatternTable meleeNormalMeleeAttackPatternDic, rangeNormalMeleeAttackPatternDic;

    // Builds the tables once (also on the first frame, when nobody asked earlier).
    void SetNormalAttackPatternDic();
    void Start() override { SetNormalAttackPatternDic(); }

    // The combo flags of a unit key, or null when the table lacks it.
    const std::vector<bool>* ComboFlags(const std::string& unitKey);

private:
    bool built = false;
};
