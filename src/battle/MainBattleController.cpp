// The battle's flow from the start-up to the return to the city.
#include "battle/MainBattleController.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "battle/BattleFlowHud.h"
#include "battle/BattleFollowCamera.h"
#include "battle/BattleMapLoader.h"
#include "battle/ShowBattleResult.h"
#include "combat/state/GameEventManager.h"
#include "combat/state/MainBattleManager.h"
#include "combat/units/BattleHudView.h"
#include "combat/units/BattleLayers.h"
#include "combat/units/EffectManager.h"
#include "combat/units/UserAction.h"
#include "core/services/AnalyticsManager.h"
#include "core/services/SoundController.h"
#include "core/shell/LoadingPageScript.h"
#include "core/shell/PopUpController.h"
#include "core/state/CityEconomyHook.h"
#include "core/state/GameManager.h"
#include "core/state/GameMath.h"
#include "core/state/MainManager.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/scene/FindComponent.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Controls.h"
#include "engine/ui/GraphicTweens.h"
#include "items/HeroStats.h"

namespace {

// The victory's slow motion: the time scale, the field of view it closes to and opens back to.
constexpr float kWinSlowTimeScale = 0.01f;
constexpr float kWinCloseFov = 13.0f;
// The win routine multiplies this by its slow time scale, and both that routine and OnDestroy put
// it back.
constexpr float kDefaultFixedStep = 0.02f;
// The mission box panel's local x when pulled out and when pulled in.
constexpr float kMissionBoxOutX = 750.0f;
constexpr float kMissionBoxInX = 1180.0f;
// The wave bonus effect on the hero: its turn and how long it shows.
constexpr glm::vec3 kWaveBonusAngles{-50.0f, 0.0f, 0.0f};
constexpr float kWaveBonusSeconds = 2.0f;

MainBattleManager* Battle() { return MainBattleManager::Instance(); }

// The HUD that a title hides, and the title itself.
constexpr const char* kHudCanvasPath = "UICamera/UI/UICanvas";
constexpr const char* kTitlePath = "UICamera/UI/TitleCanvas/titleGroup";

// The word of the big title; empty for a title the battle does not know.
std::string TitleCaption(const std::string& title) {
    if (title == "start") return "임무 시작";
    if (title == "victory") return "임무 성공";
    if (title == "defeat") return "임무 실패";
    return "";
}

bool TutorialRuns() { return MainManager::Instance() && MainManager::Instance()->isTutorial; }

// Start stores the mark as the battle begins and StageClearCheck empties it. Saving at once keeps
// the mark if the application closes in the middle of the fight.
void SavePenalty(const char* mark) {
    if (!engine::Platform::Exists()) return;
    engine::PreferenceStore& prefs = engine::Platform::Get().prefs;
    prefs.SetString("Penalty", mark);
    if (!prefs.Save()) engine::Log::Error("전투 벌칙 표시를 저장하지 못함");
}

engine::Camera* MainCamera() {
    engine::GameObject* camera = engine::World::Get().Find("MainCamera", true);
    return camera ? camera->GetComponent<engine::Camera>() : nullptr;
}

BattleFollowCamera* FollowCamera() {
    engine::GameObject* rig = engine::World::Get().Find("CameraRig", true);
    return rig ? rig->GetComponent<BattleFollowCamera>() : nullptr;
}

void TweenFieldOfView(float to, float duration) {
    engine::Camera* camera = MainCamera();
    if (!camera) return;
    const engine::Ref<engine::Camera> ref(camera);
    // The tween holds the camera through a Ref, so a camera destroyed during the tween is skipped
    // rather than written to.
    engine::TweenFloat(
        engine::Ref<engine::Object>(camera), [ref] { return ref ? ref->fieldOfView : 0.0f; },
        [ref](const float& v) {
            if (engine::Camera* c = ref.Get()) c->fieldOfView = v;
        },
        to, duration);
}

// An id added here also needs its own branch in EventReceived, which ignores ids it does not know.
const char* const kListenedEvents[] = {"CollectCash", "CollectMaterial", "CollectCrystal", "DefeatMission",
                                       "mission_f"};

}  // namespace

// Gives null when the scene has no such HUD, so callers check the result before each use.
BattleFlowHud* FindBattleFlowHud() { return engine::FindComponentAt<BattleFlowHud>("UICamera/UI"); }

