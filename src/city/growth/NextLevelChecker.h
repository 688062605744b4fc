// The next city level: its needs on the HUD, the automatic level-up with its rewards, and the
// villain gauge that fills with battles and turns the next battle into the story battle.
#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Singleton.h"

namespace engine {
class Text;
class Image;
}  // namespace engine

// Rewards of one level-up in the order they were granted (key, value).
using LevelUpRewards = std::vector<std::pair<std::string, int>>;

// What level n needs (population, finished buildings), grants (material, special building) and,
// for a battle at level n, the enemy count that earns the full gauge gain.
inline constexpr std::array<int, 11> kNeedPopul{0, 400, 800, 2000, 4000, 8000, 16000, 24000, 40000, 60000, 80000};
inline constexpr std::array<int, 11> kNeedBuildingCount{0, 32, 60, 80, 120, 160, 240, 320, 440, 600, 800};
inline constexpr std::array<int, 11> kLevelMaterial{0,     1000,  2000,  5000,  5000, 10000,
                                                    10000, 20000, 20000, 40000, 50000};
inline constexpr std::array<const char*, 11> kSpecialBuilding{"",     "q2_0", "b1_0", "h1_0", "t2_0", "g2_0",
                                                              "f2_0", "d2_0", "q3_0", "b2_0", "h2_0"};
inline constexpr std::array<int, 10> kAverageEnemyCount{9, 12, 15, 19, 23, 27, 31, 35, 40, 46};
// Research points of an even new level, by new level / 2.
inline constexpr std::array<int, 5> kLevelResearchPoint{1000, 2500, 5000, 10000, 25000};
// Each ratio (peace, safety, satisfaction) a new level needs.
inline constexpr float kLevelRatioNeed = 0.8f;
// The last boss; with it beaten the gauge is gone for good.
inline constexpr int kLastBoss = 10;

// "{0:#,###}": thousands separated by commas, 0 as nothing.
std::string GroupedOrEmpty(int value);
// supply / demand in float (0/0 is not a number and so never meets a need).
float NeedRatio(int supply, int demand);
// The gauge gain of a battle with `enemyTotal` enemies at city level `level`.
float VillainGaugeGain(int enemyTotal, int level, float ratioRank, bool boost);

class NextLevelChecker : public engine::Component, public engine::Singleton<NextLevelChecker> {
public:
    int cityLevel = 0;
    float gaugeRatio = 0.0f;  // the gauge as last shown, 1 full

    engine::Ref<engine::GameObject> boxObject, iconPopulClear, iconBuildingClear, iconBossClear;
    engine::Ref<engine::Text> textPopul, textBuildingCount, textBossName, textGaugeValue;
    engine::Ref<engine::Image> iconPeace, iconSafety, iconSatis;
    engine::Ref<engine::GameObject> boxVillainGauge, gaugeVillain, glowParticle, boxLevelUpObj;
    std::string boxLevelUpTemplate = "BoxLevelUp";  // template key of the level-up popup

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Refreshes the next-level box and levels up when every need is met.
    void SetUIAndCheckReady();
    void ChangeValue() { SetUIAndCheckReady(); }
    // One level-up with its rewards when levelUp is true.
    void CheckLevelUp(bool levelUp);
    // Appends a key to "CONSTRUCTABLE" unless it is there.
    static void AddDefaultBuilding(const std::string& addKey);
    void ShowLevelUpPopup(const LevelUpRewards& rewards);
    void SetRewardIcon(int childNum, const std::string& rewardKey, int rewardValue);
    void DestoryPop();
    static engine::Color SetIconColor(bool isClear);
    // The Korean name of boss `bossNum` (the battle set-up's story-event rows); empty past the last boss
    // or without the row.
    static std::string SetBossName(int bossNum);

    // The city's start: shows the gauge box in the gauge phase and moves the gauge after a battle.
    void CheckShowVillainGauge(bool isAfterBattle);
    void CheckAfterBattle(bool isAfterBattle);
    float ChangeVillainGaugeValue() const;
    // Shows the gauge; true shows it full whatever the saved value.
    void SetVillainGauge(bool isReadyToLevelUp);
    // True at a full gauge; written into the battle state's story- and boss-battle flags.
    bool CheckBossBattle();

    // Makes the next-level box, the gauge box and this component on the HUD's object.
    static NextLevelChecker* Build(engine::GameObject* hudRoot);

private:
    engine::Routine FirstCheck();
};

