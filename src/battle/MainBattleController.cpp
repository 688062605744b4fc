// The battle's flow at the start of the battle scene.
#include "battle/MainBattleController.h"

#include "combat/state/GameEventManager.h"
#include "combat/state/MainBattleManager.h"

void MainBattleController::Awake() {
    MainBattleManager* battle = MainBattleManager::Instance();
    if (!battle) return;
    battle->netTotalEnemy = 0;
    battle->damagedPeople = 0;
    battle->damagedMoney = 0;
    battle->rewardSafety = 0;
    battle->isMissionEnd = false;
    battle->isEscape = false;
}

void MainBattleController::CalcWaveNum() {
    currentWaveCount = 1;
    currentProgressNum = 1;
    totalWaveCount = GameEventManager::Instance() ? GameEventManager::Instance()->waveCount : 0;
}