// The battle state outlives the scene, so the marks and counters of the previous battle have to be
// cleared here.
void MainBattleController::Awake() {
    // The units look for targets from the battle's start on.
    battleStart();
    MainBattleManager* battle = Battle();
    if (!battle) return;
    battle->netTotalEnemy = 0;
    battle->damagedPeople = 0;
    battle->damagedMoney = 0;
    battle->rewardSafety = 0;
    battle->isMissionEnd = false;
    battle->isEscape = false;
    // The tutorial's first boss marks only its own battle: the story boss fought later is a real clear.
    battle->isAfterTutorialMoratorium = false;
}

void MainBattleController::Start() {
    MainBattleManager* battle = Battle();
    SavePenalty(battle && battle->isStoryBattle ? "boss" : "normal");
    // The level is lowered up front and StageClearCheck adds 2 on a win. From level 5 the fight
    // runs at 4; a win ends at 6, and a defeat or an abandoned battle stays at 4.
    if (battle && battle->isChallengeBattle) ChangeChallengeLevel(battle->challengeKey, -1);
    // The callbacks capture this directly, so they must be removed before the component goes,
    // which OnDestroy does.
    for (const char* eventId : kListenedEvents)
        EventManager::Instance().Listen(eventId, this,
                                        [this](const std::string& id, engine::Object* target, const EventParam& param) {
                                            EventReceived(id, target, param);
                                        });
    // The hero is found by position, as child 0 of this object's child 1, so reordering those
    // children in the scene breaks the lookup.
    engine::GameObject* group = gameObject->Child(1);
    engine::GameObject* hero = group ? group->Child(0) : nullptr;
    if (!hero) engine::Log::Error("MainBattleScript 에 주인공이 없음");
    userUnit = engine::Ref<engine::GameObject>(hero);
    userAction = engine::Ref<UserAction>(hero ? hero->GetComponent<UserAction>() : nullptr);
    if (!battleMapLoader)
        if (engine::GameObject* loader = engine::World::Get().Find("BattleMapLoader", true))
            battleMapLoader = engine::Ref<BattleMapLoader>(loader->GetComponent<BattleMapLoader>());
    const HeroStats* stats = HeroStats::Instance();
    // A spGauge of 0 or less leaves the hero's own charging time in place. The new total has to be
    // set before the charging level is worked out from it.
    if (UserAction* user = userAction.Get(); user && stats && stats->finalStat.Get("spGauge") > 0.0f) {
        user->totalchargingTime = stats->finalStat.Get("spGauge");
        user->SetChargingTimeToChargingLevel();
    }
    // A debug battle skips InitGame, so the hero keeps the unit values it already has and the loot
    // counters are not reset.
    if (!(battle && battle->isDebug)) InitGame();
    if (engine::GameObject* tutorial = tutorialObj.Get(); tutorial && TutorialRuns()) tutorial->SetActive(true);
    // Until this is set, Update does nothing beyond adding up time.
    started = true;
}

void MainBattleController::InitGame() {
    elapsedTime = 0.0f;
    MainBattleManager* battle = Battle();
    if (battle) battle->isEscape = false;
    engine::Physics().IgnoreLayerCollision2D(kJoystickLayer2D, kPickupLayer2D, true);
    if (GameManager* gm = GameManager::Instance()) {
        // The collect fields count the loot picked up during this battle. The get fields receive
        // the final reward in CalcReward.
        gm->collectCash = gm->collectMaterial = gm->collectCrystal = 0;
        // The loot of the last battle was offered back in the city; this battle parks its own.
        gm->getCash = gm->getMaterial = gm->getCrystal = 0;
    }
    SetUserUnitStat();
    // The counters of the fight were zeroed in Awake, before the map build and the first wave raise them.
    if (battle) {
        battle->isMissionEnd = false;
        battle->isUserAttacking = false;
    }
    if (EffectManager* effects = EffectManager::Instance()) effects->SetUserSkillEffect();
}

