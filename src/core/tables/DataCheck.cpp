// The data check: loads every shipped table and template and checks the references between them.
#include "core/tables/DataCheck.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string_view>

#include <fmt/format.h>

#include "core/tables/DataCheckBuildings.h"
#include "core/tables/DataCheckCells.h"
#include "core/tables/DataCheckEnemies.h"
#include "core/tables/DataCheckResearch.h"
#include "core/tables/DataCheckStore.h"
#include "core/tables/DataCheckVipMarket.h"
#include "core/tables/ItemTypes.h"
#include "engine/json/Json.h"
#include "engine/resource/Resources.h"

namespace {

// Gathers data problems as lines of text in one vector that the checks append to and do not clear.
// RunDataCheck first sweeps the whole data folder for unreadable files, then runs the checks by
// subject, with the installed steps between the enemy and the research check. The item check reads
// three tables in a fixed order: stat codes and skills come first, because the item rows are
// looked up in both results. References are tested in both directions, so an item without its
// skill and a skill without its item are both reported.
constexpr std::string_view kItemListFile = "dataCSV/itemList.csv";
constexpr std::string_view kItemStatCodeFile = "dataCSV/itemStatCode.csv";
constexpr std::string_view kSkillDataFile = "dataCSV/skillData.csv";

// Items the game grants or reads by key, with the type each must have.
struct RequiredItem {
    // Compared letter for letter with the key cell of the item table.
    std::string_view key;
    std::string_view itemType;
};
// Spellings such as "accesary" and "chainLightening" are matched exactly against the table, so a
// change here needs the same change in the table rows. CheckItems reports an entry that has no
// row, or whose row has another type.
constexpr RequiredItem kRequiredItems[] = {
    {"muffler", "accesary"},
    {"goggle", "accesary"},
    {"entryEquipBox", "box"},
    {"normalEquipBox", "box"},
    {"specialEquipBox", "box"},
    {"lottery", "box"},
    {"restoreHPMedium", "restore"},
    {"restoreHPLarge", "restore"},
    {"atkBooster", "booster"},
    {"defBooster", "booster"},
    {"spBooster", "booster"},
    {"hpBooster", "booster"},
    {"atkSpdBooster", "booster"},
    {"villainStop", "booster"},
    {"villainBoost", "booster"},
    {"cashRadar", "booster"},
    {"crystalRadar", "booster"},
    {"materialRadar", "booster"},
    {"heroCharge", "normal"},
    {"explosionBall", "normal"},
    {"escape", "normal"},
    {"energySteal", "normal"},
    {"bind", "normal"},
    {"poison", "normal"},
    {"chainLightening", "normal"},
    {"powerBuff", "ex"},
    {"speedUp", "ex"},
    {"stoneBody", "ex"},
    {"emergencyRestore", "ex"},
    {"finalStrike", "ex"},
    {"oneShotOneKill", "ex"},
};
// Rows of the catalogue that stand for money and city figures rather than inventory items.
constexpr std::string_view kResourceItemType = "resource";
constexpr std::string_view kResourceItemClass = "ETC";
// Used in two directions: a row of type "resource" must have one of these keys, and each of these
// keys must have a row.
constexpr std::string_view kResourceItems[] = {"cash",       "material", "crystal",
                                               "population", "tileOpen", "researchPoint"};
// Stat-code rows the grants and the consumables read outside the equipment rolls.
constexpr std::string_view kRequiredStatCodes[] = {"restoreHp", "skillAttack"};
// The stat code rows a rating-5 piece draws its extra stat from: rows 1 to 17.
constexpr size_t kExtraStatRows = 17;
// Smallest healing share of the healing items of ratings 1 to 3.
constexpr int kRestoreHpMinimum[] = {25, 50, 100};
// Item types whose items must name a main stat.
constexpr std::string_view kTypesWithMainStat[] = {"clothesUp", "clothesDown", "glove",  "shoes", "accesary",
                                                   "restore",   "booster",     "normal", "ex"};

// Linear search that works for plain arrays and containers alike through std::begin and std::end.
// Range elements and value may differ in type as long as == accepts them, such as a string_view
// array searched for a std::string.
template <typename Range, typename Value>
bool Contains(const Range& range, const Value& value) {
    return std::find(std::begin(range), std::end(range), value) != std::end(range);
}

// Tells only whether the cell parses. Limits on the value are left to the callers, which test
// IntOf for a negative price or a rating outside 1 to 5.
bool IsWholeNumber(std::string_view cell) {
    int value = 0;
    return SaveDataController::ParseTableInt(cell, value);
}

// Drops the parse result, so a caller that must tell a bad cell from a real number has to ask
// IsWholeNumber as well.
int IntOf(std::string_view cell) {
    int value = 0;
    SaveDataController::ParseTableInt(cell, value);
    return value;
}

// Formats problems and appends them to the caller's list. It holds a reference to that list, so it
// must not outlive it. Texts are checked against their arguments at compile time, which is why a
// literal brace in them has to be doubled.
class Reporter {
public:
    explicit Reporter(std::vector<std::string>& problems) : problems(problems) {}
    template <typename... Args>
    void At(std::string_view file, size_t rowIndex, fmt::format_string<Args...> f, Args&&... args) {
        problems.push_back(
            fmt::format("{} {}번째 줄: {}", file, rowIndex + 1, fmt::format(f, std::forward<Args>(args)...)));
    }
    // For a problem that belongs to the table as a whole, such as a missing key, where no line can
    // be named.
    template <typename... Args>
    void In(std::string_view file, fmt::format_string<Args...> f, Args&&... args) {
        problems.push_back(fmt::format("{}: {}", file, fmt::format(f, std::forward<Args>(args)...)));
    }

private:
    std::vector<std::string>& problems;
};

// Stat codes: key -> header name -> value, and the keys in table order.
struct StatCodes {
    std::vector<std::string> keys;
    // Also serves as the set of known keys: Has looks here, so a key counts as known from the
    // moment its range map is created.
    std::map<std::string, std::map<std::string, int>> ranges;
    bool Has(const std::string& key) const { return ranges.count(key) != 0; }
};

// Builds the key lookup that CheckItems needs while checking the table itself. Cells are indexed
// up to the header's width, so each row must be at least as wide as the header. An empty table
// gives an empty result, and every stat named by an item is then reported as unknown too.
StatCodes CheckStatCodes(const CsvTable& rows, Reporter& report) {
    StatCodes codes;
    if (rows.empty()) {
        report.In(kItemStatCodeFile, "표가 비어 있습니다.");
        return codes;
    }
    const std::vector<std::string>& header = rows[0];
    const size_t columns = header.size();
    // The last column is never read, so every rank column must come before it.
    std::map<std::string, size_t> rankColumn;
    // Written as j + 1 < columns because columns is unsigned and columns - 1 would wrap at 0. With
    // 13 columns j runs from 2 to 11, exactly enough for the ten rank bounds.
    for (size_t j = 2; j + 1 < columns; ++j) rankColumn[header[j]] = j;
    for (int rank = 1; rank <= 5; ++rank)
        for (const char* bound : {"min", "max"}) {
            const std::string name = fmt::format("rank{}{}", rank, bound);
            if (!rankColumn.count(name)) report.At(kItemStatCodeFile, 0, "마지막 칸 앞에 {} 칸이 없습니다.", name);
        }
    for (size_t i = 1; i < rows.size(); ++i) {
        const std::vector<std::string>& row = rows[i];
        const std::string& key = row[0];
        if (key.empty()) {
            report.At(kItemStatCodeFile, i, "능력치 키가 비어 있습니다.");
            continue;
        }
        // The first row of a key wins. A repeat is skipped before its values are read, so it
        // cannot overwrite the ranges already stored.
        if (codes.Has(key)) {
            report.At(kItemStatCodeFile, i, "능력치 키 {} 가 두 번 나옵니다.", key);
            continue;
        }
        if (columns > 1 && row[1].find("{0}") == std::string::npos)
            report.At(kItemStatCodeFile, i, "{} 의 설명 \"{}\" 에 값 자리 {{0}} 이 없습니다.", key, row[1]);
        std::map<std::string, int>& range = codes.ranges[key];
        for (size_t j = 2; j + 1 < columns; ++j) {
            // An empty cell is allowed and goes on to IntOf. A cell that is not a number gets no
            // entry in the range map.
            if (!row[j].empty() && !IsWholeNumber(row[j])) {
                report.At(kItemStatCodeFile, i, "{} 의 {} 값 \"{}\" 은(는) 정수가 아닙니다.", key, header[j], row[j]);
                continue;
            }
            range[header[j]] = IntOf(row[j]);
        }
        for (int rank = 1; rank <= 5; ++rank) {
            // operator[] creates a missing entry as 0, so a rank whose two columns are absent
            // compares 0 with 0 and adds no second report. If only the maximum was unreadable, a
            // minimum of 5 is compared with 0 and is reported here as well.
            const int low = range[fmt::format("rank{}min", rank)];
            const int high = range[fmt::format("rank{}max", rank)];
            if (low > high)
                report.At(kItemStatCodeFile, i, "{} 의 {}등급 최솟값 {} 이 최댓값 {} 보다 큽니다.", key, rank, low,
                          high);
        }
        codes.keys.push_back(key);
    }
    // Rows 1 to 17 are the extra stats a rating-5 roll may add to a piece of equipment: each must be
    // one the hero's equipment pass knows, or the piece logs an error every time it is worn.
    for (size_t i = 1; i < rows.size() && i <= kExtraStatRows; ++i)
        if (!Contains(kEquipmentStatKeys, rows[i][0]))
            report.At(kItemStatCodeFile, i, "{} 은(는) 장비에 붙는 능력치가 아니어서 추가 능력치가 될 수 없습니다.",
                      rows[i][0]);
    // These keys are used by name outside the equipment rolls, so they must exist even if no item
    // row mentions them.
    for (std::string_view key : kRequiredStatCodes)
        if (!codes.Has(std::string(key))) report.In(kItemStatCodeFile, "능력치 키 {} 가 없습니다.", key);
    // The guard keeps operator[] below from adding an empty restoreHp entry, which would make the
    // key look known to CheckItems. Its absence has already been reported by the loop above.
    if (codes.Has("restoreHp"))
        for (int rank = 1; rank <= 3; ++rank) {
            const int minimum = codes.ranges["restoreHp"][fmt::format("rank{}min", rank)];
            if (minimum != kRestoreHpMinimum[rank - 1])
                report.In(kItemStatCodeFile, "restoreHp 의 {}등급 최솟값이 {} 이어야 하는데 {} 입니다.", rank,
                          kRestoreHpMinimum[rank - 1], minimum);
        }
    return codes;
}

// Skill keys by category ("passive", "active").
struct Skills {
    // Each key here must equal the name of an equipment set.
    std::set<std::string> passive;
    // Each key here must equal the key of an item of type "normal" or "ex".
    std::set<std::string> active;
};

// Sorts the skill keys into the two sets CheckItems compares with the items. The key is read from
// column 1 and the category from column 2, whatever the header calls them. The name, description
// and level cells are looked at only if the header has them in their fixed places.
Skills CheckSkills(const CsvTable& rows, Reporter& report) {
    Skills skills;
    if (rows.empty()) {
        report.In(kSkillDataFile, "표가 비어 있습니다.");
        return skills;
    }
    const std::vector<std::string>& header = rows[0];
    // Readers of the raw rows take column 5 as the description and 5 + n as level n; the tree
    // readers take the header names; the last column is not read.
    const std::vector<std::pair<size_t, std::string>> fixedColumns = {
        {3, "NAME"}, {5, "DESC"}, {6, "LEVEL_1"}, {7, "LEVEL_2"}, {8, "LEVEL_3"}, {9, "LEVEL_4"}, {10, "LEVEL_5"}};
    // One misplaced column turns off the name, description and level checks for all rows.
    // Otherwise a single header mistake would be repeated for each skill, and cells beyond a short
    // header would be indexed.
    bool columnsOk = true;
    for (const auto& [column, name] : fixedColumns) {
        // The + 1 demands one more column after the named one. LEVEL_5 at index 10 therefore needs
        // a header of at least 12 cells.
        if (column + 1 >= header.size() || header[column] != name) {
            report.At(kSkillDataFile, 0, "{}번째 칸이 {} 이어야 하고 그 뒤에 읽지 않는 칸이 하나 더 있어야 합니다.",
                      column + 1, name);
            columnsOk = false;
        }
    }
    std::set<std::string> seen;
    for (size_t i = 1; i < rows.size(); ++i) {
        const std::vector<std::string>& row = rows[i];
        // A row too short to hold key and category ends the reading, and the rows after it are not
        // looked at.
        if (row.size() < 3) break;
        const std::string& key = row[1];
        const std::string& category = row[2];
        // A repeated key is reported but its row is still checked in full.
        if (!seen.insert(key).second) report.At(kSkillDataFile, i, "스킬 키 {} 가 두 번 나옵니다.", key);
        // A key with any other category joins neither set, so an item or equipment set that relies
        // on it is reported as lacking its skill.
        if (category == "passive") skills.passive.insert(key);
        else if (category == "active") skills.active.insert(key);
        else report.At(kSkillDataFile, i, "{} 의 분류 \"{}\" 는 passive 도 active 도 아닙니다.", key, category);
        if (!columnsOk) continue;
        if (row[3].empty()) report.At(kSkillDataFile, i, "{} 의 이름이 비어 있습니다.", key);
        if (row[5].find("{0}") == std::string::npos)
            report.At(kSkillDataFile, i, "{} 의 설명에 값 자리 {{0}} 이 없습니다.", key);
        // Level n sits in column 5 + n: level 3 is row[8].
        for (size_t level = 1; level <= 5; ++level)
            if (!IsNumberCell(row[5 + level]))
                report.At(kSkillDataFile, i, "{} 의 LEVEL_{} 값 \"{}\" 은(는) 수가 아닙니다.", key, level,
                          row[5 + level]);
    }
    return skills;
}

// Works in two passes. The first checks each row by itself and records key and type in typeOf; the
// second uses the finished map for questions about the whole table: required items, restore
// ratings, complete sets and skills without an item. The second pass must come last, since a key
// may stand in any row.
void CheckItems(const CsvTable& rows, const StatCodes& codes, const Skills& skills, Reporter& report) {
    if (rows.empty()) {
        report.In(kItemListFile, "표가 비어 있습니다.");
        return;
    }
    // Cells are indexed below without a size check, so a header that is too narrow ends the check
    // here.
    if (rows[0].size() <= static_cast<size_t>(ItemListColumn::kSubStat)) {
        report.At(kItemListFile, 0, "칸이 {}개뿐입니다 ({}개 필요).", rows[0].size(), ItemListColumn::kSubStat + 1);
        return;
    }
    std::map<std::string, std::string> typeOf;  // item key -> item type
    for (size_t i = 1; i < rows.size(); ++i) {
        const std::vector<std::string>& row = rows[i];
        const std::string& key = row[ItemListColumn::kKey];
        const std::string& type = row[ItemListColumn::kItemType];
        const std::string& itemClass = row[ItemListColumn::kClass];
        if (key.empty()) {
            report.At(kItemListFile, i, "아이템 키가 비어 있습니다.");
            continue;
        }
        // After a duplicate the later row's type replaces the earlier one, and the whole-table
        // checks below see that later type.
        if (typeOf.count(key)) report.At(kItemListFile, i, "아이템 키 {} 가 두 번 나옵니다.", key);
        typeOf[key] = type;
        if (row[ItemListColumn::kViewName].empty()) report.At(kItemListFile, i, "{} 의 이름이 비어 있습니다.", key);

        // Three cases: an ordinary type fixes the class through ItemClassOfType, "resource" fixes
        // both the class and the permitted keys, and anything else is an unknown type.
        if (Contains(kItemTypes, type)) {
            if (itemClass != ItemClassOfType(type))
                report.At(kItemListFile, i, "{} 의 분류 {} 가 종류 {} 의 분류 {} 와 다릅니다.", key, itemClass, type,
                          ItemClassOfType(type));
        } else if (type == kResourceItemType) {
            if (!Contains(kResourceItems, key))
                report.At(kItemListFile, i, "{} 는 종류 {} 가 될 수 없습니다.", key, type);
            if (itemClass != kResourceItemClass)
                report.At(kItemListFile, i, "{} 의 분류는 {} 이어야 합니다.", key, kResourceItemClass);
        } else {
            report.At(kItemListFile, i, "{} 의 종류 \"{}\" 는 없는 아이템 종류입니다.", key, type);
        }

        // Read before the cell is validated; the parse test in the condition below keeps an
        // unreadable rating from passing.
        const int rating = IntOf(row[ItemListColumn::kRating]);
        if (!IsWholeNumber(row[ItemListColumn::kRating]) || rating < 1 || rating > 5)
            report.At(kItemListFile, i, "{} 의 등급 \"{}\" 은(는) 1~5 의 정수가 아닙니다.", key,
                      row[ItemListColumn::kRating]);
        for (int column : {ItemListColumn::kPrice, ItemListColumn::kPriceDiamond, ItemListColumn::kWeight})
            if (!IsWholeNumber(row[column]) || IntOf(row[column]) < 0)
                report.At(kItemListFile, i, "{} 의 {} 값 \"{}\" 은(는) 0 이상의 정수가 아닙니다.", key, rows[0][column],
                          row[column]);

        const std::string& mainStat = row[ItemListColumn::kMainStat];
        const std::string& subStat = row[ItemListColumn::kSubStat];
        if (Contains(kTypesWithMainStat, type) && mainStat.empty())
            report.At(kItemListFile, i, "{} 에 주 능력치가 없습니다.", key);
        // An empty stat passes here, because the line above already covers types that need a main
        // stat. A stat missing from the stat codes gets that one report only; the equipment test
        // applies just to stats that exist.
        for (const std::string* stat : {&mainStat, &subStat})
            if (!stat->empty() && !codes.Has(*stat))
                report.At(kItemListFile, i, "{} 의 능력치 {} 는 {} 에 없습니다.", key, *stat, kItemStatCodeFile);
            else if (Contains(kEquipmentTypes, type) && !stat->empty() && !Contains(kEquipmentStatKeys, *stat))
                report.At(kItemListFile, i, "{} 의 능력치 {} 는 장비에 붙는 능력치가 아닙니다.", key, *stat);
        if (type == "restore" && mainStat != "restoreHp")
            report.At(kItemListFile, i, "회복 아이템 {} 의 주 능력치는 restoreHp 이어야 합니다.", key);
        // An item of these types and its active skill share one key. The loop at the end of this
        // method tests the opposite direction.
        if ((type == "normal" || type == "ex") && !skills.active.count(key))
            report.At(kItemListFile, i, "스킬 {} 가 {} 에 없습니다.", key, kSkillDataFile);

        // Set detection cuts the piece's suffix off by its type, so a clothing key must end in it.
        for (const SetPieceSuffix& piece : kSetPieceSuffixes)
            if (type == piece.itemType &&
                (key.size() <= piece.suffix.size() || !std::string_view(key).ends_with(piece.suffix)))
                report.At(kItemListFile, i, "{} 은(는) 종류 {} 이므로 세트 이름 뒤에 {} 로 끝나야 합니다.", key, type,
                          piece.suffix);
    }

    for (const RequiredItem& required : kRequiredItems) {
        const auto found = typeOf.find(std::string(required.key));
        if (found == typeOf.end()) report.In(kItemListFile, "아이템 {} 가 없습니다.", required.key);
        else if (found->second != required.itemType)
            report.In(kItemListFile, "아이템 {} 의 종류가 {} 이어야 하는데 {} 입니다.", required.key, required.itemType,
                      found->second);
    }
    // Only the presence of the key is tested here; the class of a resource row was checked in the
    // row loop.
    for (std::string_view key : kResourceItems)
        if (!typeOf.count(std::string(key))) report.In(kItemListFile, "아이템 {} 가 없습니다.", key);
    // Ratings are collected as cell text and compared as text, so a cell "01" would not count as
    // rating 1.
    std::set<std::string> ratingsOfRestore;
    for (size_t i = 1; i < rows.size(); ++i)
        if (rows[i][ItemListColumn::kItemType] == "restore") ratingsOfRestore.insert(rows[i][ItemListColumn::kRating]);
    for (const char* rating : {"1", "2", "3"})
        if (!ratingsOfRestore.count(rating)) report.In(kItemListFile, "{}등급 회복 아이템이 없습니다.", rating);

    // Every set: its four pieces of the right types and its passive skill.
    std::set<std::string> setNames(std::begin(kEquipmentSetNames), std::end(kEquipmentSetNames));
    // Adds the set names found in the clothing keys to the known ones. A 9-character key with a
    // 5-character suffix gives its first 4 characters as the name. A single piece of an unknown
    // set is enough to demand the other pieces and the set's passive skill, while a known set
    // without any piece is still in the list and gets reported.
    for (const auto& [key, type] : typeOf)
        for (const SetPieceSuffix& piece : kSetPieceSuffixes)
            if (type == piece.itemType && key.size() > piece.suffix.size() &&
                std::string_view(key).ends_with(piece.suffix))
                setNames.insert(key.substr(0, key.size() - piece.suffix.size()));
    for (const std::string& set : setNames) {
        for (const SetPieceSuffix& piece : kSetPieceSuffixes) {
            // Rebuilds the piece's key from set name and suffix. A piece that exists under another
            // type counts as missing.
            const auto found = typeOf.find(set + std::string(piece.suffix));
            if (found == typeOf.end() || found->second != piece.itemType)
                report.In(kItemListFile, "세트 {} 에 종류 {} 의 {}{} 가 없습니다.", set, piece.itemType, set,
                          piece.suffix);
        }
        if (!skills.passive.count(set)) report.In(kSkillDataFile, "세트 {} 의 세트 효과(passive)가 없습니다.", set);
    }
    // Must run after setNames is complete, or the skill of a set known only from its item keys
    // would be reported.
    for (const std::string& passive : skills.passive)
        if (!setNames.count(passive))
            report.In(kSkillDataFile, "세트 효과 {} 에 해당하는 장비 세트가 없습니다.", passive);
    for (const std::string& active : skills.active) {
        const auto found = typeOf.find(active);
        if (found == typeOf.end() || (found->second != "normal" && found->second != "ex"))
            report.In(kSkillDataFile, "스킬 {} 가 {} 에 normal 이나 ex 스킬로 없습니다.", active, kItemListFile);
    }
}

}  // namespace

