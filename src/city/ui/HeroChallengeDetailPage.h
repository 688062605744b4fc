// The hero challenge's detail page: one beaten boss at its challenge level, its power against the
// hero's, the bonus a win pays, and the start of the challenge battle.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "core/save/SaveDataController.h"
#include "engine/json/Json.h"
#include "engine/scene/Component.h"

namespace engine {
class Image;
class Text;
}  // namespace engine
class LocalMapUIViewController;

// The portraits of the bosses ("Image/Character/" + challenge key) and their own size in pixels.
inline constexpr const char* kChallengePortraitFolder = "Image/Character/";
inline constexpr glm::vec2 kChallengePortraitSize{150.0f, 150.0f};
// A portrait stands with the right end of its foot on its placed point, so every placing keeps it
// within its frame.
inline constexpr glm::vec2 kChallengePortraitPivot{1.0f, 0.0f};
// Columns of the story table the challenge reads: names, challenge key, the two bonuses.
inline constexpr size_t kStoryNameEngColumn = 1;
inline constexpr size_t kStoryNameKorColumn = 2;
inline constexpr size_t kStoryChallengeKeyColumn = 4;
inline constexpr size_t kStoryRewardBestColumn = 7;  // at or above the best level reached
inline constexpr size_t kStoryRewardColumn = 8;      // below the best level reached
// Columns of the enemy stat table: power, health and the boss's challenge key.
inline constexpr size_t kEnemyPowerColumn = 3;
inline constexpr size_t kEnemyHealthColumn = 4;
inline constexpr size_t kEnemyChallengeKeyColumn = 9;

// The level a challenge record is shown, scaled and rewarded at: its "LEVEL", but at least 1.
int ShownChallengeLevel(const engine::Json& record);
// The portrait's local position by challenge key.
glm::vec2 ChallengePortraitPosition(const std::string& key);
// The story table as the battle set-up holds it (or as shipped, without a set-up).
const CsvTable& ChallengeStoryTable();
// A cell of the story table, "" outside it.
std::string ChallengeStoryCell(int bossNum, size_t column);
// "type_count" split at "_": false (and nothing written) when the text has no such shape.
bool ParseChallengeReward(const std::string& text, std::string& type, int& count);

class HeroChallengeDetailPage : public engine::Component {
public:
    CsvTable enemyUnitData;  // the enemy stat table, taken from the battle state when a boss is shown
    engine::Ref<LocalMapUIViewController> lmuivc;
    engine::Ref<engine::GameObject> heroChallengePage;  // the whole challenge page
    engine::Ref<engine::GameObject> selectVillainPage;  // its list part
    engine::Ref<engine::Image> scgImage;
    engine::Ref<engine::Text> textNameEng, textNameKor, textLevel, textClearCount, textHeroPower, textVillainPower;
    engine::Ref<engine::Image> rewardBoxImage, rewardImage;
    engine::Ref<engine::Text> textRewardCount;
    std::string iconCashSpr = "Sprite/challenge/iconCash";
    std::string iconCrystalSpr = "Sprite/challenge/iconCrystal";
    std::string iconCashBoxSpr = "Sprite/challenge/rewardPanelYellow";
    std::string iconCrystalBoxSpr = "Sprite/challenge/rewardPanelPurple";
    int m_bossNum = 0;

    // Shows boss bossNum of the story table with its challenge record.
    void ShowSelectedVillain(int bossNum, const engine::Json& record);
    // The villain's power at `level`; sets the battle's scaling 1.1 and 1.2 to the power `level`.
    int CalcVillainPower(const std::string& key, int level);
    // The bonus of a win at `level`: the lower bonus below the best level reached, else the best one.
    void CheckReward(int bossNum, int level, int maxLevel);
    // Places the portrait by its key.
    static void SetPositionSCG(engine::GameObject* image, const std::string& key);
    // The start button: the challenge of the shown boss begins with its warning.
    void TouchSelectVillain();
    // The back button: to the list, no challenge chosen.
    void TouchBack();

    // Builds the (hidden) detail page under `root`, the challenge page.
    static HeroChallengeDetailPage* Build(engine::GameObject* root, LocalMapUIViewController& hud);
};
