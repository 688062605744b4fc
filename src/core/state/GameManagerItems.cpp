// The game state's item half: the item, stat-code and skill tables, the hero's stat keys, the worn set and skills, and
// hero power.
#include <cstdint>
#include <limits>

#include "core/state/GameManager.h"
#include "core/state/GameMath.h"
#include "core/save/SaveDataController.h"
#include "engine/core/Log.h"

namespace {

constexpr const char* kItemStatCodeTable = "dataCSV/itemStatCode";
constexpr const char* kItemListTable = "dataCSV/itemList";
constexpr const char* kSkillDataTable = "dataCSV/skillData";

// Line number in the table file of row `rowIndex` (row 0 is line 1).
size_t LineOf(size_t rowIndex) { return rowIndex + 1; }

bool ReadIntCell(const std::vector<std::string>& row, size_t column, const char* table, size_t rowIndex, int& value) {
    if (SaveDataController::ParseTableInt(row[column], value)) return true;
    engine::Log::Errorf("표 {} 의 {}번째 줄 {}번째 칸 \"{}\" 은(는) 정수가 아닙니다.", table, LineOf(rowIndex),
                        column + 1, row[column]);
    return false;
}

}  // namespace

// Each step stands on the left of its &&, so it runs even after an earlier one failed and one
// start logs the faults of every table. The result is true only when all of them loaded.
bool GameManager::LoadItemTables() {
    bool loaded = true;
    if (std::optional<CsvTable> rows = SaveDataController::TryLoadCsvData(kItemStatCodeTable)) {
        // Both stat-code steps read itemStatCode, so the table has to be in place before them.
        itemStatCode = std::move(*rows);
        loaded = CsvToDictionary() && loaded;
        loaded = ItemCodeCSVToJSON() && loaded;
    } else {
        loaded = false;
    }
    loaded = CopyItemDataToGameManager() && loaded;
    loaded = CopySkillDataToJSON() && loaded;
    return loaded;
}

// Maps the key in column 0 to the text in column 1, skipping the header row. Only the header's
// width is checked, so the data rows are taken to be as wide.
bool GameManager::CsvToDictionary() {
    if (!itemStatCode.empty() && itemStatCode[0].size() < 2) {
        engine::Log::Errorf("표 {} 에 설명 칸이 없습니다.", kItemStatCodeTable);
        return false;
    }
    for (size_t i = 1; i < itemStatCode.size(); ++i) {
        const std::vector<std::string>& row = itemStatCode[i];
        // emplace keeps the first entry and reports the repeat. A key left from an earlier load
        // counts as a repeat too, so a second run over a filled dictionary fails.
        if (!itemStatCodeDic.emplace(row[0], row[1]).second) {
            engine::Log::Errorf("표 {} 의 {}번째 줄: 능력치 키 {} 가 두 번 나옵니다.", kItemStatCodeTable, LineOf(i),
                                row[0]);
            return false;
        }
    }
    return true;
}

// Builds one object per stat key, its members named by the header cells. A cell that is not a
// number ends the load at that row.
bool GameManager::ItemCodeCSVToJSON() {
    if (itemStatCode.empty()) return true;
    const std::vector<std::string>& header = itemStatCode[0];
    engine::Json codes = itemStatCodeJSON["ItemStatCode"];
    if (!codes.IsObject()) codes = engine::Json::Object();
    for (size_t i = 1; i < itemStatCode.size(); ++i) {
        const std::vector<std::string>& row = itemStatCode[i];
        engine::Json ranges = engine::Json::Object();
        // Columns 0 and 1 are the key and its text, and the last column is left out: a header of 6
        // cells gives columns 2, 3 and 4.
        for (size_t j = 2; j + 1 < header.size(); ++j) {
            int value = 0;
            // An empty cell counts as 0 and is no error.
            if (!row[j].empty() && !ReadIntCell(row, j, kItemStatCodeTable, i, value)) return false;
            ranges[header[j]] = value;
        }
        codes[row[0]] = ranges;
    }
    return true;
}