// Stat codes and skills go before the items because CheckItems takes both results. All three share
// one Reporter, so the problems stand in that order.
void CheckItemTables(const CsvTable& itemList, const CsvTable& itemStatCode, const CsvTable& skillData,
                     std::vector<std::string>& problems) {
    Reporter report(problems);
    const StatCodes codes = CheckStatCodes(itemStatCode, report);
    const Skills skills = CheckSkills(skillData, report);
    CheckItems(itemList, codes, skills, report);
}

void CheckItemData(std::vector<std::string>& problems) {
    CsvTable itemList, itemStatCode, skillData;
    bool loaded = LoadTableForCheck(kItemListFile, itemList, problems);
    // The load stands to the left of && so that it runs even if an earlier table failed; swapped,
    // the first failure would hide the problems of the later tables. The cross-checks need all
    // three tables and are skipped if one is absent.
    loaded = LoadTableForCheck(kItemStatCodeFile, itemStatCode, problems) && loaded;
    loaded = LoadTableForCheck(kSkillDataFile, skillData, problems) && loaded;
    if (loaded) CheckItemTables(itemList, itemStatCode, skillData, problems);
}

// Looks at form only: whether each file can be read and parsed. The content rules belong to the
// checks for each subject. Files with other extensions are ignored.
void CheckAllDataFiles(std::vector<std::string>& problems) {
    const std::filesystem::path& root = engine::Resources::DataDir();
    // The error_code overloads report through this variable, so a file system error ends the walk
    // instead of throwing.
    std::error_code error;
    if (!std::filesystem::is_directory(root, error)) {
        problems.push_back(fmt::format("데이터 폴더 {} 가 없습니다.", root.string()));
        return;
    }
    std::vector<std::filesystem::path> files;
    for (auto it = std::filesystem::recursive_directory_iterator(root, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
        if (it->is_regular_file(error)) files.push_back(it->path());
    // Directory iteration has no specified order; sorting keeps the report the same from run to
    // run.
    std::sort(files.begin(), files.end());
    for (const std::filesystem::path& file : files) {
        const std::string name = file.lexically_relative(root).generic_string();
        const std::string extension = file.extension().string();
        if (extension != ".csv" && extension != ".json") continue;
        // Resources are loaded by name without extension: "dataCSV/itemList.csv" has 20
        // characters, and dropping 4 leaves "dataCSV/itemList".
        const std::string resource = name.substr(0, name.size() - extension.size());
        const std::optional<std::string> text = engine::Resources::LoadText(resource);
        if (!text) {
            problems.push_back(fmt::format("{}: 읽을 수 없습니다.", name));
            continue;
        }
        if (extension == ".csv") {
            // Filled by the parser on failure. The line feed is tested only for a table that
            // parsed, so a file gives at most one problem here. empty() is asked before back(),
            // which is undefined on an empty string.
            std::string problem;
            if (!SaveDataController::ParseCsvTable(*text, name, &problem)) problems.push_back(problem);
            else if (text->empty() || text->back() != '\n')
                problems.push_back(fmt::format("{}: 마지막 줄바꿈이 없어 마지막 줄을 읽지 못합니다.", name));
        } else {
            std::string reason;
            if (!engine::Json::Parse(*text, &reason))
                problems.push_back(fmt::format("{}: JSON 을 읽을 수 없습니다: {}", name, reason));
        }
    }
}

namespace {
// The list is built on the first call, so a step can be installed from another file's static
// initialiser without depending on initialisation order.
std::vector<DataCheckStep>& InstalledSteps() {
    static std::vector<DataCheckStep> steps;
    return steps;
}
}  // namespace

void InstallDataCheckStep(DataCheckStep step) {
    auto& steps = InstalledSteps();
    // A null step is ignored, since RunDataCheck calls each entry without a test. Duplicates are
    // found by comparing function pointers.
    if (step && std::find(steps.begin(), steps.end(), step) == steps.end()) steps.push_back(step);
}

// The result compares the list's size before and after, so problems the caller already had in it
// do not turn it false. Checks must therefore only append.
bool RunDataCheck(std::vector<std::string>& problems) {
    const size_t before = problems.size();
    CheckAllDataFiles(problems);
    CheckItemData(problems);
    CheckBuildingData(problems);
    CheckEnemyData(problems);
    // A step must not install another step while this loop runs: push_back may move the list and
    // invalidate the iterators.
    for (DataCheckStep step : InstalledSteps()) step(problems);
    CheckResearchData(problems);
    CheckVipMarketData(problems);
    CheckStoreData(problems);
    return problems.size() == before;
}
