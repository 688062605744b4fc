// The battle's flow at the start of the battle scene.
#include "battle/MainBattleController.h"

#include "battle/BattleUIController.h"

#include "combat/state/GameEventManager.h"
#include "combat/state/MainBattleManager.h"
#include "combat/units/UserAction.h"
#include "core/state/GameManager.h"
#include "core/state/GameMath.h"
#include "engine/scene/World.h"
#include "items/HeroStats.h"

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

void MainBattleController::SetUserUnitStat() {
    engine::GameObject* hero = engine::World::Get().Find("MainBattleScript/userGroup/userUnit", true);
    auto* user = hero ? hero->GetComponent<UserAction>() : nullptr;
    const HeroStats* stats = HeroStats::Instance();
    const GameManager* gm = GameManager::Instance();
    if (!user || !stats || !gm) return;
    const float health = stats->finalStat.Get("health");
    UnitData& unit = user->unitData;
    unit.power = stats->finalStat.Get("attack");
    unit.health = static_cast<float>(RoundHalfEven(health * gm->dataJSON["ID"]["HPRATIO"].AsFloat()));
    unit.health100 = health;
    unit.defense = stats->finalStat.Get("defense");
    unit.speed = stats->finalStat.Get("moveSpeed");
    if (engine::GameObject* ui = engine::World::Get().Find("UICamera/UI", true))
        if (auto* hud = ui->GetComponent<BattleUIController>()) hud->SetUserGauge(unit.health, unit.health100);
}
