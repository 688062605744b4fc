// The hero challenge pages in the city: the entry on the HUD, the challenge progress a save gets when
// the list first opens, the beaten bosses listed, and the detail's level, villain power, scaling and bonus.
#include "support/CityMapFixture.h"
#include "support/CityScreens.h"

#include <cmath>

#include "city/ui/HeroChallengeDetailPage.h"
#include "city/ui/HeroChallengePage.h"
#include "city/ui/LocalMapUIViewController.h"
#include "combat/state/GameEventManager.h"
#include "combat/state/MainBattleManager.h"
#include "core/state/GameMath.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UITap.h"
#include "items/HeroStats.h"

namespace {

constexpr const char* kButton = "UICanvas/sideUI/TouchHeroChallengePage";
constexpr const char* kEntries = "UICanvas/HeroChallengePage/selectVillainPage/m_content/";
constexpr const char* kDetail = "UICanvas/HeroChallengePage/HeroChallengeDetailPage/";

class HeroChallengePages : public CityMapTest {
protected:
    // A saved game (as the title hands it over) whose player has beaten `clearBoss` story bosses and
    // whose "Challenge" part is `challenge` (left out of the save when null), in the city.
    void StartSavedGame(int clearBoss, const engine::Json* challenge) {
        GameManager* gm = StartGame("");
        gm->dataJSON["ID"]["CLEAR_BOSS"] = clearBoss;
        engine::Json doc = SaveDataController::BuildSaveDocument().Clone();
        if (challenge) doc["Challenge"] = *challenge;
        else doc.Remove("Challenge");
        NewRun();
        StartGame(doc.Dump());
        EnterCity();
    }

    void Tap(const std::string& path) {
        std::string error;
        ASSERT_TRUE(engine::TapUI(path, &error)) << path << ": " << error;
        world->RunFrames(3);
    }

    static std::string TextOf(const std::string& path) {
        engine::GameObject* object = engine::World::Get().Find(path, true);
        auto* text = object ? object->GetComponent<engine::Text>() : nullptr;
        return text ? text->GetText() : "<none>";
    }

    static engine::Json Progress() { return GameManager::Instance()->challengeJSON["EP1"]; }

    static const CsvTable& Story() { return GameEventManager::Instance()->storyEventList; }

    // Power and health of the boss of a challenge key in the enemy stat table.
    static std::pair<int, int> BossStats(const std::string& key) {
        for (const auto& row : MainBattleManager::Instance()->enemyUnitData)
            if (row.size() > 9 && row[9] == key) return {std::stoi(row[3]), std::stoi(row[4])};
        ADD_FAILURE() << key << " is not in the enemy stat table";
        return {0, 0};
    }

    engine::Json SaveText() {
        SaveDataController::Instance()->ServerSave(true);
        engine::Platform::Get().Flush();
        return engine::Json::Parse(LocalCopy()).value_or(engine::Json::Object());
    }
};

}  // namespace