void MainBattleController::Update() {
    aSecondTimeCheck += engine::Time::deltaTime;
    const MainBattleManager* battle = Battle();
    const GameManager* gm = GameManager::Instance();
    if (!started || battleOver || (battle && (battle->isMissionEnd || battle->isDebug))) return;
    if (gm && gm->pauseBattle) return;
    // The threshold follows the battle's speed: when the battle runs at a time scale of 2,
    // deltaTime adds up to 2 in one real second, so the wave countdown still ticks in real
    // seconds.
    const float second = MainBattleManager::NormalTimeScale();
    // A tutorial battle brings its enemies when its steps ask: no wave comes by the clock.
    if (aSecondTimeCheck > second && currentWaveCount < totalWaveCount && !TutorialRuns()) {
        // Reset to 0 rather than reduced by a second, so the time that piled up during a pause
        // gives one tick and not a burst of them.
        aSecondTimeCheck = 0.0f;
        elapsedTime += 1.0f;
        // With a waveInitTime of 30, the thirtieth tick brings the remainder to 0 and calls the
        // next wave, even if enemies of the last one are still standing.
        const float remain = static_cast<float>(waveInitTime) - elapsedTime;
        if (remain <= 0.0f) SetNewWave();
        if (BattleFlowHud* hud = FindBattleFlowHud()) hud->SetWaveBoxRemainTime(std::max(remain, 0.0f));
    }
    // A wave that spawned nobody, or no waves at all, must not leave the battle running forever.
    if (battle && battle->netTotalEnemy <= 0 && !battleOver && !TutorialRuns()) CheckNoEnemyLeft();
}

void MainBattleController::OnDestroy() {
    // However the battle ended, its listeners end with the scene, and a slow motion or a pause of
    // the battle does not follow the player out of it.
    EventManager::Instance().UnlistenAll(this);
    MainBattleManager::RestoreTimeScale();
    engine::Time::fixedDeltaTime = kDefaultFixedStep;
    if (GameManager* gm = GameManager::Instance()) gm->battleStartTrigger = false;
}

// The three loot branches do not look at battleOver, so a pickup that reaches the hero during the
// victory scene still counts, as long as it arrives before GetReward works out the sums.
void MainBattleController::EventReceived(const std::string& eventId, engine::Object* /*target*/,
                                         const EventParam& param) {
    GameManager* gm = GameManager::Instance();
    if (eventId == "CollectCash") {
        if (gm) gm->collectCash += EventParamInt(param);
    } else if (eventId == "CollectMaterial") {
        if (gm) gm->collectMaterial += EventParamInt(param);
    } else if (eventId == "CollectCrystal") {
        if (gm) gm->collectCrystal += EventParamInt(param);
    } else if (eventId == "DefeatMission") {
        if (battleOver) return;
        // Set before the routine starts, so that a second defeat event or a last enemy's death
        // cannot start another ending.
        battleOver = true;
        StartRoutine(BattleLoseRoutine(false));
    } else if (eventId == "mission_f") {
        const MainBattleManager* battle = Battle();
        // After the hero's fall (or any end) a death decides nothing.
        if (battleOver || (battle && battle->isMissionEnd)) return;
        // The event only prompts the check; the enemy count in the battle state decides whether
        // the field is empty.
        if (battle && battle->netTotalEnemy > 0) return;
        CheckNoEnemyLeft();
    }
}

void MainBattleController::CheckNoEnemyLeft() {
    // A tutorial battle is ended by its tutorial (the battle tutorial's last step, the first boss
    // tutorial's finish): no next wave comes while the tutorial waits for an empty field, and no
    // second ending runs beside the tutorial's.
    if (TutorialRuns()) return;
    const MainBattleManager* battle = Battle();
    // Waves that bring nobody are passed over at once; the count bounds the loop.
    while (currentWaveCount < totalWaveCount) {
        SetNewWave();
        // The count is read right after LoadEnemy returns, so a wave passes for empty unless its
        // enemies are already in netTotalEnemy by then.
        if (!battle || battle->netTotalEnemy > 0) return;
    }
    if (battle && battle->netTotalEnemy > 0) return;
    if (battle && battle->isStoryBattle) {
        StoryBattleClear();
        return;
    }
    StageClearCheck();
}

