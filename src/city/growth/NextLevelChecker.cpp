// The next city level's needs, the automatic level-up and its popup, and the villain gauge after battles.
#include "city/growth/NextLevelChecker.h"

#include <algorithm>

#include <fmt/format.h>

#include "city/economy/CityEconomy.h"
#include "city/growth/BuildQueue.h"
#include "city/map/BattleLocationCalculator.h"
#include "city/map/ModelIcons.h"
#include "combat/state/GameEventManager.h"
#include "combat/state/MainBattleManager.h"
#include "core/events/EventManager.h"
#include "core/shell/NumberCountUp.h"
#include "core/shell/Widgets.h"
#include "core/state/GameManager.h"
#include "core/state/NewsQueue.h"
#include "core/tables/BuildingCatalogue.h"
#include "core/tables/SpriteDictionary.h"
#include "engine/core/Log.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

// Compares the city with the needs of its next level, raises the level when all are met, and keeps
// the villain gauge that leads to the boss battle. SetUIAndCheckReady runs shortly after the start
// and on each "checkEvent"; a level gained there pays its rewards, opens the popup and checks
// again. Battle results reach the gauge once at Start, through CheckShowVillainGauge. CITY_LEVEL
// and CLEAR_BOSS in the save tie both halves together: a level-up needs CLEAR_BOSS above the city
// level, and only a won story battle raises it here.
std::string GroupedOrEmpty(int value) {
    if (value == 0) return "";
    // The value is widened before its sign is turned, because the lowest int has no positive
    // counterpart in int.
    std::string digits = std::to_string(value < 0 ? -static_cast<long long>(value) : value);
    std::string grouped;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where the digits still to come are a multiple of three. For 1234567 that
        // is before the 2 and before the 5, giving 1,234,567.
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
        grouped += digits[i];
    }
    return value < 0 ? "-" + grouped : grouped;
}

// The casts come before the division, since whole numbers would turn 3 of 4 into 0 instead of
// 0.75.
float NeedRatio(int supply, int demand) { return static_cast<float>(supply) / static_cast<float>(demand); }

// A battle gives at most 10 points, or 20 with the boost. Half the average enemy count at a
// ratioRank of 0.2 gives 0.5 x 0.8 x 10 = 4, boosted 8.
float VillainGaugeGain(int enemyTotal, int level, float ratioRank, bool boost) {
    const int average = kAverageEnemyCount[static_cast<size_t>(std::clamp(level, 0, 9))];
    // More enemies than the average bring nothing extra, as the share ends at 1.
    const float share = std::clamp(static_cast<float>(enemyTotal) / static_cast<float>(average), 0.0f, 1.0f);
    const float gain = share * (1.0f - ratioRank) * 10.0f;
    return boost ? gain * 2.0f : gain;
}

namespace {

// Uses the GameManager without a test, so each caller has to know that it exists.
engine::Json Record() { return GameManager::Instance()->dataJSON["ID"]; }

void Show(const engine::Ref<engine::GameObject>& object, bool show) {
    if (object) object->SetActive(show);
}

void SetLabel(engine::GameObject* object, const std::string& text, bool bold) {
    engine::Text* label = object ? object->GetComponent<engine::Text>() : nullptr;
    if (!label) return;
    label->SetText(text);
    label->bold = bold;
}

}  // namespace

void NextLevelChecker::Awake() {
    // Only the instance that claims the place sets the hook, so a second one leaves the first
    // one's hook alone.
    if (!ClaimFirst(this)) return;
    // The HUD's battle button asks the gauge whether the next battle is the story battle.
    BattleLocationCalculator::bossBattleCheck = [] { return Instance() && Instance()->CheckBossBattle(); };
}

void NextLevelChecker::OnDestroy() {
    // Every instance drops its own listeners, even one that never claimed the place. The shared
    // hook below is cleared only by the instance that owns it.
    EventManager::Instance().UnlistenAll(this);
    if (Instance() != this) return;
    ReleaseInstance(this);
    BattleLocationCalculator::bossBattleCheck = nullptr;
}

