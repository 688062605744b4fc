// The hero's stats from base stats, buildings and equipment.
#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Singleton.h"

class StatCalculator : public engine::Component, public engine::Singleton<StatCalculator> {
public:
    float healthNowInJSON = 0.0f;
    float remainHpRatio = 0.0f;

    void Awake() override;
    void OnDestroy() override;

    // Base stats back to 1, the buildings' bonuses, then the final and battle stats.
    void CalcStatTotal();
    // The five base stats of finalStat from characterStat + calcedStat, then the battle stats.
    void CalcFinalStat();
    // Battle stats ("attack", "health", ...) of finalStat from its base stats.
    void CalcBattleStat(const std::string& calcType);
};