// Wave 1 is taken as already on the field. With a waveCount of 3, SetNewWave therefore runs twice,
// for waves 2 and 3. Without an event manager the total is 0 and no further wave comes.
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
    float ratio = gm->dataJSON["ID"]["HPRATIO"].AsFloat();
    // NaN and infinity are tested first, because comparisons with NaN are false and clamp could
    // not repair it. A stored 1.2 becomes 1, -0.2 becomes 0, and a value that is not finite
    // becomes 0.
    if (!std::isfinite(ratio) || ratio < 0.0f || ratio > 1.0f) {
        engine::Log::Warningf("저장된 HP 비율 {} 이 0 과 1 사이가 아니어서 맞춥니다", ratio);
        ratio = std::isfinite(ratio) ? std::clamp(ratio, 0.0f, 1.0f) : 0.0f;
    }
    // A maximum health of 250 and a ratio of 0.5 start the hero at 125, while health100 keeps the
    // full 250 for the gauge.
    unit.health = static_cast<float>(RoundHalfEven(health * ratio));
    unit.health100 = health;
    unit.defense = stats->finalStat.Get("defense");
    unit.speed = stats->finalStat.Get("moveSpeed");
    if (BattleFlowHud* hud = FindBattleFlowHud()) hud->SetUserGauge(unit.health, unit.health100);
}

void MainBattleController::SetNewWave() {
    // Both callers, the clock and the emptied field, restart the countdown here, so a wave brought
    // early still leaves the full wait before the one after it.
    elapsedTime = 0.0f;
    BattleFlowHud* hud = FindBattleFlowHud();
    if (hud) hud->SetWaveBoxRemainTime(static_cast<float>(waveInitTime));
    // The two counters start at 1 and rise together. They must be raised before LoadEnemy, which
    // takes the new number, and before the HUD refreshes its wave count.
    currentWaveCount += 1;
    currentProgressNum += 1;
    if (BattleMapLoader* loader = battleMapLoader.Get()) loader->LoadEnemy(currentProgressNum);
    if (hud) hud->SetWaveBoxWaveCount();
    UserAction* user = userAction.Get();
    if (EffectManager* effects = EffectManager::Instance(); effects && user && user->effectGroup)
        effects->ShowEffect("waveBonusEffect", false, user->effectGroup.Get(), kWaveBonusAngles, kWaveBonusSeconds);
}

// Ends a story battle with the dialogue scene instead of the victory title and result page. When
// the HUD exists its boss effect takes over the ending; the direct loads are for a battle without
// one.
void MainBattleController::StoryBattleClear() {
    battleOver = true;
    if (BattleFlowHud* hud = FindBattleFlowHud()) hud->FinishBossEffect();
    else if (LoadingPageScript::Instance())
        LoadingPageScript::Instance()->StartLoading("DialogueScene", LoadingPageScript::kBlackOnly, "NOW MOVING");
    else engine::World::Get().LoadScene("DialogueScene");
    // A tutorial battle neither stores the hero's health nor reports a clear.
    if (TutorialRuns()) return;
    SaveCurrentHp();
    const GameEventManager* events = GameEventManager::Instance();
    // The first entry of the enemy list names the stage: electricBoss gives boss_2_clear.
    const std::string key = events && !events->totalEnemyDic.empty() ? events->totalEnemyDic.front().first : "";
    const std::string eventName = StoryStageName(key) + "_clear";
    const HeroStats* stats = HeroStats::Instance();
    AnalyticsManager* analytics = AnalyticsManager::Instance();
    if (!stats) return;
    if (!analytics) {
        engine::Log::Warningf("분석 관리자가 없어 {} 이벤트를 보내지 못함", eventName);
        return;
    }
    analytics->EventLog(eventName, "attack", stats->finalStat.Get("attack"));
    analytics->EventLog(eventName, "health", stats->finalStat.Get("health"));
    analytics->EventLog(eventName, "Skill", stats->equipSkillNormal + "_" + std::to_string(stats->equipSkillNormalLevel));
    analytics->EventLog(eventName, "Ex", stats->equipSkillEx + "_" + std::to_string(stats->equipSkillExLevel));
}