void NextLevelChecker::Start() {
    EventManager::Instance().Listen(
        "checkEvent", this, [this](const std::string&, engine::Object*, const EventParam&) { SetUIAndCheckReady(); });
    const MainBattleManager* battle = MainBattleManager::Instance();
    CheckShowVillainGauge(battle && battle->isAfterBattle);
    // The first check is started here so that the box is filled without waiting for a
    // "checkEvent".
    StartRoutine(FirstCheck());
}

engine::Routine NextLevelChecker::FirstCheck() {
    co_await engine::Wait(0.12f);
    SetUIAndCheckReady();
}

// --- Next level ---

void NextLevelChecker::SetUIAndCheckReady() {
    GameManager* gm = GameManager::Instance();
    CityEconomy* economy = CityEconomy::Instance();
    if (!boxObject || !gm) return;
    cityLevel = Record()["CITY_LEVEL"].AsInt();
    // Needs are looked up by the level to be reached, held inside 0 to 10. A city at level 3 reads
    // entry 4.
    const size_t next = static_cast<size_t>(std::clamp(cityLevel + 1, 0, 10));
    const int population = economy->currentCityPopulation;
    const int buildings = BuildQueue::Instance() ? BuildQueue::Instance()->totalBuilingCount : 0;

    // The city's own figures always show, 0 included; a need of 0 leaves its side empty.
    if (textPopul) textPopul->SetText(NumberFormat(population) + " / " + GroupedOrEmpty(kNeedPopul[next]));
    if (textBuildingCount)
        textBuildingCount->SetText(NumberFormat(buildings) + " / " + GroupedOrEmpty(kNeedBuildingCount[next]));
    // The comparison includes equality, and a need of 0 is met by an empty city.
    const bool populClear = population >= kNeedPopul[next];
    const bool buildingClear = buildings >= kNeedBuildingCount[next];
    Show(iconPopulClear, populClear);
    Show(iconBuildingClear, buildingClear);

    // These three needs are shown only by the colour of their icons, and each compares its ratio
    // with the same kLevelRatioNeed.
    const bool peaceClear = NeedRatio(economy->peaceSupply, economy->peaceDemand) >= kLevelRatioNeed;
    const bool safetyClear = NeedRatio(economy->safetySupply, economy->safetyDemand) >= kLevelRatioNeed;
    const bool satisClear = NeedRatio(economy->satisfactionFinal, economy->satisfactionAll) >= kLevelRatioNeed;
    if (iconPeace) iconPeace->color = SetIconColor(peaceClear);
    if (iconSafety) iconSafety->color = SetIconColor(safetyClear);
    if (iconSatis) iconSatis->color = SetIconColor(satisClear);

    const int clearBoss = Record()["CLEAR_BOSS"].AsInt();
    // The boss counts as beaten once CLEAR_BOSS is above the city level. At city level 2 the
    // stored value must be at least 3.
    Show(iconBossClear, cityLevel < clearBoss);
    if (textBossName) textBossName->SetText(SetBossName(cityLevel + 1));

    const bool ready = populClear && buildingClear && peaceClear && safetyClear && satisClear && cityLevel < clearBoss;
    // The last automatic step goes from 8 to 9. CheckLevelUp calls this method again, so one event
    // can raise several levels as long as every need, the boss included, is met each time.
    if (ready && cityLevel <= 8) CheckLevelUp(true);

    // The gauge is of use only while the boss of this level is unbeaten. Once it is beaten the box
    // goes away until the city level catches up.
    Show(boxVillainGauge, cityLevel >= clearBoss && clearBoss < kLastBoss);
}

