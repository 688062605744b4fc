// The item catalogue: the item, stat-code and skill tables, loaded from the shipped tables.
#include "items/ItemCatalogue.h"

#include "core/save/SaveDataController.h"
#include "engine/core/Log.h"

namespace {

// Reads three CSV tables and turns them into lookups: raw rows are kept as loaded, and maps and
// JSON trees are built from them for access by key. Row 0 of a table is its header, so the
// building loops start at row 1. The two stat-code builders work on itemStatCode, which must be
// loaded before they run, while the item and skill steps load their own table. The maps are not
// emptied first, so a load expects them to be empty.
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

void ItemCatalogue::Awake() { ClaimInstance(this); }

void ItemCatalogue::OnDestroy() { ReleaseInstance(this); }

// The pointer leads into the map itself. Adding other items does not move a std::map entry, so it
// stays good as long as the catalogue and that entry do.
const ItemData* ItemCatalogue::Find(const std::string& key) {
    const ItemCatalogue* catalogue = Instance();
    if (!catalogue) return nullptr;
    const auto found = catalogue->allItem.find(key);
    return found != catalogue->allItem.end() ? &found->second : nullptr;
}

void ItemCatalogue::LoadItemStatCodes() {
    // The results of the two builders are not passed on: a broken row is logged, and the entries
    // built before it remain.
    itemStatCode = SaveDataController::LoadCsvData(kItemStatCodeTable);
    CsvToDictionary();
    ItemCodeCSVToJSON();
}

bool ItemCatalogue::LoadItemTables() {
    bool loaded = true;
    if (std::optional<CsvTable> rows = SaveDataController::TryLoadCsvData(kItemStatCodeTable)) {
        itemStatCode = std::move(*rows);
        // The call stands left of `&&` on purpose: with `loaded` first, one failure would skip the
        // remaining steps, and their errors would not be logged in the same run.
        loaded = CsvToDictionary() && loaded;
        loaded = ItemCodeCSVToJSON() && loaded;
    } else {
        loaded = false;
    }
    loaded = CopyItemDataToGameManager() && loaded;
    loaded = CopySkillDataToJSON() && loaded;
    return loaded;
}

bool ItemCatalogue::CsvToDictionary() {
    if (!itemStatCode.empty() && itemStatCode[0].size() < 2) {
        engine::Log::Errorf("표 {} 에 설명 칸이 없습니다.", kItemStatCodeTable);
        return false;
    }
    for (size_t i = 1; i < itemStatCode.size(); ++i) {
        const std::vector<std::string>& row = itemStatCode[i];
        // emplace leaves an existing entry alone and reports false, so the first description is
        // kept and the repeated key ends the build.
        if (!itemStatCodeDic.emplace(row[0], row[1]).second) {
            engine::Log::Errorf("표 {} 의 {}번째 줄: 능력치 키 {} 가 두 번 나옵니다.", kItemStatCodeTable, LineOf(i),
                                row[0]);
            return false;
        }
    }
    return true;
}

bool ItemCatalogue::ItemCodeCSVToJSON() {
    if (itemStatCode.empty()) return true;
    const std::vector<std::string>& header = itemStatCode[0];
    engine::Json codes = itemStatCodeJSON["ItemStatCode"];
    if (!codes.IsObject()) codes = engine::Json::Object();
    for (size_t i = 1; i < itemStatCode.size(); ++i) {
        const std::vector<std::string>& row = itemStatCode[i];
        engine::Json ranges = engine::Json::Object();
        // Takes the columns from the third to the last but one: a header of 6 cells gives columns
        // 2, 3 and 4. Writing j + 1 instead of size() - 1 keeps an empty header from wrapping the
        // unsigned size.
        for (size_t j = 2; j + 1 < header.size(); ++j) {
            int value = 0;
            // An empty cell counts as 0; anything else has to be a whole number. A bad cell
            // returns before `ranges` is stored, so no half-read row gets into the tree, though
            // earlier rows stay.
            if (!row[j].empty() && !ReadIntCell(row, j, kItemStatCodeTable, i, value)) return false;
            ranges[header[j]] = value;
        }
        codes[row[0]] = ranges;
    }
    return true;
}

bool ItemCatalogue::CopyItemDataToGameManager() {
    std::optional<CsvTable> rows = SaveDataController::TryLoadCsvData(kItemListTable);
    if (!rows) return false;
    itemDataList = std::move(*rows);
    // The highest column used is checked once against the header. Columns count from 0, so the
    // number needed is kSubStat + 1.
    if (!itemDataList.empty() && itemDataList[0].size() <= static_cast<size_t>(ItemListColumn::kSubStat)) {
        engine::Log::Errorf("표 {} 의 칸이 {}개뿐입니다 ({}개 필요).", kItemListTable, itemDataList[0].size(),
                            ItemListColumn::kSubStat + 1);
        return false;
    }
    for (size_t i = 1; i < itemDataList.size(); ++i) {
        const std::vector<std::string>& row = itemDataList[i];
        const std::string& key = row[ItemListColumn::kKey];
        // Checked before anything is stored, as a repeated key would otherwise enter
        // equipItemKeyList twice while allItem kept one entry.
        if (allItem.count(key)) {
            engine::Log::Errorf("표 {} 의 {}번째 줄: 아이템 키 {} 가 두 번 나옵니다.", kItemListTable, LineOf(i), key);
            return false;
        }
        ItemData item;
        item.viewName = row[ItemListColumn::kViewName];
        item.itemType = row[ItemListColumn::kItemType];
        item.itemRating = row[ItemListColumn::kRating];
        // `||` stops at the first bad cell, so one error is logged per broken row, and the item is
        // dropped before it reaches either container.
        if (!ReadIntCell(row, ItemListColumn::kPrice, kItemListTable, i, item.itemPrice) ||
            !ReadIntCell(row, ItemListColumn::kPriceDiamond, kItemListTable, i, item.itemPriceDiamond) ||
            !ReadIntCell(row, ItemListColumn::kWeight, kItemListTable, i, item.itemWeight))
            return false;
        item.mainStat = row[ItemListColumn::kMainStat];
        item.subStat = row[ItemListColumn::kSubStat];
        // Has to come before the emplace below, which moves `item` and may leave its type empty.
        if (IsEquipmentType(item.itemType)) equipItemKeyList.push_back(key);
        allItem.emplace(key, std::move(item));
    }
    return true;
}

bool ItemCatalogue::CopySkillDataToJSON() {
    std::optional<CsvTable> rows = SaveDataController::TryLoadCsvData(kSkillDataTable);
    if (!rows) return false;
    skillDataList = std::move(*rows);
    if (skillDataList.empty()) return true;
    const std::vector<std::string>& header = skillDataList[0];
    if (header.size() < 4) {
        engine::Log::Errorf("표 {} 의 칸이 {}개뿐입니다.", kSkillDataTable, header.size());
        return false;
    }
    engine::Json passive = skillJSON["PASSIVE"];
    engine::Json active = skillJSON["ACTIVE"];
    // Both branches are made even when no row fills them, so readers find an object for each.
    if (!passive.IsObject()) passive = engine::Json::Object();
    if (!active.IsObject()) active = engine::Json::Object();
    for (size_t i = 1; i < skillDataList.size(); ++i) {
        const std::vector<std::string>& row = skillDataList[i];
        const std::string& category = row[2];
        // A row without a category is skipped silently and an unknown category is logged and
        // skipped; neither makes the load fail, unlike a broken row of the item list.
        if (category.empty()) continue;
        if (category != "passive" && category != "active") {
            engine::Log::Error(category + "   스킬 카테고리 설정 오류!");
            continue;
        }
        // The category column is stored with the rest, the last column is not. If a key occurs
        // twice in a category, its later row replaces the earlier one here, whereas
        // SkillDescription reads the first matching row.
        engine::Json skill = engine::Json::Object();
        for (size_t j = 2; j + 1 < header.size(); ++j) skill[header[j]] = row[j];
        (category == "passive" ? passive : active)[row[1]] = skill;
    }
    return true;
}
