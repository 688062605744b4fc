// The battle set-up that survives scene changes: who comes to the battle chosen in the city (the enemy
// list from the buildings of the battle area, or the one boss of a story battle) and in which waves.
#pragma once

#include <array>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Singleton.h"

class GameEventManager : public engine::Component, public engine::Singleton<GameEventManager> {
public:
    // Enemies per wave by city level 0..10, and kinds of enemy the city levels 0..9 admit.
    static constexpr std::array<int, 11> singleWaveEnemyCountArr{5, 6, 7, 8, 9, 9, 10, 10, 11, 11, 12};
    static constexpr std::array<int, 10> enemyTypeLimit{2, 4, 5, 7, 9, 10, 12, 13, 14, 15};

    std::vector<std::pair<std::string, int>> totalEnemyDic;  // unit key -> count, in insertion order
    std::vector<std::string> totalEnemyList;                 // one unit key per enemy; emptied by SetWave
    std::map<int, std::vector<std::string>> waveEnemyDic;    // waves from 1
    int waveCount = 0;
    std::vector<std::vector<std::string>> storyEventList;  // "EnemyGroupData/storyEventList" (row N: boss N)
    std::vector<std::vector<std::string>> enemyUnitData;   // "EnemyGroupData/enemyStatData"
    std::vector<std::vector<std::string>> normalEventList;  // "EnemyGroupData/normalEventList" (quests, unused)
    bool isReadyToLevelUp = false;

    void Awake() override;
    void OnDestroy() override;

    // The enemy list and waves from the buildings of the battle area around the picked road tile.
    void SaveBattleLocationEnemy(engine::GameObject* selectedTile);
    // The one boss: of row bossNum for a hero challenge, of row "CLEAR_BOSS" + 1 otherwise; then the waves.
    void SaveBattleLocationStory(bool isHeroChallenge, int bossNum);
    // With isNew the lists start empty; then `count` enemies of `key` are added.
    void SetEnemy(bool isNew, const std::string& key, int count);
    // Splits totalEnemyList into waves of the city level's size, drawn at random.
    void SetWave();
    // Empty enemy list and waves.
    void ClearEnemies();
    // An enemy of `key` died: the quest half that would count it never runs, so nothing changes.
    void SetTargetProgress(const std::string& /*key*/, bool /*isIncrease*/) {}
    // The count of `key` in totalEnemyDic (0 when absent).
    int EnemyCount(const std::string& key) const;
};
