// The hero challenge's detail page: the chosen boss's level, power and bonus, and its start and way back.
#include "city/ui/HeroChallengeDetailPage.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include "city/ui/LocalMapUIViewController.h"
#include "combat/state/GameEventManager.h"
#include "combat/state/MainBattleManager.h"
#include "core/shell/Widgets.h"
#include "core/state/GameMath.h"
#include "engine/core/Log.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "items/HeroStats.h"

namespace {

// The villain power's formula divides health x power by this.
constexpr float kVillainPowerDivisor = 5.0f;
// Growth per challenge level of the boss's power and health.
constexpr float kLevelPowerGrowth = 1.1f;
constexpr float kLevelHealthGrowth = 1.2f;

// Where a boss's portrait is placed in its frame, found by the boss's challenge key.
struct PortraitPlace {
    const char* key;
    glm::vec2 position;
};
// The keys are compared letter for letter with the challenge key of the story table, so their
// spelling must follow the data, odd or not. A key that matches none gets kPortraitPlaceOther
// without any message.
const PortraitPlace kPortraitPlaces[] = {
    {"thunderKnight", {-6.5f, -43.0f}}, {"psuedoEgo", {43.0f, -65.0f}},   {"soulMaker", {27.5f, -43.0f}},
    {"blackBody", {25.0f, -55.0f}},     {"giganticPaust", {11.0f, -58.0f}}, {"grandOrigin", {29.0f, -43.0f}},
};
constexpr glm::vec2 kPortraitPlaceOther{66.0f, -43.0f};

// A whole number of a table cell; nullopt for anything else.
std::optional<int> WholeNumber(const std::string& cell) {
    int value = 0;
    const char* end = cell.data() + cell.size();
    const auto [at, error] = std::from_chars(cell.data(), end, value);
    // The whole cell must be used up: "12a" stops at the 'a' and fails, as do an empty cell, a
    // leading space and a number too large for int. "-3" is accepted.
    if (error != std::errc() || at != end || cell.empty()) return std::nullopt;
    return value;
}

// A label that is not set is skipped, so the rest of the page is still filled in. Show treats its
// objects the same way.
void SetLabel(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (engine::Text* t = label.Get()) t->SetText(text);
}

void Show(const engine::Ref<engine::GameObject>& object, bool show) {
    if (object) object->SetActive(show);
}

}  // namespace

// Levels start at 1, so a stored 0 counts as level 1. ShowSelectedVillain uses this one figure for
// the label, the villain's power and the choice of bonus, which keeps the three in step.
int ShownChallengeLevel(const engine::Json& record) { return std::max(1, record["LEVEL"].AsInt()); }

glm::vec2 ChallengePortraitPosition(const std::string& key) {
    for (const PortraitPlace& place : kPortraitPlaces)
        if (key == place.key) return place.position;
    return kPortraitPlaceOther;
}

// Prefers the live event manager's table. Without one the shipped file is read once, at the first
// call that needs it, and kept; if that read fails an empty table is kept, and ChallengeStoryCell
// then finds nothing. The result is a reference, so do not hold it beyond the manager's life.
const CsvTable& ChallengeStoryTable() {
    if (const GameEventManager* events = GameEventManager::Instance()) return events->storyEventList;
    static const CsvTable shipped = SaveDataController::TryLoadCsvData("EnemyGroupData/storyEventList").value_or(CsvTable{});
    return shipped;
}

// The boss number is used directly as the row index, and row 0 is never served. A table of 7 rows
// thus answers for bosses 1 to 6; a number outside that range or a row too short gives empty text.
std::string ChallengeStoryCell(int bossNum, size_t column) {
    const CsvTable& story = ChallengeStoryTable();
    if (bossNum < 1 || static_cast<size_t>(bossNum) >= story.size()) return "";
    const std::vector<std::string>& row = story[static_cast<size_t>(bossNum)];
    return column < row.size() ? row[column] : "";
}

// Splits at the first underscore: "x_300" gives type "x" and count 300. "_300", "x_" and "x_y_300"
// are refused, the last because "y_300" is not a whole number. The outputs are written only on
// success.
bool ParseChallengeReward(const std::string& text, std::string& type, int& count) {
    const size_t split = text.find('_');
    if (split == std::string::npos || split == 0) return false;
    const std::optional<int> amount = WholeNumber(text.substr(split + 1));
    if (!amount) return false;
    type = text.substr(0, split);
    count = *amount;
    return true;
}