// Pays the new level's rewards and collects them in the order the popup shows them: the level's
// own reward, crystals, material, building.
void NextLevelChecker::CheckLevelUp(bool levelUp) {
    GameManager* gm = GameManager::Instance();
    if (!levelUp || !gm) return;
    LevelUpRewards rewards;
    cityLevel = Record()["CITY_LEVEL"].AsInt() + 1;
    // The new level is saved before anything else happens, because the check at the end reads it
    // again and would otherwise repeat the same level.
    Record()["CITY_LEVEL"] = cityLevel;
    const size_t level = static_cast<size_t>(std::clamp(cityLevel, 0, 10));

    // Odd levels widen the city's border and even levels give research points, so the first popup
    // slot differs from level to level.
    if (cityLevel % 2 != 0) {
        engine::Log::Info("도시 경계 확장!");
        rewards.emplace_back("tileOpen", 0);
        CityEconomy::Instance()->CalcMapLimitAffi();
    } else {
        // Even levels take every entry of the table in turn: level 4 reads entry 2. The cap keeps
        // a high level on the last entry.
        const int points = kLevelResearchPoint[std::min<size_t>(level / 2, kLevelResearchPoint.size() - 1)];
        gm->nowResearchPoint += points;
        Record()["RESEARCH_POINT"] = gm->nowResearchPoint;
        rewards.emplace_back("researchPoint", points);
    }
    gm->nowCrystal += 50;
    rewards.emplace_back("crystal", 50);
    gm->nowMaterial += kLevelMaterial[level];
    rewards.emplace_back("material", kLevelMaterial[level]);
    // Sent after both crystals and material are added, so listeners see the final amounts.
    EventManager::Instance().Broadcast("getMoney");
    rewards.emplace_back(kSpecialBuilding[level], 0);
    AddDefaultBuilding(kSpecialBuilding[level]);

    ShowLevelUpPopup(rewards);
    // Comes last because it can raise the level again. The popup of that further level then
    // replaces the one just opened.
    SetUIAndCheckReady();
}

void NextLevelChecker::AddDefaultBuilding(const std::string& addKey) {
    GameManager* gm = GameManager::Instance();
    // A level without a special building passes an empty key, which must not reach the list.
    if (!gm || addKey.empty()) return;
    engine::Json record = Record();
    const std::string old = record["CONSTRUCTABLE"].AsString();
    size_t start = 0;
    while (start <= old.size()) {
        const size_t end = std::min(old.find(':', start), old.size());
        // Whole pieces are compared, not parts of the text, so "r1" is not taken as present
        // because "r10" is. A key already listed ends the method, which keeps the list free of
        // repeats.
        if (old.compare(start, end - start, addKey) == 0 && end - start == addKey.size()) return;
        start = end + 1;
    }
    // An empty list becomes ":r1" with a leading colon, which SplitKeys in the location finder
    // passes over.
    record["CONSTRUCTABLE"] = old + ":" + addKey;
}

engine::Color NextLevelChecker::SetIconColor(bool isClear) {
    return isClear ? engine::Color{0.0f, 1.0f, 0.0f, 1.0f} : engine::Color{0.0f, 0.0f, 0.0f, 1.0f};
}

// The boss number is used directly as the row of the story list, and the name is taken from field
// 2. A number out of range, a short row or a missing list gives an empty name.
std::string NextLevelChecker::SetBossName(int bossNum) {
    const GameEventManager* events = GameEventManager::Instance();
    if (bossNum > kLastBoss || bossNum < 0 || !events) return "";
    const auto& rows = events->storyEventList;
    if (static_cast<size_t>(bossNum) >= rows.size()) return "";
    const auto& row = rows[static_cast<size_t>(bossNum)];
    return row.size() > 2 ? row[2] : "";
}

// --- Level-up popup ---

void NextLevelChecker::ShowLevelUpPopup(const LevelUpRewards& rewards) {
    if (!boxObject) return;
    // Only one popup exists at a time, so an open one is removed before the next is made.
    if (boxLevelUpObj) engine::Destroy(boxLevelUpObj.Get());
    engine::GameObject* popup = engine::Prefabs::Instantiate(boxLevelUpTemplate, boxObject.Get());
    boxLevelUpObj = popup;
    if (!popup) return;
    // Children are reached by position: 0 and 2 are the close buttons, 3 is the level and 4 holds
    // the slots. The order in BuildLevelUpPopup must stay in step with this.
    for (size_t close : {size_t{0}, size_t{2}}) {
        engine::GameObject* child = popup->Child(close);
        if (auto* button = child ? child->GetComponent<engine::Button>() : nullptr)
            button->OnClick().AddListener(this, [this] { DestoryPop(); });
    }
    SetLabel(popup->Child(3), std::to_string(Record()["CITY_LEVEL"].AsInt()), false);
    for (size_t i = 0; i < rewards.size() && i < 4; ++i)
        SetRewardIcon(static_cast<int>(i), rewards[i].first, rewards[i].second);
}