// The result ratio has to be worked out before the win routine leads to the payout, because
// GetReward takes its rank from ratioResult.
void MainBattleController::StageClearCheck() {
    battleOver = true;
    MainBattleManager* battle = Battle();
    SavePenalty("");
    if (battle && battle->isChallengeBattle) {
        ChangeChallengeLevel(battle->challengeKey, 2);
        if (GameManager* gm = GameManager::Instance()) {
            engine::Json record = gm->challengeJSON["EP1"][battle->challengeKey];
            record["CLEAR"] = record["CLEAR"].AsInt() + 1;
        }
    }
    CalculateResultRatio();
    SaveCurrentHp();
    StartRoutine(BattleWinRoutine());
    // The block is free again: its invasions are lifted.
    if (GameManager* gm = GameManager::Instance(); gm && battle) {
        engine::Json invaded = gm->invadedBuilding["INVADED"];
        // Walks from the end because RemoveAt shifts the later entries down. The test comes before
        // the decrement, so a count of 3 visits 2, 1, 0 and an empty list visits nothing, without
        // the unsigned index wrapping inside the loop.
        for (size_t i = invaded.Count(); i-- > 0;) {
            const std::string key = invaded[i]["KEY"].AsString();
            const auto& tiles = battle->battleLocationTiles;
            if (std::find(tiles.begin(), tiles.end(), key) != tiles.end()) invaded.RemoveAt(i);
        }
    }
    const float battleTime = battleMapLoader ? battleMapLoader->battleTime : 0.0f;
    engine::Log::Infof("전투 소요 시간 : {}", battleTime);
    const int hits = userAction ? userAction->hitCount : 0;
    // Battle time per hit taken: 90 seconds and 6 hits log 15. The check on hits keeps a flawless
    // battle from dividing by zero.
    if (hits > 0) engine::Log::Infof("1회 피격 소요 시간 : {}", battleTime / static_cast<float>(hits));
}

// MAX_LEVEL follows LEVEL upwards only, so the point taken off at the battle's start does not
// lower the record.
void MainBattleController::ChangeChallengeLevel(const std::string& villainKey, int changeValue) {
    GameManager* gm = GameManager::Instance();
    if (!gm || villainKey.empty()) return;
    engine::Json record = gm->challengeJSON["EP1"][villainKey];
    const int level = record["LEVEL"].AsInt() + changeValue;
    record["LEVEL"] = level;
    if (level > record["MAX_LEVEL"].AsInt()) record["MAX_LEVEL"] = level;
}

// A maximum of 0 gives 0 instead of a division by zero. The result may exceed 1 when health is
// above its maximum; SetUserUnitStat limits it when reading it back.
float MainBattleController::HpRatio(float health, float health100) {
    return health100 > 0.0f ? health / health100 : 0.0f;
}

void MainBattleController::SaveCurrentHp() {
    const UserAction* user = userAction.Get();
    HeroStats* stats = HeroStats::Instance();
    GameManager* gm = GameManager::Instance();
    if (!user || !stats || !gm) return;
    const float h = user->unitData.health;
    // Less than one point counts as none in healthNow, but the ratio keeps the fraction: 0.4 of
    // 200 stores 0 here and 0.002 in HPRATIO.
    stats->finalStat.Set("healthNow", h < 1.0f ? 0.0f : h);
    gm->dataJSON["ID"]["HPRATIO"] = HpRatio(std::max(h, 0.0f), user->unitData.health100);
}

// A key outside the table comes back unchanged, so the analytics event then carries the unit's own
// key.
std::string MainBattleController::StoryStageName(const std::string& unitKey) {
    static const std::array<std::pair<const char*, const char*>, 10> stages{{
        {"doctorBoss", "boss_1"},
        {"electricBoss", "boss_2"},
        {"shadowRunner", "boss_3"},
        {"whiteCrystal", "boss_4"},
        {"hero", "boss_5"},
        {"amberCluster", "boss_6"},
        {"soulMaker", "boss_7"},
        {"blackBody", "boss_8"},
        {"giganticPaust", "boss_9"},
        {"grandOrigin", "boss_10"},
    }};
    for (const auto& [key, stage] : stages)
        if (unitKey == key) return stage;
    return unitKey;
}

void MainBattleController::CalculateResultRatio() {
    MainBattleManager* battle = Battle();
    if (!battle) return;
    // Nothing of a kind at stake lost nothing of it: the share is 0, never NaN.
    ratioPeople = totalPeople > 0 ? static_cast<float>(battle->damagedPeople) / static_cast<float>(totalPeople) : 0.0f;
    ratioMoney = totalMoney > 0 ? static_cast<float>(battle->damagedMoney) / static_cast<float>(totalMoney) : 0.0f;
    // People and money weigh the same however large their totals are: 30 of 200 people and 100 of
    // 1000 money give 0.15 and 0.1, so the result is 0.125.
    ratioResult = (ratioPeople + ratioMoney) * 0.5f;
    battle->ratioRank = ratioResult;
}