// Fills the page for one boss and also prepares the battle: the challenge key, the level factors
// and the reward are written to MainBattleManager on the way, before the player presses start.
// `record` supplies LEVEL, CLEAR and MAX_LEVEL of this boss.
void HeroChallengeDetailPage::ShowSelectedVillain(int bossNum, const engine::Json& record) {
    m_bossNum = bossNum;
    MainBattleManager* battle = MainBattleManager::Instance();
    // Must come before CalcVillainPower, which searches the page's own table. With no battle
    // manager the page keeps the table it already had.
    if (battle) enemyUnitData = battle->enemyUnitData;
    gameObject->SetActive(true);
    Show(selectVillainPage, false);

    const std::string key = ChallengeStoryCell(bossNum, kStoryChallengeKeyColumn);
    // Only logged: the page still opens, with the default portrait place.
    if (key.empty()) engine::Log::Errorf("EnemyGroupData/storyEventList 에 {}번째 보스의 도전 키가 없음", bossNum);
    if (battle) battle->challengeKey = key;
    if (engine::Image* portrait = scgImage.Get()) {
        portrait->SetSprite(kChallengePortraitFolder + key);
        // Size and place are set at each showing because one image object serves all the bosses.
        engine::RectTransform::Of(portrait->gameObject)->sizeDelta = kChallengePortraitSize;
        SetPositionSCG(portrait->gameObject, key);
    }
    SetLabel(textNameEng, ChallengeStoryCell(bossNum, kStoryNameEngColumn));
    SetLabel(textNameKor, ChallengeStoryCell(bossNum, kStoryNameKorColumn));

    const int level = ShownChallengeLevel(record);
    SetLabel(textLevel, "Lv. " + std::to_string(level));
    SetLabel(textClearCount, std::to_string(record["CLEAR"].AsInt()));
    // This call is needed for more than the label, as it also hands the level factors to the
    // battle.
    SetLabel(textVillainPower, std::to_string(CalcVillainPower(key, level)));
    const HeroStats* stats = HeroStats::Instance();
    SetLabel(textHeroPower, std::to_string(stats ? stats->heroPower : 0));
    CheckReward(bossNum, level, record["MAX_LEVEL"].AsInt());
}

// Power is 1.2^level x 1.1^level x attack x health / 5, rounded once at the end. With attack 10
// and health 100, level 1 gives 1.32 x 1000 / 5 = 264 and level 2 gives 1.7424 x 1000 / 5 =
// 348.48, so 348. Level 1 already includes one step of growth.
int HeroChallengeDetailPage::CalcVillainPower(const std::string& key, int level) {
    const float power = std::pow(kLevelPowerGrowth, static_cast<float>(level));
    const float health = std::pow(kLevelHealthGrowth, static_cast<float>(level));
    // Stored before the search, so the battle has the factors for this level even when no unit row
    // matches.
    if (MainBattleManager* battle = MainBattleManager::Instance()) {
        battle->levelAffiPower = power;
        battle->levelAffiHealth = health;
    }
    // Row 0 is skipped, and the first row with the key decides; later rows with the same key are
    // not looked at.
    for (size_t r = 1; r < enemyUnitData.size(); ++r) {
        const std::vector<std::string>& row = enemyUnitData[r];
        if (row.size() <= kEnemyChallengeKeyColumn || row[kEnemyChallengeKeyColumn] != key) continue;
        // A cell that is not a whole number counts as 0, which makes the whole product 0. The
        // error below is logged, but the method still returns that result.
        const int p = WholeNumber(row[kEnemyPowerColumn]).value_or(0);
        const int h = WholeNumber(row[kEnemyHealthColumn]).value_or(0);
        if (p == 0 || h == 0) engine::Log::Error("히어로 챌린지 빌런 공격력, 체력 설정 오류!");
        return RoundHalfEven(health * power * static_cast<float>(p) * static_cast<float>(h) / kVillainPowerDivisor);
    }
    engine::Log::Error("히어로 챌린지 빌런 공격력, 체력 설정 오류!");
    return 0;
}

