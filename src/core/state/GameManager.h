// The central game state: the save document's trees, the loaded tables, the city's figures and the hero's stats.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "core/state/CityEconomy.h"
#include "core/tables/ItemTypes.h"
#include "items/StringFloatDictionary.h"
#include "engine/json/Json.h"
#include "engine/scene/Component.h"

class BuildingCatalogue;
class WaitBuildScriptDic;

class GameManager : public engine::Component {
public:
    static GameManager* instance;

    // --- Save document trees ---
    engine::Json dataJSON = engine::Json::Object();         // "CharacterData", player record under "ID"
    engine::Json inventoryJSON = engine::Json::Object();    // "InventoryData"
    engine::Json mapDataJSON = engine::Json::Object();      // "MapData"
    engine::Json buildQueue = engine::Json::Object();       // "BuildQueue"
    engine::Json invadedBuilding = engine::Json::Object();  // "InvadedBuilding"
    engine::Json challengeJSON = engine::Json::Object();    // "Challenge"

    // --- Money counters ---
    int nowGold = 0;
    int nowMaterial = 0;
    int nowCrystal = 0;
    int nowResearchPoint = 0;

    // --- Item, skill and stat tables, equipment sets, hero power (items section) ---
    std::vector<std::vector<std::string>> itemStatCode;      // raw rows of "dataCSV/itemStatCode"
    std::map<std::string, std::string> itemStatCodeDic;      // stat key -> description with "{0}" for the value
    engine::Json itemStatCodeJSON = engine::Json::Object();  // {"ItemStatCode": {stat key: {"rank1min": n, ...}}}
    std::vector<std::vector<std::string>> itemDataList;      // raw rows of "dataCSV/itemList"
    std::map<std::string, ItemData> allItem;                 // the item catalogue by item key
    std::vector<std::string> equipItemKeyList;               // keys of every equipment item, in table order
    std::vector<std::vector<std::string>> skillDataList;     // raw rows of "dataCSV/skillData"
    engine::Json skillJSON = engine::Json::Object();  // {"PASSIVE": {set name: {...}}, "ACTIVE": {skill key: {...}}}

    // The hero's stats by stat key (what each holds: the stat computation).
    StringFloatDictionary characterStat;
    StringFloatDictionary calcedStat;
    StringFloatDictionary finalStat;

    std::string equipSkillNormal;  // worn normal and expert skills and their levels
    int equipSkillNormalLevel = 0;
    std::string equipSkillEx;
    int equipSkillExLevel = 0;
    std::string setNameUp;  // set name of each worn clothing piece; empty for an empty slot
    std::string setNameDown;
    std::string setNameShoes;
    std::string setNameGlove;
    std::string setSkill;  // the set all four pieces share (the passive skill in force), else empty
    int minSetRating = 0;  // lowest rating of the four pieces: the level of the set's passive skill
    int heroPower = 0;     // power number shown before a battle

    // Loads "dataCSV/itemStatCode", "dataCSV/itemList" and "dataCSV/skillData" into the tables
    // above; false when one of them is missing or broken (logged with table and line).
    bool LoadItemTables();
    // itemStatCodeDic and itemStatCodeJSON from the rows of itemStatCode; false at a broken row.
    bool CsvToDictionary();
    bool ItemCodeCSVToJSON();
    // Loads "dataCSV/itemList" into itemDataList, allItem and equipItemKeyList; false at a broken row.
    bool CopyItemDataToGameManager();
    // Loads "dataCSV/skillData" into skillDataList and skillJSON.
    bool CopySkillDataToJSON();
    // The eighteen stat keys with 0 in the three stat dictionaries; a debug battle gets its
    // fixed battle figures in finalStat.
    void CopyStatKey(bool isDebugBattle = false);
    // Recomputes the set state from the worn clothing; true when a full set is worn.
    bool CheckEquipSet();
    void GetEquipSet(const std::string& itemKey, const std::string& itemType);
    // The text without its last removeCount characters; "" for an empty or shorter text.
    static std::string RemoveEquipType(const std::string& text, int removeCount);
    bool CheckFullSet();
    // The worn skills from the "normal" and "ex" slots ("heroCharge" and "powerBuff" at level 1 when empty).
    void GetEquipSkill();
    // heroPower from finalStat and "HPRATIO".
    void CalcHeroPower();
    // The hero's "EQUIP" node of the player record.
    engine::Json EquipNode() const { return dataJSON["ID"]["CHARACTER"]["MainCharacter"]["EQUIP"]; }

    // --- City economy figures and formulas (economy section) ---
    int cityPopulation = 0;         // population room given by the buildings
    int currentCityPopulation = 0;  // people living in the city ("TOTAL_POPULATION")
    float populGrowthRate = 0.0f;   // share of cityPopulation added per game hour
    int totalDailyIncome = 0;       // gold, material and crystal the buildings would give
    int totalDailyMatIncome = 0;
    int totalDailyCryIncome = 0;
    int dailyIncome = 0;  // the incomes actually paid, after the supply factor
    int dailyMatIncome = 0;
    int dailyCrystalIncome = 0;
    int totalBuildPower = 0;  // build power before and after the supply factor
    int buildPower = 0;
    int dailyRPIncome = 0;  // research points per income period
    int electricSupply = 0;
    int electricDemand = 0;
    int waterSupply = 0;
    int waterDemand = 0;
    int jobSupply = 0;
    int jobDemand = 0;    // half the current population
    int peaceSupply = 0;  // peace given by the buildings' tiles
    int peaceDemand = 0;
    int safetySupply = 0;  // the city's safety ("SAFETY"), decaying hourly
    int safetyDemand = 0;
    int safetyFromBuilding = 0;  // safety the buildings give each hour
    float safetyRatio = 0.0f;    // safetySupply / safetyDemand, kept by the hourly step
    int satisfactionSum = 0;     // weighted satisfaction of the buildings
    int satisfactionAll = 0;     // its maximum
    int satisfactionFinal = 0;   // the value shown
    float mapXLimitAffi = 0.0f;  // map and camera limits that follow from the city level
    float mapZLimitAffi = 0.0f;
    float maxCameraX = 0.0f;
    float maxCameraZ = 0.0f;
    float minCameraX = 0.0f;
    float minCameraZ = 0.0f;
    // The city scene's tile grid while it stands; without it the totals read the saved map.
    const CityTileView* cityTiles = nullptr;