// The ratio is a share of losses, so lower is better, and each limit belongs to the better rank. A
// ratio of 0.125 misses the 0.1 for a and gets b; above 0.7 it is f.
std::string MainBattleController::RankOf(float ratio) {
    if (ratio <= 0.01f) return "s";
    if (ratio <= 0.1f) return "a";
    if (ratio <= 0.25f) return "b";
    if (ratio <= 0.5f) return "c";
    if (ratio <= 0.7f) return "d";
    return "f";
}

std::string MainBattleController::SetRank(float ratio) {
    if (MainBattleManager* battle = Battle()) battle->ratioRank = ratio;
    return RankOf(ratio);
}

// These factors apply to the building rewards. Cash is paid at every rank, but from b downwards
// the buildings yield no material.
MainBattleController::RankFactors MainBattleController::RewardFactors(const std::string& rank) {
    if (rank == "s") return {1.5f, 1.5f};
    if (rank == "a") return {1.2f, 1.0f};
    if (rank == "b") return {1.0f, 0.0f};
    if (rank == "c") return {0.8f, 0.0f};
    if (rank == "d") return {0.7f, 0.0f};
    return {0.5f, 0.0f};
}

void MainBattleController::GetReward() {
    // CalcReward adds population and safety to the city directly, so a second run would pay them
    // twice.
    if (rewardGiven) return;
    rewardGiven = true;
    CalcReward(SetRank(ratioResult));
}

void MainBattleController::CalcReward(const std::string& rank) {
    GameManager* gm = GameManager::Instance();
    const MainBattleManager* battle = Battle();
    const RankFactors factors = RewardFactors(rank);
    // The rank scales the building share and leaves the loot alone: rank a with 1000 from
    // buildings and 150 picked up gives 1200 + 150 = 1350.
    rewardCash = RoundHalfEven(factors.cash * static_cast<float>(rewardCashByBuilding)) + (gm ? gm->collectCash : 0);
    rewardMaterial =
        RoundHalfEven(factors.material * static_cast<float>(rewardMatByBuilding)) + (gm ? gm->collectMaterial : 0);
    rewardCrystal = gm ? gm->collectCrystal : 0;
    if (battle && battle->isChallengeBattle) {
        const int bonus = battle->challengeRewardCount;
        if (bonus < 0) {
            engine::Log::Warningf("도전 보상 {} 이 0 보다 작아 주지 않음", bonus);
        } else if (battle->challengeRewardType == "cash") {
            // The bonus is added after the rank factor, so a poor rank does not shrink it. A
            // reward type other than cash or crystal adds nothing.
            rewardCash += bonus;
        } else if (battle->challengeRewardType == "crystal") {
            rewardCrystal += bonus;
        }
    }
    // Rebuilt from scratch with the amounts that are not 0, in the order population, cash,
    // material, crystal.
    rewardDic.clear();
    for (const auto& [key, count] : {std::pair<const char*, int>{"population", rewardPopulByBuilding},
                                     {"cash", rewardCash},
                                     {"material", rewardMaterial},
                                     {"crystal", rewardCrystal}})
        if (count != 0) rewardDic.emplace_back(key, count);
    if (CityEconomyHook* city = CityEconomyHook::instance) {
        city->AddBattlePopulation(rewardPopulByBuilding);
        city->AddBattleSafety(battle ? battle->rewardSafety : 0);
    } else {
        engine::Log::Warning("도시 경제가 없어 인구와 치안 보상을 주지 못함");
    }
    if (gm) {
        // Cash, material and crystal are parked here rather than paid to the city, unlike
        // population and safety above.
        gm->getCash = rewardCash;
        gm->getMaterial = rewardMaterial;
        gm->getCrystal = rewardCrystal;
    }
}

void MainBattleController::ReturnWithoutResultPage() {
    engine::Log::Error("결과 화면이 없어 보상만 받고 도시로 돌아감");
    // The reward must be worked out before the return, because the result page that would
    // otherwise do it is absent.
    GetReward();
    ReturnWorldMap();
}

