// The store's catalogue: the table poured into its template, each row checked before it is placed.
#include "core/tables/DataCheckStore.h"

#include <fmt/format.h>

#include "core/tables/DataCheckCells.h"
#include "core/tables/ItemTypes.h"

namespace {

// Builds the store catalogue from table rows and reports the rows it has to leave out.
// PourStoreTable clones the template, empties its category lists, then takes each row through a
// chain of tests and appends an entry once all have passed. CheckStoreData runs that same pouring
// over the shipped files, so the check applies the very rules that fill the catalogue, and then
// looks at the result for tab order and a first product to show.
constexpr const char* kStoreFile = "dataCSV/storeData.csv";
constexpr int kTopRating = 5;

// A price cell: empty reads 0; anything else must be a whole number of 0 or more.
bool ReadPrice(const std::string& cell, int& price) {
    // Set before anything can return, so a blank cell yields 0. A cell holding just "\r" counts as
    // blank too, which matters for the last column of a row.
    price = 0;
    bool blank = true;
    for (char c : cell)
        if (c != ' ' && c != '\t' && c != '\r') blank = false;
    if (blank) return true;
    return SaveDataController::ParseTableInt(cell, price) && price >= 0;
}

// The count after the first "_" of a key: a whole number above 0, else false.
bool ReadCount(const std::string& key, int& count) {
    const size_t at = key.find('_');
    if (at == std::string::npos) return false;
    // The whole rest of the key is parsed: "lottery_10" gives 10, while "lottery" and "lottery_0"
    // fail.
    return SaveDataController::ParseTableInt(key.substr(at + 1), count) && count > 0;
}

}  // namespace

engine::Json PourStoreTable(const CsvTable& rows, const engine::Json& format, const std::set<std::string>& itemKeys,
                            std::vector<std::string>& problems) {
    // The clone keeps the clearing and adding below away from the caller's template. A template
    // that is no object becomes an empty one and fails the "STORE" test next.
    engine::Json store = format.IsObject() ? format.Clone() : engine::Json::Object();
    // The handles taken from here on must refer into store's own tree: entries are added through
    // them, and store is what gets returned.
    const engine::Json classes = store["STORE"];
    if (!classes.IsObject()) {
        problems.push_back(fmt::format("템플릿 {}: \"STORE\" 객체가 없어 상점에 진열할 수 없습니다.", kStoreTemplate));
        return store;
    }
    // The template gives the shelves only: whatever its category lists hold is cleared, so every entry
    // on them is one this table poured.
    for (const std::string& classKey : classes.Keys()) {
        engine::Json categories = classes[classKey];
        if (!categories.IsObject()) continue;
        // Members that are not arrays stay as they are; a row naming one is refused by the IsArray
        // test further down.
        for (const std::string& categoryKey : categories.Keys())
            if (categories[categoryKey].IsArray()) categories[categoryKey] = engine::Json::Array();
    }
    const auto at = [&](size_t rowIndex, const std::string& text) {
        // The message ends by saying the row is not put on sale, so a call to this must be
        // followed by continue.
        problems.push_back(fmt::format("{} {}번째 줄: {} 이 줄은 상점에 올리지 않습니다.", kStoreFile, rowIndex + 1, text));
    };
    for (size_t i = 1; i < rows.size(); ++i) {
        const std::vector<std::string>& row = rows[i];
        // From here on columns 0 to 7 can be indexed directly. Cells beyond those are ignored.
        if (row.size() <= StoreColumn::kCrystalPrice) {
            at(i, fmt::format("칸이 {}개뿐입니다 ({}개 필요).", row.size(), StoreColumn::kCount));
            continue;
        }
        const std::string& key = row[StoreColumn::kKey];
        const std::string& classKey = row[StoreColumn::kClass];
        const std::string& categoryKey = row[StoreColumn::kCategory];
        // Without a "_" find gives npos and substr returns the whole key, so "lottery_10" and
        // "lottery" both look up the item "lottery".
        const std::string itemKey = key.substr(0, key.find('_'));
        if (categoryKey == "PACKAGE") {
            // The grants hand out these sets only; the set is known by its first piece.
            if ((itemKey != "semiHero" && itemKey != "redHero") || !itemKeys.contains(itemKey + "Up")) {
                at(i, fmt::format("세트 상품 {} 은(는) 지급할 수 있는 세트(semiHero, redHero)가 아닙니다.", key));
                continue;
            }
        } else if (!itemKeys.contains(itemKey)) {
            at(i, fmt::format("상품 {} 의 아이템 {} 이(가) 아이템 표에 없습니다.", key, itemKey));
            continue;
        }
        // Class and category must both come from the template; a row cannot open a new shelf.
        engine::Json category = classes[classKey][categoryKey];
        if (!classes[classKey].IsObject() || !category.IsArray()) {
            at(i, fmt::format("상품 {} 의 분류 {}/{} 이(가) 템플릿에 없습니다.", key, classKey, categoryKey));
            continue;
        }
        int rating = 0;
        if (!SaveDataController::ParseTableInt(row[StoreColumn::kRating], rating) || rating < 1 || rating > kTopRating) {
            at(i, fmt::format("상품 {} 의 등급 \"{}\" 이(가) 1에서 {} 사이가 아닙니다.", key, row[StoreColumn::kRating],
                              kTopRating));
            continue;
        }
        int cashPrice = 0;
        int crystalPrice = 0;
        if (!ReadPrice(row[StoreColumn::kCashPrice], cashPrice) ||
            !ReadPrice(row[StoreColumn::kCrystalPrice], crystalPrice)) {
            at(i, fmt::format("상품 {} 의 가격 \"{}\", \"{}\" 이(가) 0 이상의 정수가 아닙니다.", key,
                              row[StoreColumn::kCashPrice], row[StoreColumn::kCrystalPrice]));
            continue;
        }
        // One price is enough: a blank cash cell with 30 crystals is kept as 0 and 30. A written
        // "0" counts the same as a blank cell.
        if (cashPrice == 0 && crystalPrice == 0) {
            at(i, fmt::format("상품 {} 에 골드 가격도 크리스탈 가격도 없습니다.", key));
            continue;
        }
        int count = 0;
        // The count is only tested here and not stored in the entry; it stays readable from the
        // key, which is kept whole.
        if (categoryKey == "BOX" && !ReadCount(key, count)) {
            at(i, fmt::format("상자 상품 {} 의 키에 \"_\" 뒤 개수가 없습니다.", key));
            continue;
        }
        engine::Json entry = engine::Json::Object();
        entry["KEY"] = key;
        entry["NAME"] = row[StoreColumn::kName];
        entry["RATING"] = rating;
        entry["DESC"] = row[StoreColumn::kDesc];
        entry["CASH_PRICE"] = cashPrice;
        entry["CRYSTAL_PRICE"] = crystalPrice;
        // Added after the last test, so a refused row leaves no partial entry and the shelf keeps
        // table order.
        category.Add(entry);
    }
    return store;
}

