// The VIP market's offer table: the offers the market knows how to hand out, the rule a row must
// keep to be sold, and the data check of the shipped table.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/save/SaveDataController.h"

inline constexpr const char* kVipMarketTable = "dataCSV/vipMarketData";

// The offers the market can turn into their effect, in the order the shipped table lists them.
inline constexpr std::array<std::string_view, 7> kVipOfferKeys{
    "1gradeMayor", "2gradeMayor", "gradeUpgrade", "starterPack", "moneyPack", "battleBoxPack", "lotteryPack"};

// The columns of a row: offer key, shown name, description ("{0}" a line break), price in crystals.
namespace VipMarketColumn {
inline constexpr size_t kKey = 0;
inline constexpr size_t kName = 1;
inline constexpr size_t kDesc = 2;
inline constexpr size_t kPrice = 3;
inline constexpr size_t kCount = 4;
}  // namespace VipMarketColumn

// The items the offers grant by key; the data check finds each in the item table.
inline constexpr std::array<std::string_view, 8> kVipGrantedItems{
    "redHeroUp",     "redHeroDown",    "redHeroGlove",    "redHeroShoes",
    "entryEquipBox", "normalEquipBox", "specialEquipBox", "lottery"};

bool IsVipOfferKey(std::string_view key);

// Why a row of the table cannot be sold, "" when it can: exactly four cells, an offer key the market
// knows, a name, and a price that is a whole number above 0 (written to `price` when given).
std::string VipMarketRowProblem(const std::vector<std::string>& row, int* price = nullptr);

// Loads "dataCSV/vipMarketData" and the item table and appends one Korean line per problem.
void CheckVipMarketData(std::vector<std::string>& problems);

// The same checks over given rows (row 0 the header of each): every row as VipMarketRowProblem
// asks, no offer twice, and every item the offers grant in the item table.
void CheckVipMarketRows(const CsvTable& rows, const CsvTable& itemList, std::vector<std::string>& problems);