engine::Routine MainBattleController::BattleWinRoutine() {
    MainBattleManager* battle = Battle();
    // Set first, so that Update brings no more waves and a late death event is ignored while the
    // victory scene plays.
    if (battle) battle->isMissionEnd = true;
    if (UserAction* user = userAction.Get(); user && user->hitSourceObj) user->hitSourceObj->SetActive(false);
    // The follow camera is off during the close-up and is switched on again below, so the two
    // SetEnabled calls have to stay paired.
    if (BattleFollowCamera* follow = FollowCamera()) follow->SetEnabled(false);
    TweenFieldOfView(kWinCloseFov, 0.301f);
    co_await engine::Wait(0.1f);
    engine::Time::timeScale = kWinSlowTimeScale;
    // The fixed step shrinks with the time scale, to 0.01 x 0.02 = 0.0002. Left at 0.02, physics
    // would step once in two real seconds and the slow motion would jerk.
    engine::Time::fixedDeltaTime = kWinSlowTimeScale * kDefaultFixedStep;
    co_await engine::Wait(0.02f);
    // Put back before the time scale. At normal speed a step of 0.0002 would ask for 5000 physics
    // steps a second.
    engine::Time::fixedDeltaTime = kDefaultFixedStep;
    TweenFieldOfView(BattleFollowCamera::kFieldOfView, 0.3f);
    if (BattleFollowCamera* follow = FollowCamera()) follow->SetEnabled(true);
    MainBattleManager::RestoreTimeScale();
    co_await engine::Wait(3.0f);
    HideDirectionArrow();
    co_await ShowTitleRoutine("victory");
    // The result page starts with the result camera; it grades and pays the battle, and its OK
    // button brings the player back.
    MainBattleManager* state = Battle();
    if (state) state->BattleEnd();
    const engine::GameObject* camera = state ? state->resultCameraObj.Get() : nullptr;
    const engine::GameObject* page = camera ? camera->Child(0) : nullptr;
    // Without the page nobody would pay the reward or offer the way back, so the routine does both
    // itself.
    if (!page || !page->GetComponent<ShowBattleResult>()) ReturnWithoutResultPage();
}

// Used for a fallen hero and for giving up; the latter skips the first wait. GetReward is not
// called on this path, so loot picked up in the battle is not moved into the get fields.
engine::Routine MainBattleController::BattleLoseRoutine(bool isEscape) {
    SaveCurrentHp();
    if (!isEscape) co_await engine::Wait(kLoseWaitSeconds);
    HideDirectionArrow();
    co_await ShowTitleRoutine("defeat");
    ReturnWorldMap();
}

void MainBattleController::PauseGame() {
    if (battleOver) return;
    PopUpController* popup = PopUpController::Instance();
    // Checked before time is stopped: without the pop-up no button could start it again.
    if (!popup) {
        engine::Log::Error("팝업이 없어 임무 포기를 물을 수 없음");
        return;
    }
    engine::Time::timeScale = 0.0f;
    // The pop-up may still hold its two callbacks after this component is gone, so they reach it
    // through a Ref and do nothing then.
    const engine::Ref<MainBattleController> self(this);
    popup->ShowPopUp(
        "임무를 포기하시겠습니까?\nHP는 유지되지만 패배로 처리됩니다.",
        [self] {
            if (MainBattleController* flow = self.Get()) flow->GiveUpGame();
        },
        [self] {
            if (MainBattleController* flow = self.Get()) flow->ReturnGame();
        });
}

bool MainBattleController::PauseRunningBattle() {
    engine::GameObject* script = engine::World::Get().Find("MainBattleScript", true);
    auto* flow = script ? script->GetComponent<MainBattleController>() : nullptr;
    if (!flow || flow->BattleOver()) return false;
    const PopUpController* popup = PopUpController::Instance();
    // A pop-up that is already open is not replaced. The result is still true, which tells the
    // caller that a battle is running; it is false when there is none or it has been decided.
    if (!(popup && popup->nowPopupShowing)) flow->PauseGame();
    return true;
}

void MainBattleController::GiveUpGame() {
    MainBattleManager* battle = Battle();
    // Comes before the battleOver check, so a battle decided while the question was open does not
    // stay frozen. The waits of the lose routine also need time to be running.
    MainBattleManager::RestoreTimeScale();
    if (battleOver) return;
    battleOver = true;
    if (battle) battle->isEscape = true;
    StartRoutine(BattleLoseRoutine(true));
    if (UserAction* user = userAction.Get(); user && user->hitboxCollider) user->hitboxCollider->SetActive(false);
}

void MainBattleController::ReturnGame() {
    MainBattleManager::RestoreTimeScale();
}