// Fills allItem and the list of equipment keys from the item table. The first bad row ends the
// load, and the items read before it stay.
bool GameManager::CopyItemDataToGameManager() {
    std::optional<CsvTable> rows = SaveDataController::TryLoadCsvData(kItemListTable);
    if (!rows) return false;
    itemDataList = std::move(*rows);
    if (!itemDataList.empty() && itemDataList[0].size() <= static_cast<size_t>(ItemListColumn::kSubStat)) {
        engine::Log::Errorf("표 {} 의 칸이 {}개뿐입니다 ({}개 필요).", kItemListTable, itemDataList[0].size(),
                            ItemListColumn::kSubStat + 1);
        return false;
    }
    for (size_t i = 1; i < itemDataList.size(); ++i) {
        const std::vector<std::string>& row = itemDataList[i];
        const std::string& key = row[ItemListColumn::kKey];
        // Tested before anything is stored: emplace would silently ignore a repeated key, while
        // equipItemKeyList would take it twice.
        if (allItem.count(key)) {
            engine::Log::Errorf("표 {} 의 {}번째 줄: 아이템 키 {} 가 두 번 나옵니다.", kItemListTable, LineOf(i), key);
            return false;
        }
        ItemData item;
        item.viewName = row[ItemListColumn::kViewName];
        item.itemType = row[ItemListColumn::kItemType];
        item.itemRating = row[ItemListColumn::kRating];
        if (!ReadIntCell(row, ItemListColumn::kPrice, kItemListTable, i, item.itemPrice) ||
            !ReadIntCell(row, ItemListColumn::kPriceDiamond, kItemListTable, i, item.itemPriceDiamond) ||
            !ReadIntCell(row, ItemListColumn::kWeight, kItemListTable, i, item.itemWeight))
            return false;
        item.mainStat = row[ItemListColumn::kMainStat];
        item.subStat = row[ItemListColumn::kSubStat];
        // Must come before the next line, which moves the item and its type text away.
        if (IsEquipmentType(item.itemType)) equipItemKeyList.push_back(key);
        allItem.emplace(key, std::move(item));
    }
    return true;
}

// Sorts the skill rows into the passive and active trees by column 2, each under its key from
// column 1. Values stay text, unlike the stat codes.
bool GameManager::CopySkillDataToJSON() {
    std::optional<CsvTable> rows = SaveDataController::TryLoadCsvData(kSkillDataTable);
    if (!rows) return false;
    skillDataList = std::move(*rows);
    if (skillDataList.empty()) return true;
    const std::vector<std::string>& header = skillDataList[0];
    // Four columns are the least that let column 2 be read and still leave one to copy, since the
    // last is dropped below.
    if (header.size() < 4) {
        engine::Log::Errorf("표 {} 의 칸이 {}개뿐입니다.", kSkillDataTable, header.size());
        return false;
    }
    engine::Json passive = skillJSON["PASSIVE"];
    engine::Json active = skillJSON["ACTIVE"];
    if (!passive.IsObject()) passive = engine::Json::Object();
    if (!active.IsObject()) active = engine::Json::Object();
    for (size_t i = 1; i < skillDataList.size(); ++i) {
        const std::vector<std::string>& row = skillDataList[i];
        const std::string& category = row[2];
        if (category.empty()) continue;
        // An unknown category costs only its own row: it is logged and skipped, and the load still
        // succeeds.
        if (category != "passive" && category != "active") {
            engine::Log::Error(category + "   스킬 카테고리 설정 오류!");
            continue;
        }
        engine::Json skill = engine::Json::Object();
        for (size_t j = 2; j + 1 < header.size(); ++j) skill[header[j]] = row[j];
        (category == "passive" ? passive : active)[row[1]] = skill;
    }
    return true;
}

void GameManager::CopyStatKey(bool isDebugBattle) {
    for (std::string_view key : kStatKeys) {
        characterStat.Add(key, 0.0f);
        calcedStat.Add(key, 0.0f);
        finalStat.Add(key, 0.0f);
    }
    // The fixed figures go into finalStat alone, after the loop has added its keys.
    if (isDebugBattle) {
        finalStat.Set("attack", 5.0f);
        finalStat.Set("attackSpeed", 0.5f);
        finalStat.Set("moveSpeed", 1.5f);
        finalStat.Set("dashRange", 2.0f);
    }
}