// Slots 0 to 2 show an item icon with an amount, and slot 3 shows the building. A missing popup or
// slot is passed over without an error.
void NextLevelChecker::SetRewardIcon(int childNum, const std::string& rewardKey, int rewardValue) {
    engine::GameObject* slots = boxLevelUpObj ? boxLevelUpObj->Child(4) : nullptr;
    engine::GameObject* slot = slots ? slots->Child(static_cast<size_t>(childNum)) : nullptr;
    if (!slot) return;
    if (childNum < 3) {
        engine::GameObject* icon = slot->Child(0);
        if (auto* image = icon ? icon->GetComponent<engine::Image>() : nullptr) {
            SpriteDictionary* sprites = SpriteDictionary::Instance();
            // Without the sprite dictionary the path is put together from the reward key itself.
            image->SetSprite(sprites ? sprites->ItemIcon(rewardKey, rewardKey) : "Sprite/itemIcon/" + rewardKey);
        }
        // The border reward carries the value 0, which would mean nothing as an amount, so words
        // stand in its place.
        if (rewardKey == "tileOpen") SetLabel(slot->Child(1), "도시 확장", true);
        else SetLabel(slot->Child(1), std::to_string(rewardValue), false);
        return;
    }
    // The building picture goes on the slot's own image, not on its icon child as in the other
    // three.
    if (auto* image = slot->GetComponent<engine::Image>())
        image->SetSprite(ModelIcons::Ensure(rewardKey));  // as the construction page shows it
    // The key serves as the name until the catalogue supplies a better one, so the slot is not
    // left blank.
    std::string name = rewardKey;
    if (const BuildingCatalogue* builds = BuildingCatalogue::Instance()) {
        const auto found = builds->buildingScaleDic.find(rewardKey);
        if (found != builds->buildingScaleDic.end() && !found->second.empty()) name = found->second[0];
        else engine::Log::Warningf("건물 목록에 {} 이(가) 없어 키를 이름으로 보입니다", rewardKey);
    }
    SetLabel(slot->Child(1), name, true);
}

void NextLevelChecker::DestoryPop() {
    if (boxLevelUpObj) engine::Destroy(boxLevelUpObj.Get());
    // The reference is emptied right away so that later tests see no popup.
    boxLevelUpObj = engine::Ref<engine::GameObject>();
}

// --- Villain gauge ---

void NextLevelChecker::CheckShowVillainGauge(bool isAfterBattle) {
    if (!GameManager::Instance()) return;
    const int level = Record()["CITY_LEVEL"].AsInt();
    const bool show = level >= Record()["CLEAR_BOSS"].AsInt() && level < kLastBoss;
    Show(boxVillainGauge, show);
    // While the gauge is hidden a battle leaves it unchanged, since the result is applied only
    // through this call.
    if (show) CheckAfterBattle(isAfterBattle);
}