void CheckStoreData(std::vector<std::string>& problems) {
    CsvTable storeRows;
    CsvTable itemRows;
    bool loaded = LoadTableForCheck(kStoreFile, storeRows, problems);
    // Loading comes before "&& loaded" so that a missing item table is reported even when the
    // store table failed.
    loaded = LoadTableForCheck("dataCSV/itemList.csv", itemRows, problems) && loaded;
    const engine::Json format = SaveDataController::LoadJSONFromResources(kStoreTemplate);
    if (!format["STORE"].IsObject()) {
        problems.push_back(fmt::format("JSON/{}.json: \"STORE\" 객체가 없습니다.", kStoreTemplate));
        return;
    }
    // Waits until after the template test, so a broken template is reported alongside missing
    // tables.
    if (!loaded) return;
    std::set<std::string> itemKeys;
    // Starts past the header, and skips rows too short to have a key cell.
    for (size_t i = 1; i < itemRows.size(); ++i)
        if (itemRows[i].size() > static_cast<size_t>(ItemListColumn::kKey))
            itemKeys.insert(itemRows[i][ItemListColumn::kKey]);
    const engine::Json store = PourStoreTable(storeRows, format, itemKeys, problems);
    // Every class of the store's tabs stands in the template, in tab order.
    const std::vector<std::string> classes = store["STORE"].Keys();
    const std::vector<std::string> tabs{"EQUIP", "CONSUMABLE", "SKILL", "MONEY"};
    // Compares order as well as names: the same four classes in another order are a problem.
    // Pouring adds no class, so this judges the template itself.
    if (classes != tabs)
        problems.push_back(fmt::format("JSON/{}.json: \"STORE\" 의 분류가 탭 순서 EQUIP, CONSUMABLE, SKILL, MONEY 가 아닙니다.",
                                       kStoreTemplate));
    // The store opens on the first entry of EQUIP/BOX.
    if (store["STORE"]["EQUIP"]["BOX"].Count() == 0)
        problems.push_back(fmt::format("{}: 상점이 처음 보여 줄 EQUIP/BOX 상품이 없습니다.", kStoreFile));
}