void HeroChallengeDetailPage::CheckReward(int bossNum, int level, int maxLevel) {
    // Below the best level reached the boss has been beaten higher before: the lower (cash) bonus.
    const bool belowBest = level < maxLevel;
    // Level 3 with a best of 5 takes the lower bonus; level 5 with a best of 5 takes the other
    // one, as does a first try with a best of 0. The same flag picks the icons further down, so
    // the text columns and sprites must stay paired.
    const std::string text = ChallengeStoryCell(bossNum, belowBest ? kStoryRewardColumn : kStoryRewardBestColumn);
    std::string type;
    int count = 0;
    if (!ParseChallengeReward(text, type, count)) {
        engine::Log::Errorf("히어로 챌린지 {}번째 보스의 보상 '{}' 을 읽을 수 없어 보상이 없음", bossNum, text);
        type.clear();
        count = 0;
    }
    // Written even when the text could not be read, so the battle does not keep the bonus of a
    // boss viewed earlier.
    if (MainBattleManager* battle = MainBattleManager::Instance()) {
        battle->challengeRewardType = type;
        battle->challengeRewardCount = count;
    }
    if (engine::Image* icon = rewardImage.Get()) icon->SetSprite(belowBest ? iconCashSpr : iconCrystalSpr);
    if (engine::Image* box = rewardBoxImage.Get()) box->SetSprite(belowBest ? iconCashBoxSpr : iconCrystalBoxSpr);
    SetLabel(textRewardCount, std::to_string(count));
}

// The offset runs from the centre of the frame to the portrait's pivot, both set in Build.
// Changing either one shifts every place in the table.
void HeroChallengeDetailPage::SetPositionSCG(engine::GameObject* image, const std::string& key) {
    if (!image) return;
    engine::RectTransform::Of(image)->anchoredPosition = ChallengePortraitPosition(key);
}

// Switches back to the selection page before hiding the whole challenge page, so the detail page
// is not left open for the next visit. The HUD then takes over with the boss number remembered by
// ShowSelectedVillain.
void HeroChallengeDetailPage::TouchSelectVillain() {
    Show(selectVillainPage, true);
    Show(heroChallengePage, false);
    gameObject->SetActive(false);
    // Uses the HUD given to Build and falls back to the global instance when that link is empty.
    if (LocalMapUIViewController* hud = lmuivc ? lmuivc.Get() : LocalMapUIViewController::Instance())
        hud->TouchSelectVillain(m_bossNum);
    // Set after the HUD's call, so the flag ends up true whatever that call does to it.
    if (MainBattleManager* battle = MainBattleManager::Instance()) battle->isChallengeBattle = true;
}

// Undoes the page switch of ShowSelectedVillain. The key, factors and reward stay in the battle
// manager until another boss is shown; only the challenge flag is lowered.
void HeroChallengeDetailPage::TouchBack() {
    gameObject->SetActive(false);
    Show(selectVillainPage, true);
    if (MainBattleManager* battle = MainBattleManager::Instance()) battle->isChallengeBattle = false;
}

// --- The page's objects ---

namespace {

const engine::Color kCardColor{0.12f, 0.15f, 0.23f, 1.0f};
const engine::Color kMaskColor{0.05f, 0.06f, 0.1f, 1.0f};
const engine::Color kGold{1.0f, 0.82f, 0.2f, 1.0f};
const engine::Color kCaptionColor{0.75f, 0.8f, 0.88f, 1.0f};

}  // namespace