// Applies the last battle to the saved gauge and then redraws it. A battle counts as won when
// HPRATIO is above 0 and the player did not escape.
void NextLevelChecker::CheckAfterBattle(bool isAfterBattle) {
    GameManager* gm = GameManager::Instance();
    const MainBattleManager* battle = MainBattleManager::Instance();
    if (!gm) return;
    engine::Json record = Record();
    float gauge = record["VILLAIN_GAUGE"].AsFloat();
    const float hpRatio = record["HPRATIO"].AsFloat();
    const int level = record["CITY_LEVEL"].AsInt();
    const int clearBoss = record["CLEAR_BOSS"].AsInt();
    // Without a finished battle, or with villainGaugeStop set, the save stays as it is and only
    // the drawing is refreshed.
    if (isAfterBattle && !(battle && battle->villainGaugeStop)) {
        const bool escaped = battle && battle->isEscape;
        // Only the story battle that a full gauge starts beats the boss of the level; any other battle
        // fought at a full gauge ends it as a boss battle not won would: 10 crystals, the gauge empty.
        const bool storyBattle = battle && battle->isStoryBattle && !battle->isChallengeBattle;
        // The test uses the gauge as it stood before this battle. A battle that fills it to 100 is
        // still an ordinary one, and the next is judged here.
        if (gauge >= 100.0f) {
            int reward = 10;
            std::string message = "전투 보상으로 {0}을 획득했습니다.";
            std::string content = "크리스탈 10";
            // A win in the story battle raises CLEAR_BOSS, which opens the way to the next city
            // level, and lifts the reward from 10 to 100 crystals.
            if (storyBattle && hpRatio > 0.0f && !(battle && battle->isAfterTutorialMoratorium) && !escaped) {
                record["CLEAR_BOSS"] = clearBoss + 1;
                reward = 100;
                message = "인페르노 간부를 물리쳐서 {0}을 획득했습니다.";
                content = "크리스탈 100";
            }
            gm->nowCrystal += reward;
            EventManager::Instance().Broadcast("getMoney");
            NewsQueue::ConvertColoredText(content, message, true);
            // The gauge starts over whatever the outcome, so another try at the boss means filling
            // it again.
            gauge = 0.0f;
        } else if (hpRatio > 0.0f && !escaped) {
            // The gauge stops at exactly 100, the value the boss test looks for: 95 plus a gain of
            // 8 ends at 100.
            gauge = std::min(gauge + ChangeVillainGaugeValue(), 100.0f);
        } else {
            // A defeat or an escape costs 10 points but does not go below 0, so 90 becomes 80 and
            // 4 becomes 0.
            gauge = std::max(gauge - 10.0f, 0.0f);
        }
        // CLEAR_BOSS is read again because the branch above may just have raised it. The local
        // copy still holds the old value and would miss the win.
        if (level < record["CLEAR_BOSS"].AsInt()) record["VILLAIN_GAUGE"] = 0.0f;
        else record["VILLAIN_GAUGE"] = gauge;
    }
    // Has to follow the writes, since the drawing takes its value from the save.
    SetVillainGauge(false);
}

// Adds up the enemies of all kinds in totalEnemyDic. With no battle manager the rank counts as 0
// and there is no boost.
float NextLevelChecker::ChangeVillainGaugeValue() const {
    const MainBattleManager* battle = MainBattleManager::Instance();
    int enemies = 0;
    if (const GameEventManager* events = GameEventManager::Instance())
        for (const auto& [key, count] : events->totalEnemyDic) enemies += count;
    const int level = GameManager::Instance() ? Record()["CITY_LEVEL"].AsInt() : 0;
    return VillainGaugeGain(enemies, level, battle ? battle->ratioRank : 0.0f, battle && battle->villainGaugeBoost);
}

// The save holds 0 to 100 and gaugeRatio 0 to 1. Passing true shows a full gauge without changing
// the save, and CheckBossBattle then answers true as well.
void NextLevelChecker::SetVillainGauge(bool isReadyToLevelUp) {
    const float saved = GameManager::Instance() ? Record()["VILLAIN_GAUGE"].AsFloat() / 100.0f : 0.0f;
    gaugeRatio = isReadyToLevelUp ? 1.0f : saved;
    if (gaugeVillain) engine::DOScaleX(gaugeVillain.Get(), gaugeRatio, 1.0f);
    if (textGaugeValue) textGaugeValue->SetText(fmt::format("{:.1f} %", gaugeRatio * 100.0f));
    const bool full = gaugeRatio >= 1.0f;
    Show(glowParticle, full);
    // The emitter does not play on awake, so it is started by hand once its object is active.
    if (glowParticle && full)
        if (auto* particles = glowParticle->GetComponent<engine::ParticleEmitter>()) particles->Play();
}

// More than a question: it also marks the coming battle. Both flags are written for a full and for
// an unfilled gauge, so marks from an earlier battle do not linger.
bool NextLevelChecker::CheckBossBattle() {
    const bool full = gaugeRatio >= 1.0f;
    if (MainBattleManager* battle = MainBattleManager::Instance()) {
        battle->isStoryBattle = full;
        battle->isBossBattle = full;
    }
    return full;
}

// --- The boxes on the HUD ---