// The challenge progress the first opening gives a fresh save, an old save without the part, a save
// that lacks some bosses and one whose progress cannot be read: every story boss in story order, the
// saved records kept; and the next save holds it.
TEST_F(HeroChallengePages, TheFirstOpeningGivesEveryStoryBossItsRecordAndTheSaveKeepsIt) {
    engine::Json partial = engine::Json::Object();
    partial["EP1"]["boss_2"]["LEVEL"] = 4;
    partial["EP1"]["boss_2"]["MAX_LEVEL"] = 5;
    partial["EP1"]["boss_2"]["CLEAR"] = 3;
    partial["EP1"]["boss_3"] = "broken";
    engine::Json unreadable = engine::Json::Object();
    unreadable["EP1"] = 7;
    const engine::Json fresh = engine::Json::Object();
    struct Case {
        const char* name;
        const engine::Json* challenge;
        bool newGame;
    };
    for (const Case& c : {Case{"new game", nullptr, true}, Case{"saved with an empty part", &fresh, false},
                          Case{"old save without the part", nullptr, false}, Case{"some bosses saved", &partial, false},
                          Case{"unreadable progress", &unreadable, false}}) {
        SCOPED_TRACE(c.name);
        const bool someSaved = c.challenge == &partial;
        if (c.newGame) {
            StartGame("")->dataJSON["ID"]["CLEAR_BOSS"] = 1;
            EnterCity();
        } else {
            StartSavedGame(1, c.challenge);
        }
        if (!someSaved) {
            EXPECT_FALSE(Progress().IsObject()) << "made before the page opened";
        }
        Tap(kButton);
        const engine::Json progress = Progress();
        ASSERT_EQ(progress.Count(), Story().size() - 1);
        const std::vector<std::string> keys = progress.Keys();
        for (size_t row = 1; row < Story().size(); ++row) {
            const std::string key = Story()[row][4];
            // The saved records keep their places; the new ones follow in story order.
            if (!someSaved) {
                EXPECT_EQ(keys[row - 1], key);
            }
            const engine::Json record = progress[key];
            const bool kept = someSaved && row == 2;
            EXPECT_EQ(record["LEVEL"].AsInt(), kept ? 4 : 1) << key;
            EXPECT_EQ(record["MAX_LEVEL"].AsInt(), kept ? 5 : 0) << key;
            EXPECT_EQ(record["CLEAR"].AsInt(), kept ? 3 : 0) << key;
        }
        EXPECT_EQ(SaveText()["Challenge"], GameManager::Instance()->challengeJSON);
        BackToTheMap(*world);
        NewRun(true);
    }
}

// The HUD's entry: only with a beaten story boss, outside the tutorial and while the hero is not
// recovering.
TEST_F(HeroChallengePages, TheHudShowsTheEntryOnlyAfterABeatenBossOutsideTheTutorialAndRecovery) {
    StartSavedGame(0, nullptr);
    LocalMapUIViewController* hud = LocalMapUIViewController::Instance();
    EXPECT_FALSE(hud->heroChallengeBtnObj->ActiveSelf()) << "no boss beaten at the city's start";
    struct Case { int clearBoss; bool tutorial, recovering, shown; };
    for (auto c : std::vector<Case>{{0, false, false, false},
                                    {1, false, false, true},
                                    {10, false, false, true},
                                    {1, true, false, false},
                                    {1, false, true, false}}) {
        GameManager::Instance()->dataJSON["ID"]["CLEAR_BOSS"] = c.clearBoss;
        MainManager::Instance()->isTutorial = c.tutorial;
        hud->CheckShowHeroChallenge(c.recovering);
        EXPECT_EQ(hud->heroChallengeBtnObj->ActiveSelf(), c.shown) << c.clearBoss << " " << c.tutorial << " " << c.recovering;
    }
    MainManager::Instance()->isTutorial = false;
    hud->CheckShowHeroChallenge(false);
    hud->EnterFullRecover(true);
    EXPECT_FALSE(hud->heroChallengeBtnObj->ActiveSelf()) << "a full recovery hides it";
}

// The list shows the beaten bosses, first to last in story order, with their names; reopened it shows
// them once; more beaten bosses than the table holds list the table's.
TEST_F(HeroChallengePages, TheListShowsExactlyTheBeatenBossesInStoryOrder) {
    for (int clearBoss : {1, 3, 10, 14}) {
        SCOPED_TRACE(clearBoss);
        StartSavedGame(clearBoss, nullptr);
        for (int opening = 0; opening < 2; ++opening) {
            Tap(kButton);
            auto* page = LocalMapUIViewController::Instance()->heroChallengeObj->GetComponent<HeroChallengePage>();
            const int listed = std::min(clearBoss, static_cast<int>(Story().size()) - 1);
            ASSERT_EQ(page->Entries().size(), static_cast<size_t>(listed));
            for (int num = 1; num <= listed; ++num) {
                const std::string key = Story()[static_cast<size_t>(num)][4];
                EXPECT_EQ(page->Entries()[static_cast<size_t>(num - 1)]->name, key);
                EXPECT_EQ(TextOf(kEntries + key + "/mask/nameBack/textVillainNameEng"), Story()[static_cast<size_t>(num)][1]);
                EXPECT_EQ(TextOf(kEntries + key + "/mask/nameBack/textVillainNameKor"), Story()[static_cast<size_t>(num)][2]);
            }
            BackToTheMap(*world);
            EXPECT_TRUE(page->Entries().empty()) << "the entries go with the page";
        }
        NewRun(true);
    }
}