    // Recomputes every building-driven figure and the hero's building bonuses, then the paid incomes.
    void BuildingStatApply();
    // The same over the given counters and catalogue (BuildingStatApply uses the city's building
    // counts and BuildingCatalogue::instance).
    void BuildingStatApply(const BuildingCatalogue& catalogue, const WaitBuildScriptDic& districtCounts);
    void ResetCityVariable();
    // Adds (or with isRemove takes away) the fixed needs of buildingCount buildings of key.
    void CalculateSupplyDemand(std::string_view key, int buildingCount, bool isRemove);
    // Applies one effect ("population", 12) of buildingCount buildings of size buildingSize.
    void BuildingStatKeyToStatData(std::string_view statKey, float value, int buildingSize, int buildingCount);
    // The paid incomes and build power after the supply factor.
    void ReCalculateNetValue();
    // Satisfaction and peace from the map's tiles, then ReCalcSatis.
    void CalcAllTileSatisAndPeace();
    // Final satisfaction and growth rate.
    void ReCalcSatis();
    // peaceSupply = clamp(peaceSupply + value, 0, peaceDemand).
    void AddPeaceSupply(int value);
    // Map and camera limits from "CITY_LEVEL".
    void CalcMapLimitAffi();
    // The hero's base stats "POW", "DEX", "CON", "HP", "DEF" in characterStat: back to 1, and a building bonus added.
    void ResetBuildingHeroStats();
    void AddBuildingHeroStat(std::string_view statKey, float amount);

    // --- Creation, loading, start-up and quit (state section) ---
    int getCash = 0;  // rewards of the last battle waiting to be invested or banked
    int getMaterial = 0;
    int getCrystal = 0;
    int collectCash = 0;  // money picked up during a battle
    int collectMaterial = 0;
    int collectCrystal = 0;
    int villainPower = 0;
    engine::Json useConsumableJSON = engine::Json::Array();  // the boosters chosen for the next battle
    std::vector<std::string> messageList;                    // the news queue
    std::vector<std::string> totalMessageList;               // every news line shown so far
    bool canShowMessage = true;
    bool blockCityScroll = false;
    bool bossMissionExist = false;
    bool battleStartTrigger = false;
    bool nowLoading = false;
    bool pauseBattle = false;
    bool isIlsangStory = false;
    std::string tutorialAction;
    std::vector<std::vector<std::string>> researchData;  // rows of "dataCSV/researchList"
    bool isDuplicate = false;                            // a later copy that only loads itself and goes

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;

    // The start-up save text (MainManager.loadedData) into the six trees, or a new game.
    void LoadData();
    // A pending battle penalty ("Penalty" preference) applied to the player record, then cleared.
    void SetPenalty();
    // Tables, user data, stats and items.
    void InitSetting();
    // 0.01 s after the start: hero stats, city totals, satisfaction, welcome news, map limits.
    engine::Routine LateStart(float time);
    // "EXIT_TIME" = epoch seconds now.
    void SaveExitTime();
    // Queued special buildings of size 3 become size 2 and complete at the next tick.
    void FixBuildingKeyInQueue();
    void LoadUserData();
    void JSONDataToStat();
    void JSONDataToUserInfo();
    void LoadBuildQueue();
    void LoadInvadedBuilding();
    // The first items of a new game, and the two first skills once for an old save.
    void DefaultItemSetting();
    void GiveInitSkill();
    // nowGold += or -= the amount, floored at 0, mirrored into "CASH".
    void CalcGold(int changedGold, bool isPlus);
    static float CalcDistance(const glm::vec2& origin, const glm::vec2& target);
    // `message` with {0} = content in the highlight colour and {1} = a line break; queued as news when isMessage.
    std::string ConvertColoredText(const std::string& content, const std::string& message, bool isMessage);
    // The template of a save part, by its key in the save document.
    static engine::Json EmptyPart(const std::string& part);
    // Tints a model by a satisfaction of -50 (red) to +50 (yellow-green), or shows its own colours again.
    static void ChangeMaterialGlow(engine::GameObject* model, int satisfaction, bool isShow);
    // The same on every child and grandchild of the model (not the model itself).
    static void ChangeMaterialConstructableTile(engine::GameObject* model, int satisfaction, bool isShow);
    // Sets `color` as the colour (or the emission) of the target's visual, or clears the tint.
    static void ChangeMaterialColor(engine::GameObject* target, bool isColor, const glm::vec4& color,
                                    bool isEmissionShader);
    static void ChangeMaterialAllChild(engine::GameObject* model, bool isColor, const glm::vec4& color,
                                       bool isEmissionShader);
    // While the tutorial runs, a click of `button` also moves the tutorial on by one step.
    static void AddTutorialListener(engine::Component* button);
};