namespace {

const engine::Color kBoxColor{0.08f, 0.10f, 0.16f, 0.82f};
const engine::Color kTickColor{0.3f, 0.95f, 0.4f, 1.0f};
const engine::Color kGold{1.0f, 0.82f, 0.2f, 1.0f};

// The level-up popup: close button, title, close button, level, and four reward slots.
engine::GameObject* BuildLevelUpPopup(engine::GameObject* parent) {
    // The popup's children are later found by index, so a new child must be added after the
    // existing ones.
    engine::Image* popup = shellui::Panel(parent, "BoxLevelUp", {0.05f, 0.06f, 0.12f, 0.95f}, {0.5f, 0.5f},
                                          {640.0f, 360.0f}, {0.0f, 0.0f});
    engine::RectTransform::Of(popup->gameObject)->SetFixed({0.5f, 0.5f}, {640.0f, 360.0f}, {560.0f, -120.0f});
    shellui::MakeButton(popup->gameObject, "DestoryPop", "X", {0.5f, 0.2f, 0.2f, 1.0f}, {1.0f, 1.0f}, {56.0f, 56.0f},
                        {-36.0f, -36.0f}, nullptr);
    shellui::Label(popup->gameObject, "Title", "도시 레벨 업!", 34.0f, kGold, {0.5f, 1.0f}, {400.0f, 60.0f},
                   {0.0f, -44.0f})
        ->bold = true;
    shellui::MakeButton(popup->gameObject, "BtnOK", "확인", {0.16f, 0.36f, 0.62f, 1.0f}, {0.5f, 0.0f}, {180.0f, 56.0f},
                        {0.0f, 44.0f}, nullptr);
    shellui::Label(popup->gameObject, "TextLevel", "0", 44.0f, engine::Colors::white, {0.5f, 1.0f}, {200.0f, 60.0f},
                   {0.0f, -100.0f});
    engine::GameObject* slots = engine::GameObject::Create("Rewards", popup->gameObject);
    engine::RectTransform::Of(slots)->SetStretch();
    for (int i = 0; i < 4; ++i) {
        // The slots sit 150 apart around the middle, at -225, -75, 75 and 225.
        const float x = -225.0f + 150.0f * static_cast<float>(i);
        engine::Image* slot = shellui::Panel(slots, "Reward" + std::to_string(i), {0.2f, 0.22f, 0.3f, 1.0f},
                                             {0.5f, 0.5f}, {130.0f, 130.0f}, {x, -10.0f});
        // The icon must be made before the value label, because SetRewardIcon takes them as
        // children 0 and 1.
        shellui::Panel(slot->gameObject, "Icon", engine::Colors::white, {0.5f, 0.5f}, {70.0f, 70.0f}, {0.0f, 15.0f})
            ->raycastTarget = false;
        shellui::Label(slot->gameObject, "Value", "", 20.0f, engine::Colors::white, {0.5f, 0.0f}, {130.0f, 36.0f},
                       {0.0f, 20.0f});
    }
    return popup->gameObject;
}

}  // namespace