// Makes the objects, wires the labels, images and buttons to the page and leaves it hidden. It
// does not set selectVillainPage, which is left to the caller.
HeroChallengeDetailPage* HeroChallengeDetailPage::Build(engine::GameObject* root, LocalMapUIViewController& hud) {
    engine::GameObject* detail = engine::GameObject::Create("HeroChallengeDetailPage", root);
    engine::RectTransform::Of(detail)->SetStretch();
    auto* page = detail->AddComponent<HeroChallengeDetailPage>();
    page->lmuivc = &hud;
    // The root is the parent of the detail page, so hiding it when a battle starts takes
    // everything below it off the screen.
    page->heroChallengePage = root;

    // The portrait in its frame on the left, the names under it.
    engine::Image* frame =
        shellui::Panel(detail, "scgFrame", kMaskColor, {0.0f, 0.5f}, {420.0f, 300.0f}, {250.0f, 50.0f});
    // Decoration only: with this off, the frame does not catch touches. The other plain panels
    // below do the same.
    frame->raycastTarget = false;
    engine::Image* portrait = shellui::Panel(frame->gameObject, "scgImage", engine::Colors::white, {0.5f, 0.5f},
                                             kChallengePortraitSize);
    portrait->raycastTarget = false;
    portrait->showSpriteLabel = true;
    // The portrait places are measured to this pivot, so it has to be set before the first boss is
    // shown.
    engine::RectTransform::Of(portrait->gameObject)->pivot = kChallengePortraitPivot;
    page->scgImage = portrait;
    engine::Image* nameBack =
        shellui::Panel(detail, "nameBack", kCardColor, {0.0f, 0.0f}, {420.0f, 96.0f}, {250.0f, 100.0f});
    nameBack->raycastTarget = false;
    page->textNameEng = shellui::Label(nameBack->gameObject, "textNameEng", "", 24.0f, kCaptionColor, {0.5f, 1.0f},
                                       {400.0f, 36.0f}, {0.0f, -24.0f});
    page->textNameKor = shellui::Label(nameBack->gameObject, "textNameKor", "", 32.0f, engine::Colors::white,
                                       {0.5f, 0.0f}, {400.0f, 44.0f}, {0.0f, 28.0f});
    page->textNameKor->bold = true;

    // The figures on the right: level, wins, the two powers.
    engine::Image* info =
        shellui::Panel(detail, "infoBox", kCardColor, {1.0f, 1.0f}, {700.0f, 300.0f}, {-400.0f, -190.0f});
    info->raycastTarget = false;
    // Ties a caption to the page's field for its value, so one loop can create each label and
    // store it in the right member.
    struct Row {
        const char* caption;
        const char* name;
        engine::Ref<engine::Text> HeroChallengeDetailPage::*field;
    };
    const Row rows[] = {{"도전 레벨", "textLevel", &HeroChallengeDetailPage::textLevel},
                        {"클리어 횟수", "textClearCount", &HeroChallengeDetailPage::textClearCount},
                        {"영웅 전투력", "textHeroPower", &HeroChallengeDetailPage::textHeroPower},
                        {"빌런 전투력", "textVillainPower", &HeroChallengeDetailPage::textVillainPower}};
    // The rows sit at -45, -113, -181 and -249. With labels 50 high the last one ends at -274,
    // inside the box of 300; a fifth row would not fit.
    float y = -45.0f;
    for (const Row& row : rows) {
        shellui::Label(info->gameObject, std::string(row.name) + "Caption", row.caption, 28.0f, kGold, {0.5f, 1.0f},
                       {260.0f, 50.0f}, {-170.0f, y});
        engine::Text* value = shellui::Label(info->gameObject, row.name, "", 30.0f, engine::Colors::white,
                                             {0.5f, 1.0f}, {300.0f, 50.0f}, {150.0f, y});
        value->alignment = engine::Text::Anchor::MiddleRight;
        // Stores the new label through the member pointer, which is how ShowSelectedVillain
        // reaches it later.
        page->*row.field = value;
        y -= 68.0f;
    }

    // The bonus of a win: its box, its icon and the amount.
    engine::Image* reward =
        shellui::Panel(detail, "rewardBox", kCardColor, {1.0f, 0.0f}, {700.0f, 110.0f}, {-400.0f, 210.0f});
    reward->raycastTarget = false;
    shellui::Label(reward->gameObject, "textRewardCaption", "승리 보상", 28.0f, kGold, {0.0f, 0.5f}, {160.0f, 50.0f},
                   {100.0f, 0.0f});
    engine::Image* box = shellui::Panel(reward->gameObject, "rewardBoxImage", engine::Colors::white, {0.5f, 0.5f},
                                        {90.0f, 90.0f}, {-40.0f, 0.0f});
    box->raycastTarget = false;
    page->rewardBoxImage = box;
    // A child of the box, so it is drawn over it and moves along with it.
    engine::Image* icon =
        shellui::Panel(box->gameObject, "rewardImage", engine::Colors::white, {0.5f, 0.5f}, {60.0f, 60.0f});
    icon->raycastTarget = false;
    page->rewardImage = icon;
    page->textRewardCount = shellui::Label(reward->gameObject, "textRewardCount", "0", 32.0f, engine::Colors::white,
                                           {1.0f, 0.5f}, {260.0f, 50.0f}, {-160.0f, 0.0f});
    page->textRewardCount->alignment = engine::Text::Anchor::MiddleRight;

    // Start and back.
    shellui::MakeButton(detail, "TouchSelectVillain", "도전 시작", {0.75f, 0.18f, 0.18f, 1.0f}, {1.0f, 0.0f},
                        {300.0f, 80.0f}, {-580.0f, 80.0f}, [page] { page->TouchSelectVillain(); });
    shellui::MakeButton(detail, "TouchBack", "돌아가기", {0.16f, 0.36f, 0.62f, 1.0f}, {1.0f, 0.0f}, {300.0f, 80.0f},
                        {-220.0f, 80.0f}, [page] { page->TouchBack(); });
    // Hidden only after everything is wired; ShowSelectedVillain is what activates it.
    detail->SetActive(false);
    return page;
}
