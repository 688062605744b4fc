// The battle's flow at the start of the battle scene.
#include "battle/MainBattleController.h"

#include "combat/state/GameEventManager.h"
#include "combat/state/MainBattleManager.h"
#include "core/state/GameManager.h"

void MainBattleController::Awake() {
    // The units look for targets only while the battle runs.
    if (GameManager* gm = GameManager::Instance()) gm->battleStartTrigger = true;
    MainBattleManager* battle = MainBattleManager::Instance();
    if (!battle) return;
    battle->netTotalEnemy = 0;
    battle->damagedPeople = 0;
    battle->damagedMoney = 0;
    battle->rewardSafety = 0;
    battle->isMissionEnd = false;
    battle->isEscape = false;
}

void MainBattleController::OnDestroy() {
    if (GameManager* gm = GameManager::Instance()) gm->battleStartTrigger = false;
}

void MainBattleController::CalcWaveNum() {
    currentWaveCount = 1;
    currentProgressNum = 1;
    totalWaveCount = GameEventManager::Instance() ? GameEventManager::Instance()->waveCount : 0;
}