NextLevelChecker* NextLevelChecker::Build(engine::GameObject* hudRoot) {
    // The popup is registered by name once, so building the HUD again keeps the existing entry.
    if (!engine::Prefabs::Has("BoxLevelUp")) engine::Prefabs::Register("BoxLevelUp", BuildLevelUpPopup);
    engine::GameObject* root = hudRoot;
    auto* checker = root->AddComponent<NextLevelChecker>();

    // The next level's needs, under the HP bar.
    engine::Image* box =
        shellui::Panel(root, "boxObject", kBoxColor, {0.0f, 1.0f}, {300.0f, 196.0f}, {160.0f, -230.0f});
    // The box only shows information, so it is kept from catching touches.
    box->raycastTarget = false;
    checker->boxObject = box->gameObject;
    engine::GameObject* b = box->gameObject;
    shellui::Label(b, "Caption", "다음 레벨", 22.0f, kGold, {0.5f, 1.0f}, {280.0f, 30.0f}, {0.0f, -18.0f});
    shellui::Label(b, "PopulCaption", "인구", 20.0f, engine::Colors::white, {0.0f, 1.0f}, {70.0f, 28.0f},
                   {44.0f, -52.0f});
    checker->textPopul = shellui::Label(b, "textPopul", "", 20.0f, engine::Colors::white, {0.0f, 1.0f}, {170.0f, 28.0f},
                                        {165.0f, -52.0f});
    // The tick's object is stored instead of its text, because Show switches whole objects on and
    // off.
    checker->iconPopulClear =
        shellui::Label(b, "iconPopulClear", "✔", 20.0f, kTickColor, {1.0f, 1.0f}, {28.0f, 28.0f}, {-20.0f, -52.0f})
            ->gameObject;
    shellui::Label(b, "BuildingCaption", "건물", 20.0f, engine::Colors::white, {0.0f, 1.0f}, {70.0f, 28.0f},
                   {44.0f, -84.0f});
    checker->textBuildingCount = shellui::Label(b, "textBuildingCount", "", 20.0f, engine::Colors::white, {0.0f, 1.0f},
                                                {170.0f, 28.0f}, {165.0f, -84.0f});
    checker->iconBuildingClear =
        shellui::Label(b, "iconBuildingClear", "✔", 20.0f, kTickColor, {1.0f, 1.0f}, {28.0f, 28.0f}, {-20.0f, -84.0f})
            ->gameObject;
    // The panel itself is the icon, and SetIconColor recolours it. It starts black, the same
    // colour as a need not yet met.
    auto ratioIcon = [&](const char* name, const char* caption, float x) {
        engine::Image* icon =
            shellui::Panel(b, name, engine::Colors::black, {0.0f, 1.0f}, {86.0f, 28.0f}, {x, -116.0f});
        icon->raycastTarget = false;
        shellui::Label(icon->gameObject, "Caption", caption, 18.0f, engine::Colors::white, {0.5f, 0.5f},
                       {86.0f, 28.0f});
        return icon;
    };
    checker->iconPeace = ratioIcon("iconPeace", "치안", 56.0f);
    checker->iconSafety = ratioIcon("iconSafety", "안전", 150.0f);
    checker->iconSatis = ratioIcon("iconSatis", "만족", 244.0f);
    shellui::Label(b, "BossCaption", "보스", 20.0f, engine::Colors::white, {0.0f, 1.0f}, {70.0f, 28.0f},
                   {44.0f, -150.0f});
    checker->textBossName = shellui::Label(b, "textBossName", "", 20.0f, engine::Colors::white, {0.0f, 1.0f},
                                           {170.0f, 28.0f}, {165.0f, -150.0f});
    checker->iconBossClear =
        shellui::Label(b, "iconBossClear", "✔", 20.0f, kTickColor, {1.0f, 1.0f}, {28.0f, 28.0f}, {-20.0f, -150.0f})
            ->gameObject;

    // The villain gauge, under the box.
    engine::Image* gaugeBox =
        shellui::Panel(root, "boxVillainGauge", kBoxColor, {0.0f, 1.0f}, {300.0f, 64.0f}, {160.0f, -362.0f});
    gaugeBox->raycastTarget = false;
    checker->boxVillainGauge = gaugeBox->gameObject;
    shellui::Label(gaugeBox->gameObject, "Caption", "빌런 게이지", 18.0f, kGold, {0.0f, 1.0f}, {120.0f, 24.0f},
                   {70.0f, -14.0f});
    engine::Image* bar = shellui::Panel(gaugeBox->gameObject, "gaugeVillain", {0.75f, 0.15f, 0.55f, 1.0f}, {0.0f, 0.0f},
                                        {280.0f, 22.0f}, {10.0f, 18.0f});
    bar->raycastTarget = false;
    // With the pivot on the left edge the bar grows to the right as SetVillainGauge changes its x
    // scale, starting from an empty 0.
    engine::RectTransform::Of(bar->gameObject)->pivot = {0.0f, 0.5f};
    bar->gameObject->transform.localScale.x = 0.0f;
    checker->gaugeVillain = bar->gameObject;
    checker->textGaugeValue = shellui::Label(gaugeBox->gameObject, "textGaugeValue", "0.0 %", 18.0f,
                                             engine::Colors::white, {1.0f, 1.0f}, {110.0f, 24.0f}, {-60.0f, -14.0f});
    engine::GameObject* glow = engine::GameObject::Create("glowParticle", gaugeBox->gameObject);
    auto* particles = glow->AddComponent<engine::ParticleEmitter>();
    // The glow belongs to a full gauge only, so it neither plays by itself nor starts out active.
    particles->playOnAwake = false;
    glow->SetActive(false);
    checker->glowParticle = glow;
    return checker;
}
