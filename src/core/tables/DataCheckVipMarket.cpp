// The VIP market's offer table: the offers the market knows how to hand out, the rule a row must
// keep to be sold, and the data check of the shipped table.
#include "core/tables/DataCheckVipMarket.h"

#include <fmt/format.h>

#include <algorithm>
#include <set>

#include "core/tables/DataCheckCells.h"
#include "core/tables/ItemTypes.h"

namespace {
// Decides whether a VIP offer row can be sold and applies that rule to the whole table.
// VipMarketRowProblem judges one row by itself and can hand back its price; CheckVipMarketRows
// calls it for each data row and adds what a single row cannot show, repeated offers and granted
// items absent from the item table. CheckVipMarketData feeds it the shipped files.
constexpr const char* kFile = "dataCSV/vipMarketData.csv";
constexpr const char* kItemListFile = "dataCSV/itemList.csv";
}  // namespace

bool IsVipOfferKey(std::string_view key) {
    return std::find(kVipOfferKeys.begin(), kVipOfferKeys.end(), key) != kVipOfferKeys.end();
}

// Returns the first problem found, so a row yields one message at most. The price is written on
// success alone; on a problem the caller's value is left untouched.
std::string VipMarketRowProblem(const std::vector<std::string>& row, int* price) {
    // Tests for exactly four cells, so a row split by a stray comma is refused as well as a short
    // one.
    if (row.size() != VipMarketColumn::kCount)
        return fmt::format("칸이 {}개입니다. 상품 키, 이름, 설명, 가격의 {}칸이어야 합니다.", row.size(),
                           VipMarketColumn::kCount);
    const std::string key = CheckCell(row, VipMarketColumn::kKey);
    if (!IsVipOfferKey(key)) return fmt::format("상품 키 \"{}\" 은(는) VIP 상점이 모르는 상품입니다.", key);
    if (CheckCell(row, VipMarketColumn::kName).empty()) return fmt::format("상품 {} 의 이름이 비어 있습니다.", key);
    int value = 0;
    const std::string priceCell = CheckCell(row, VipMarketColumn::kPrice);
    if (!SaveDataController::ParseTableInt(priceCell, value) || value <= 0)
        return fmt::format("상품 {} 의 가격 \"{}\" 은(는) 1 이상의 정수가 아닙니다.", key, priceCell);
    if (price) *price = value;
    return "";
}

void CheckVipMarketRows(const CsvTable& rows, const CsvTable& itemList, std::vector<std::string>& problems) {
    const auto at = [&](size_t rowIndex, const std::string& text) {
        problems.push_back(fmt::format("{} {}번째 줄: {}", kFile, rowIndex + 1, text));
    };
    if (rows.size() < 2) {
        problems.push_back(fmt::format("{}: 상품이 하나도 없습니다.", kFile));
        // Ends before the granted items are looked at, so an empty table gives this one line.
        return;
    }
    std::set<std::string> seen;
    for (size_t r = 1; r < rows.size(); ++r) {
        const std::string problem = VipMarketRowProblem(rows[r]);
        if (!problem.empty()) {
            at(r, problem);
            continue;
        }
        const std::string key = CheckCell(rows[r], VipMarketColumn::kKey);
        // Only rows that passed are entered in seen, so a faulty row does not make a later good
        // one a repeat. Three good rows with one key give two lines.
        if (!seen.insert(key).second) at(r, fmt::format("상품 {} 이(가) 두 번 나옵니다.", key));
    }
    std::set<std::string> items;
    // A row too short for a key adds "", which matches none of the granted keys.
    for (size_t r = 1; r < itemList.size(); ++r) items.insert(CheckCell(itemList[r], ItemListColumn::kKey));
    for (std::string_view granted : kVipGrantedItems)
        if (!items.contains(std::string(granted)))
            problems.push_back(fmt::format("{}: VIP 상품이 주는 아이템 {} 이(가) {} 에 없습니다.", kFile, granted,
                                           kItemListFile));
}

void CheckVipMarketData(std::vector<std::string>& problems) {
    CsvTable rows, itemList;
    bool loaded = LoadTableForCheck(kFile, rows, problems);
    // Called before "&& loaded" so both files are tried and both can be reported.
    loaded = LoadTableForCheck(kItemListFile, itemList, problems) && loaded;
    if (loaded) CheckVipMarketRows(rows, itemList, problems);
}