void MainBattleController::ReturnWorldMap() {
    // Lets the first call through alone, so a second request to go back cannot start another scene
    // load.
    if (returning) return;
    returning = true;
    if (SoundController* sound = SoundController::Instance()) sound->StopBGM();
    if (engine::Button* ok = btnReturnLocal.Get()) ok->interactable = false;
    LoadLocalMap();
    EventManager::Instance().UnlistenAll(this);
}

void MainBattleController::LoadLocalMap() {
    if (LoadingPageScript::Instance())
        LoadingPageScript::Instance()->StartLoading("LocalMap", "전 투 종 료", "BATTLE END");
    else engine::World::Get().LoadScene("LocalMap");
}

void MainBattleController::HideDirectionArrow() {
    if (UserAction* user = userAction.Get(); user && user->directionObj) user->directionObj->SetActive(false);
}

void MainBattleController::BtnMissionBox() {
    engine::GameObject* box = missionBoxBtn.Get();
    if (!box) return;
    // btnHide is true while the panel is pulled in, so a press then slides it out to 750 and the
    // next one back to 1180. The flag flips as the slide starts, so a press in the middle turns it
    // round.
    engine::DOLocalMoveX(box, btnHide ? kMissionBoxOutX : kMissionBoxInX, 1.0f).SetEase(engine::Ease::OutQuint);
    btnHide = !btnHide;
}

void MainBattleController::battleStart() {
    // OnDestroy clears this trigger again when the scene ends.
    if (GameManager* gm = GameManager::Instance()) gm->battleStartTrigger = true;
}

// The title is taken by value because the routine goes on after its caller's argument may be gone.
// The waits add up to 5.5 seconds, which the win and lose routines sit through before they go on.
engine::Routine MainBattleController::ShowTitleRoutine(std::string _title) {
    // The HUD is not switched on again at the end of this routine.
    if (engine::GameObject* hud = engine::World::Get().Find(kHudCanvasPath, true)) hud->SetActive(false);
    co_await engine::Wait(1.0f);
    if (!titleGroup) titleGroup = engine::Ref<engine::GameObject>(engine::World::Get().Find(kTitlePath, true));
    engine::GameObject* group = titleGroup.Get();
    engine::GameObject* box = group ? group->FindDescendant("titleBox") : nullptr;
    engine::GameObject* word = group ? group->FindDescendant("titleText") : nullptr;
    auto* boxImage = box ? box->GetComponent<engine::Image>() : nullptr;
    auto* text = word ? word->GetComponent<engine::Text>() : nullptr;
    const std::string caption = TitleCaption(_title);
    // An unknown title still runs through the whole animation with an empty word, so the routine
    // waiting for it can continue.
    if (caption.empty()) engine::Log::Warningf("알 수 없는 제목 {}", _title);
    // The band opens from the middle, the word fades in and out, the band closes to a line.
    const auto reset = [box, boxImage, text] {
        if (box) box->transform.localScale = {0.0f, 1.0f, 1.0f};
        if (boxImage) boxImage->SetAlpha(0.0f);
        if (text) text->SetAlpha(0.0f);
    };
    reset();
    if (text) text->SetText(caption);
    if (group) group->SetActive(true);
    if (box) engine::DOScaleX(box, 1.0f, 1.0f).SetEase(engine::Ease::OutQuint);
    engine::DOFade(boxImage, 1.0f, 0.5f);
    co_await engine::Wait(1.0f);
    engine::DOFade(text, 1.0f, 1.0f);
    // The fade-in takes the first second of this wait, which leaves the word fully visible for
    // half a second.
    co_await engine::Wait(1.5f);
    engine::DOFade(text, 0.0f, 1.0f);
    co_await engine::Wait(1.0f);
    if (box) engine::DOScaleY(box, 0.0f, 1.0f).SetEase(engine::Ease::OutQuint);
    engine::DOFade(boxImage, 0.0f, 0.5f);
    co_await engine::Wait(1.0f);
    // A tween still in its last frame could overwrite the scale set below, so the box's tweens are
    // ended first.
    if (box) engine::TweenSystem::Kill(box);
    reset();
    // reset leaves the width at 0, so the box gets its full scale back before the group is hidden.
    if (box) box->transform.localScale = glm::vec3(1.0f);
    if (group) group->SetActive(false);
}
