// The battle HUD as it stands mid-battle, for the gallery and the layout tests: a boss on its bar,
// the second of three waves on the clock, losses on the damage monitor, the hero hurt and all four
// SP cells lit as the hero lights them.
#pragma once

#include "battle/BattleUIController.h"
#include "battle/MainBattleController.h"
#include "battle/ShowBattleResult.h"
#include "combat/enemies/EnemyAction.h"
#include "combat/state/MainBattleManager.h"
#include "core/state/GameManager.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

// The HUD on "UICamera/UI" of the running battle scene, or null.
inline BattleUIController* FindHudController() {
    engine::GameObject* ui = engine::World::Get().Find("UICamera/UI", true);
    return ui ? ui->GetComponent<BattleUIController>() : nullptr;
}

// The battle's big title, once its word has faded in whole.
inline bool BattleTitleShown() {
    const engine::GameObject* word =
        engine::World::Get().Find("UICamera/UI/TitleCanvas/titleGroup/titleBox/titleText", true);
    const auto* text = word && word->ActiveInHierarchy() ? word->GetComponent<engine::Text>() : nullptr;
    return text && text->Alpha() >= 0.99f;
}

// The flow plays the big title `title` ("start", "victory", "defeat").
inline void PlayBattleTitle(const char* title) {
    engine::GameObject* script = engine::World::Get().Find("MainBattleScript", true);
    if (auto* flow = script ? script->GetComponent<MainBattleController>() : nullptr)
        flow->StartRoutine(flow->ShowTitleRoutine(title));
}

// A boss that stands nowhere, only for its bar: an inactive object with the boss's figures.
inline EnemyAction* MakeHudBoss(const char* viewName, float health, float health100) {
    engine::GameObject* object = engine::GameObject::Create("hudBoss");
    object->SetActive(false);
    auto* boss = object->AddComponent<EnemyAction>();
    boss->unitData.type = "boss";
    boss->unitData.viewName = viewName;
    boss->unitData.health = health;
    boss->unitData.health100 = health100;
    return boss;
}

// An SP cell lit the way the hero lights it.
inline void LightChargingCell(BattleUIController& hud, int level) {
    engine::GameObject* cell = hud.chargingEffectGroup[static_cast<size_t>(level - 1)].Get();
    if (!cell) return;
    cell->GetComponent<engine::Image>()->color = {1.0f, 0.51f, 0.35f, 1.0f};
    if (level == 4)
        if (engine::GameObject* glow = cell->Child(1)) glow->SetActive(true);
}

// The HUD mid-battle (the tweens need a second of the world to land).
inline void ShowHudMidBattle() {
    BattleUIController* hud = FindHudController();
    engine::GameObject* script = engine::World::Get().Find("MainBattleScript", true);
    auto* flow = script ? script->GetComponent<MainBattleController>() : nullptr;
    MainBattleManager* battle = MainBattleManager::Instance();
    if (!hud || !flow || !battle) return;
    hud->SetEnemyGaugeBoss(MakeHudBoss("닥터 보스", 8200.0f, 12000.0f));
    flow->currentWaveCount = 2;
    flow->totalWaveCount = 3;
    hud->SetWaveBoxWaveCount();
    // A block of one wave hid the clock at its start; the second of three shows it.
    hud->textRemainTime->gameObject->SetActive(true);
    hud->SetWaveBoxRemainTime(42.5f);
    if (flow->totalPeople <= 0) flow->totalPeople = 1840;
    if (flow->totalMoney <= 0) flow->totalMoney = 256000;
    battle->damagedPeople = flow->totalPeople * 3 / 10;
    battle->damagedMoney = flow->totalMoney * 6 / 10;
    hud->SetMonitorDamage();
    hud->ChangeUserGauge(1120.0f, 1500.0f);
    hud->RescaleChargingGauge(1.0f, 0.2f);
    for (int level = 1; level <= 4; ++level) LightChargingCell(*hud, level);
}

// The two passing messages held on screen: the longest wave bonus and a set-passive banner.
inline void ShowHudMessages() {
    BattleUIController* hud = FindHudController();
    if (!hud) return;
    hud->waveBonusText->SetText(battlehud::WaveBonusMessage(8));
    hud->waveBonusText->SetAlpha(1.0f);
    const battlehud::PassiveTexts texts =
        battlehud::PassiveSkillTexts("질풍의 추적자 세트", "공격 속도 {0}% 증가, 대시 거리 {1}% 증가", "15_30", 4);
    hud->textSkillType->SetText(texts.title);
    hud->textSkillDesc->SetText(texts.description);
    hud->passiveSkillCanvasGroup->alpha = 1.0f;
}

// Whether the scene's result page has played to its end.
inline bool ResultPageFinished() {
    const engine::GameObject* view = engine::World::Get().Find("UICamera/ResultCamera/resultView", true);
    const auto* page = view && view->ActiveInHierarchy() ? view->GetComponent<ShowBattleResult>() : nullptr;
    return page && page->Finished();
}

// The result page of a won battle with figures of its own: 1,840 people and 256,000 in value at stake,
// a mean share of 0.125 lost (rank "b"), all four rewards. The HUD hides as the victory title leaves it;
// the page plays to its end (about 15 s of the world).
inline void ShowResultPageWithAllRewards() {
    engine::GameObject* script = engine::World::Get().Find("MainBattleScript", true);
    auto* flow = script ? script->GetComponent<MainBattleController>() : nullptr;
    MainBattleManager* battle = MainBattleManager::Instance();
    GameManager* gm = GameManager::Instance();
    if (!flow || !battle || !gm) return;
    if (engine::GameObject* hud = engine::World::Get().Find("UICamera/UI/UICanvas", true)) hud->SetActive(false);
    flow->totalPeople = 1840;
    flow->totalMoney = 256000;
    battle->damagedPeople = 460;
    battle->damagedMoney = 0;
    flow->CalculateResultRatio();
    flow->rewardPopulByBuilding = 120;
    flow->rewardCashByBuilding = 4800;
    flow->rewardMatByBuilding = 900;
    gm->collectCash = 350;
    gm->collectMaterial = 40;
    gm->collectCrystal = 3;
    // The fight is over, as at a victory: nothing acts any more.
    battle->isMissionEnd = true;
    battle->BattleEnd();
}