// The detail of a boss: the level shown and scaled is the record's, held to 1 or more; the villain's
// power is round(1.2^L x 1.1^L x power x health / 5) and the battle's scaling 1.1^L and 1.2^L; the
// bonus is the best column at or above the best level and the lower cash one below it; the back
// button leaves no challenge chosen.
TEST_F(HeroChallengePages, TheDetailShowsTheLevelHeldToOneItsPowerScalingAndBonus) {
    StartSavedGame(3, nullptr);
    Tap(kButton);
    auto* detail = LocalMapUIViewController::Instance()->heroChallengeObj->GetComponentInChildren<HeroChallengeDetailPage>(true);
    ASSERT_NE(detail, nullptr);
    MainBattleManager* battle = MainBattleManager::Instance();
    HeroStats::Instance()->heroPower = 4321;
    struct Case { int boss, level, maxLevel, shown; bool bestBonus; };
    for (auto c : std::vector<Case>{{1, 1, 0, 1, true},
                                    {1, 2, 2, 2, true},
                                    {1, 1, 2, 1, false},
                                    {2, 0, 0, 1, true},
                                    {2, -2, 0, 1, true},
                                    {3, 0, 2, 1, false},
                                    {3, 5, 5, 5, true}}) {
        SCOPED_TRACE(testing::Message() << "boss " << c.boss << " LEVEL " << c.level << " MAX_LEVEL " << c.maxLevel);
        const std::string key = Story()[static_cast<size_t>(c.boss)][4];
        engine::Json record = Progress()[key];
        record["LEVEL"] = c.level;
        record["MAX_LEVEL"] = c.maxLevel;
        record["CLEAR"] = 7;
        Tap(kEntries + key);
        ASSERT_TRUE(detail->gameObject->ActiveSelf());
        EXPECT_FALSE(detail->selectVillainPage->ActiveSelf());
        EXPECT_EQ(battle->challengeKey, key);
        EXPECT_EQ(TextOf(std::string(kDetail) + "infoBox/textLevel"), "Lv. " + std::to_string(c.shown));
        EXPECT_EQ(TextOf(std::string(kDetail) + "infoBox/textClearCount"), "7");
        EXPECT_EQ(TextOf(std::string(kDetail) + "infoBox/textHeroPower"), "4321");
        const float power = std::pow(1.1f, static_cast<float>(c.shown));
        const float health = std::pow(1.2f, static_cast<float>(c.shown));
        EXPECT_FLOAT_EQ(battle->levelAffiPower, power);
        EXPECT_FLOAT_EQ(battle->levelAffiHealth, health);
        const auto [p, h] = BossStats(key);
        EXPECT_EQ(TextOf(std::string(kDetail) + "infoBox/textVillainPower"),
                  std::to_string(RoundHalfEven(health * power * static_cast<float>(p) * static_cast<float>(h) / 5.0f)));
        std::string type;
        int count = 0;
        ASSERT_TRUE(ParseChallengeReward(Story()[static_cast<size_t>(c.boss)][c.bestBonus ? 7 : 8], type, count));
        EXPECT_EQ(battle->challengeRewardType, type);
        EXPECT_EQ(battle->challengeRewardCount, count);
        EXPECT_EQ(TextOf(std::string(kDetail) + "rewardBox/textRewardCount"), std::to_string(count));
        EXPECT_EQ(detail->rewardImage->sprite, c.bestBonus ? detail->iconCrystalSpr : detail->iconCashSpr);
        EXPECT_EQ(detail->rewardBoxImage->sprite, c.bestBonus ? detail->iconCrystalBoxSpr : detail->iconCashBoxSpr);
        battle->isChallengeBattle = true;
        Tap(std::string(kDetail) + "TouchBack");
        EXPECT_FALSE(detail->gameObject->ActiveSelf());
        EXPECT_TRUE(detail->selectVillainPage->ActiveSelf());
        EXPECT_FALSE(battle->isChallengeBattle);
    }
}

