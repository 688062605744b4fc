// The store's catalogue: the table "dataCSV/storeData" poured into the template "storeJSONFormat",
// and the data check of that table against the item table.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "core/save/SaveDataController.h"
#include "engine/json/Json.h"

// Columns of the store table.
namespace StoreColumn {
inline constexpr size_t kKey = 0;
inline constexpr size_t kName = 1;
inline constexpr size_t kClass = 2;
inline constexpr size_t kCategory = 3;
inline constexpr size_t kRating = 4;
inline constexpr size_t kDesc = 5;
inline constexpr size_t kCashPrice = 6;
inline constexpr size_t kCrystalPrice = 7;
inline constexpr size_t kCount = 8;
}  // namespace StoreColumn

inline constexpr const char* kStoreTable = "dataCSV/storeData";
inline constexpr const char* kStoreTemplate = "storeJSONFormat";

// The catalogue of the store: `format` (the template: "STORE" holding one object per class, each one
// empty array per category) with every usable row of `rows` (row 0 the header, skipped) appended to
// STORE[class][category] in table order as {"KEY", "NAME", "RATING", "DESC", "CASH_PRICE",
// "CRYSTAL_PRICE"}. A row that cannot be sold is left out with one Korean line in `problems` naming
// its line: a short row, a key whose part before "_" is not in `itemKeys`
// (a "PACKAGE" row must be a set the grants hand out, "semiHero" or "redHero", whose first piece,
// the key + "Up", is in `itemKeys`), a class or category the
// template lacks, a rating outside 1 to 5, a price that is not a whole number of 0 or more, no price
// at all, a box row without its count after "_". The template is never changed.
engine::Json PourStoreTable(const CsvTable& rows, const engine::Json& format, const std::set<std::string>& itemKeys,
                            std::vector<std::string>& problems);

// Loads the store table, its template and the item table and appends one line per problem.
void CheckStoreData(std::vector<std::string>& problems);
