// The battle's flow: the hero's stats and the counters at the start, the wave clock and the waves,
// the pickups, and the one end of the battle (a victory, the hero's fall or a give-up) with what it
// writes back to the city before the scene goes back there.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "combat/units/BattleFlowView.h"
#include "core/events/EventManager.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

class BattleMapLoader;
class UserAction;
namespace engine {
class Button;
}

class MainBattleController : public engine::Component, public BattleFlowView {
public:
    // Seconds of one wave; the last wave has no clock.
    static constexpr int kWaveInitTime = 60;
    // Seconds the defeat waits before its title when the hero fell (none when the player gave up).
    static constexpr float kLoseWaitSeconds = 4.0f;

    engine::Ref<BattleMapLoader> battleMapLoader;
    engine::Ref<engine::GameObject> userUnit;  // child 0 of child 1: the hero
    engine::Ref<UserAction> userAction;
    engine::Ref<engine::GameObject> tutorialObj;  // the tutorial's battle object, if the scene has one
    engine::Ref<engine::GameObject> titleGroup;   // the big title (found by its path when unset)
    engine::Ref<engine::GameObject> missionBoxBtn;  // the HUD's mission box panel
    engine::Ref<engine::Button> btnReturnLocal;     // the result page's OK button
    bool btnHide = false;                           // the mission box is pulled in

    // Sums over the inner buildings of the battle map (filled by the map build).
    int totalPeople = 0;
    int totalMoney = 0;
    int rewardCashByBuilding = 0;
    int rewardMatByBuilding = 0;
    int rewardPopulByBuilding = 0;
    // The wave clock: seconds per wave, whole seconds counted in this wave, game time gathered
    // toward the next second.
    int waveInitTime = kWaveInitTime;
    float elapsedTime = 0.0f;
    float aSecondTimeCheck = 0.0f;
    // Waves: the one running, the last spawned (the same number), and how many there are.
    int currentWaveCount = 0;
    int currentProgressNum = 0;
    int totalWaveCount = 0;
    bool battleStartBool = false;  // enemies may act
    // The shares of the people and of the building value at stake that a won battle lost, and their
    // mean (a share of nothing at stake is 0).
    float ratioPeople = 0.0f;
    float ratioMoney = 0.0f;
    float ratioResult = 0.0f;
    // The rewards of a won battle, and the result page's boxes: item key -> count, in the order shown.
    int rewardCash = 0;
    int rewardMaterial = 0;
    int rewardCrystal = 0;
    std::vector<std::pair<std::string, int>> rewardDic;

    // The counters of the battle state back to 0, the mission open again and the units' target search on.
    void Awake() override;
    // The flow's start-up, before the map loader's: the "Penalty" mark, the challenge's level, the
    // events listened to, the hero found and its stats set.
    void Start() override;
    // The wave clock.
    void Update() override;
    void OnDestroy() override;

    // The one callback of the event bus: the pickups, the hero's fall and an enemy's death.
    void EventReceived(const std::string& eventId, engine::Object* target, const EventParam& param);
    // Wave 1 of the set-up's waves.
    void CalcWaveNum();
    // The hero's stats for the battle from its final stats and the HP it brings ("HPRATIO").
    void SetUserUnitStat();
    // The clock, the pickups, the hero's stats and the counters of the fight for a new battle.
    void InitGame();
    // The next wave: clock back to a full wave, its enemies spawned.
    void SetNewWave();
    // The victory of an ordinary battle or a hero challenge.
    void StageClearCheck();
    // A hero challenge's "LEVEL" moved by `changeValue`; "MAX_LEVEL" follows it up.
    static void ChangeChallengeLevel(const std::string& villainKey, int changeValue);
    // The hero's HP back into the final stats and the player record's "HPRATIO".
    void SaveCurrentHp();
    // The share of the full HP; 0 when there is no full HP.
    static float HpRatio(float health, float health100);
    // The analytics stage name of a story boss ("doctorBoss" -> "boss_1"); any other key is itself.
    static std::string StoryStageName(const std::string& unitKey);
    // The share of people and money at stake that the city lost, into the battle state's rank ratio.
    void CalculateResultRatio();
    // The rank letter of a mean share: "s" (up to 0.01), "a", "b", "c", "d" (up to 0.7), "f" above.
    static std::string RankOf(float ratio);
    // The rank letter of `ratio`, which also becomes the battle state's rank ratio.
    std::string SetRank(float ratio);
    // How much of the buildings' cash and material a rank pays.
    struct RankFactors {
        float cash = 0.0f;
        float material = 0.0f;
    };
    static RankFactors RewardFactors(const std::string& rank);
    // The result page's one payment of the battle: the rewards of its rank (once per battle).
    void GetReward();
    // The rewards of `rank` with the pickups and a challenge's bonus, parked for the city; the
    // population and safety rewards given to the city at once.
    void CalcReward(const std::string& rank);

    // The pause button: the give-up question, with game time stopped.
    void PauseGame();
    // The give-up question of the battle now running, unless a popup is already up; false when no
    // battle runs (none in the scene, or it is over).
    static bool PauseRunningBattle();
    // Yes to the give-up question: a defeat without the wait.
    void GiveUpGame();
    // No to the give-up question: the battle goes on.
    void ReturnGame();
    // The end of the battle: music off, back to the city through the loading page.
    void ReturnWorldMap();
    void HideDirectionArrow();
    // The mission box button: the panel slides out when it was pulled in, and in otherwise.
    void BtnMissionBox();
    // The units' target search on.
    void battleStart();
    bool BattleStartBool() const override { return battleStartBool; }
    // True once a victory, a defeat or a give-up has begun; nothing ends the battle again.
    bool BattleOver() const { return battleOver; }

    // The big title ("start", "victory" or "defeat"): the HUD hidden, the band opened, its word faded
    // in and out, the band closed; 5.5 s.
    engine::Routine ShowTitleRoutine(std::string _title);

private:
    // Whether the battle has no enemy left to fight: the next wave, or the victory.
    void CheckNoEnemyLeft();
    // The victory of a story battle: the HUD's finish, the boss's clear events.
    void StoryBattleClear();
    // The end of a victory in a scene without its result page: paid all the same, then back.
    void ReturnWithoutResultPage();
    void LoadLocalMap();
    engine::Routine BattleWinRoutine();
    engine::Routine BattleLoseRoutine(bool isEscape);

    bool started = false;
    bool battleOver = false;
    bool returning = false;
    bool rewardGiven = false;
};