// Refreshes the four set names and the lowest rating among the worn pieces, then compares the
// names. Ratings 3, 2, 5 and 4 leave minSetRating at 2.
bool GameManager::CheckEquipSet() {
    minSetRating = 0;
    const engine::Json equip = EquipNode();
    for (const char* slot : {"clothesUp", "clothesDown", "shoes", "glove"}) {
        const engine::Json worn = equip[slot];
        GetEquipSet(worn["KEY"].AsString(), slot);
        const int rating = worn["RATING"].AsInt();
        // 0 stands for no rating taken yet, so the first piece sets the start value.
        if (minSetRating == 0 || rating < minSetRating) minSetRating = rating;
    }
    return CheckFullSet();
}

// Cuts the slot's own ending off the key, so that pieces of one set leave the same name. Any other
// slot changes nothing.
void GameManager::GetEquipSet(const std::string& itemKey, const std::string& itemType) {
    if (itemType == "clothesUp") setNameUp = RemoveEquipType(itemKey, 2);
    else if (itemType == "clothesDown") setNameDown = RemoveEquipType(itemKey, 4);
    else if (itemType == "shoes") setNameShoes = RemoveEquipType(itemKey, 5);
    else if (itemType == "glove") setNameGlove = RemoveEquipType(itemKey, 5);
}

std::string GameManager::RemoveEquipType(const std::string& text, int removeCount) {
    // A key no longer than its suffix names no set (rather than cutting past its start).
    if (removeCount < 0 || text.size() <= static_cast<size_t>(removeCount)) return "";
    // The check above keeps this subtraction from wrapping: 7 characters less 5 leave the first 2,
    // while 5 less 5 has already returned empty.
    return text.substr(0, text.size() - static_cast<size_t>(removeCount));
}

bool GameManager::CheckFullSet() {
    // The length test keeps four bare slots, whose names are all empty, from counting as a full
    // set.
    if (setNameUp.size() >= 2 && setNameUp == setNameDown && setNameUp == setNameShoes && setNameUp == setNameGlove) {
        setSkill = setNameUp;
        return true;
    }
    // Without a full set, the skill of an earlier one must not linger.
    setSkill.clear();
    return false;
}

void GameManager::GetEquipSkill() {
    const engine::Json equip = EquipNode();
    const engine::Json normal = equip["normal"];
    equipSkillNormal = normal["KEY"].AsString();
    equipSkillNormalLevel = normal["RATING"].AsInt();
    // An empty slot falls back to a basic skill at level 1, whatever rating was read.
    if (equipSkillNormal.empty()) {
        equipSkillNormal = "heroCharge";
        equipSkillNormalLevel = 1;
    }
    const engine::Json ex = equip["ex"];
    equipSkillEx = ex["KEY"].AsString();
    equipSkillExLevel = ex["RATING"].AsInt();
    if (equipSkillEx.empty()) {
        equipSkillEx = "powerBuff";
        equipSkillExLevel = 1;
    }
}

// Multiplies staying power by striking power, rounding each part first. With HPRATIO 0.5, health
// 200, defense 20, attack 50, criticalRate 0.2 and criticalDamage 150, h is 100, b 120 and c 65,
// giving 7800. An HPRATIO of 0 gives 0.
void GameManager::CalcHeroPower() {
    const float hpRatio = dataJSON["ID"]["HPRATIO"].AsFloat();
    const int h = RoundHalfEven(hpRatio * finalStat.Get("health"));
    const int b = RoundHalfEven((finalStat.Get("defense") * 0.01f + 1.0f) * static_cast<float>(h));
    const int c = RoundHalfEven(finalStat.Get("attack") *
                                (finalStat.Get("criticalRate") * finalStat.Get("criticalDamage") / 100.0f + 1.0f));
    // The product of two large figures is held at the int range instead of wrapping round.
    const int64_t power = static_cast<int64_t>(b) * static_cast<int64_t>(c);
    // 100000 times 100000 is 10000000000, which fits 64 bits but is stored as 2147483647.
    if (power > std::numeric_limits<int>::max()) heroPower = std::numeric_limits<int>::max();
    else if (power < std::numeric_limits<int>::min()) heroPower = std::numeric_limits<int>::min();
    else heroPower = static_cast<int>(power);
}