// The villain's power at level 2 for every boss of the table: round(1.44 x 1.21 x power x health / 5).
TEST_F(HeroChallengePages, TheVillainPowerAtLevelTwo) {
    EnterCity();
    auto* detail = engine::GameObject::Create("detail")->AddComponent<HeroChallengeDetailPage>();
    detail->enemyUnitData = MainBattleManager::Instance()->enemyUnitData;
    for (size_t row = 1; row < Story().size(); ++row) {
        const std::string key = Story()[row][4];
        const auto [p, h] = BossStats(key);
        EXPECT_EQ(detail->CalcVillainPower(key, 2), static_cast<int>(std::nearbyint(1.44 * 1.21 * p * h / 5.0))) << key;
    }
    EXPECT_FLOAT_EQ(MainBattleManager::Instance()->levelAffiPower, 1.21f);
    EXPECT_FLOAT_EQ(MainBattleManager::Instance()->levelAffiHealth, 1.44f);
}

// Broken tables: a boss missing from the stat table or with no power shows 0 or its figure with the
// game's error line; a boss number beyond the story table, a short row or an unreadable bonus pays
// nothing and says so; the page goes on.
TEST_F(HeroChallengePages, BrokenTablesAreLoggedAndPayNothing) {
    EnterCity();
    auto* detail = engine::GameObject::Create("detail")->AddComponent<HeroChallengeDetailPage>();
    detail->enemyUnitData = {{"NUM", "KEY", "TYPE", "POWER", "HEALTH", "DEFENSE", "SPEED", "RANGE", "NAME", "CHALLENGE"},
                             {"1", "weak", "boss", "0", "100", "0", "1", "1", "약함", "boss_weak"},
                             {"2", "short", "boss"}};
    engine::Log::Clear();
    EXPECT_EQ(detail->CalcVillainPower("boss_missing", 1), 0);
    EXPECT_TRUE(engine::Log::Contains("히어로 챌린지 빌런 공격력, 체력 설정 오류!"));
    engine::Log::Clear();
    EXPECT_EQ(detail->CalcVillainPower("boss_weak", 1), 0);
    EXPECT_TRUE(engine::Log::Contains("히어로 챌린지 빌런 공격력, 체력 설정 오류!"));

    MainBattleManager* battle = MainBattleManager::Instance();
    GameEventManager* events = GameEventManager::Instance();
    events->storyEventList = {Story()[0], {"1", "A", "가", "doctorBoss", "boss_1", "1", "1", "crystal_30", "cash"},
                              {"2", "B", "나", "electricBoss", "boss_2"}};
    struct Case { int boss, level, maxLevel; };
    for (auto c : std::vector<Case>{{1, 1, 2}, {2, 1, 0}, {0, 1, 0}, {3, 1, 0}, {-4, 1, 0}}) {
        battle->challengeRewardType = "crystal";
        battle->challengeRewardCount = 99;
        engine::Log::Clear();
        detail->CheckReward(c.boss, c.level, c.maxLevel);
        EXPECT_EQ(battle->challengeRewardType, "") << c.boss;
        EXPECT_EQ(battle->challengeRewardCount, 0) << c.boss;
        EXPECT_TRUE(engine::Log::Contains("보상")) << c.boss;
    }
    // "type_count" read whole, nothing else.
    struct Reward { const char* text; bool ok; const char* type; int count; };
    for (auto r : std::vector<Reward>{{"cash_3000", true, "cash", 3000}, {"crystal_30", true, "crystal", 30},
                                      {"cash", false, "", 0}, {"_30", false, "", 0}, {"cash_3.5", false, "", 0},
                                      {"cash_", false, "", 0}, {"cash_99999999999", false, "", 0}}) {
        std::string type;
        int count = 0;
        EXPECT_EQ(ParseChallengeReward(r.text, type, count), r.ok) << r.text;
        EXPECT_EQ(type, r.type) << r.text;
        EXPECT_EQ(count, r.count) << r.text;
    }
}
