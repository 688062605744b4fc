// The data check of the battle's enemy tables.
#include "core/tables/DataCheckEnemies.h"

#include <map>
#include <set>

#include <fmt/format.h>

#include "core/tables/DataCheckCells.h"

namespace {

// Cross-checks the enemy tables and collects broken rules as lines of text, carrying on after a
// problem where it can. CheckEnemyData loads the files and hands three of them to
// CheckEnemyTables. That reads the stat table first, because it fills the two maps, unit key to
// type and unit key to challenge key, in which the stage and story passes look their units up. A
// wrong key in the stat table can therefore come back as further problems against the other two
// tables.
constexpr const char* kStatFile = "EnemyGroupData/enemyStatData.csv";
constexpr const char* kStageFile = "EnemyGroupData/enemyStageData.csv";
constexpr const char* kStoryFile = "EnemyGroupData/storyEventList.csv";
constexpr const char* kNormalEventFile = "EnemyGroupData/normalEventList.csv";
// Rows of the stage table per villain.
constexpr size_t kStageRowsPerVillain = 10;
// Columns of the stat table the battle reads: 1 key ... 8 shown name, 9 challenge key.
constexpr size_t kStatColumns = 10;

// The ordinary enemies and the unit type their attack needs ("melee" swings, "range" shoots or charges).
const std::map<std::string, std::string, std::less<>> kOrdinaryTypes{
    {"experimental", "melee"}, {"advancedExperimental", "melee"}, {"tankerNormal", "melee"},
    {"tankerAdvance", "melee"}, {"drone", "range"},               {"droneAdvance", "range"},
    {"turret", "range"},        {"turretAdvance", "range"},       {"poison", "range"},
    {"slow", "range"},          {"bazuka", "range"},              {"laser", "range"},
    {"fire", "range"},          {"grenade", "range"},             {"tankerRush", "range"}};

// Digits alone pass, so "12" is whole while "", "-3", "1.5" and " 7" are not; this is stricter
// than IsNumberCell, which takes signs and fractions.
bool IsWhole(const std::string& cell) {
    if (cell.empty()) return false;
    for (char c : cell)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

void CheckEnemyTables(const CsvTable& enemyStat, const CsvTable& enemyStage, const CsvTable& storyEvents,
                      std::vector<std::string>& problems) {
    const auto at = [&problems](const char* file, size_t row, const std::string& text) {
        problems.push_back(fmt::format("{} {}번째 줄: {}", file, row + 1, text));
    };
    std::map<std::string, std::string> typeOf;  // unit key -> type
    std::map<std::string, std::string> challengeOf;
    // A table without data rows does not end the check, so the passes below go on to report the
    // ordinary enemies as missing too.
    if (enemyStat.size() < 2) problems.push_back(fmt::format("{}: 적이 한 줄도 없습니다.", kStatFile));
    if (!enemyStat.empty() && enemyStat[0].size() < kStatColumns)
        at(kStatFile, 0, fmt::format("칸이 {}개뿐입니다 (KEY ... NAME, CHALLENGE 의 {}칸이 필요)", enemyStat[0].size(),
                                     kStatColumns));
    for (size_t r = 1; r < enemyStat.size(); ++r) {
        const std::vector<std::string>& row = enemyStat[r];
        // CheckCell gives "" past the row's end, so a short row surfaces as empty or malformed
        // cells below rather than as a read out of range.
        const std::string key = CheckCell(row, 1);
        const std::string type = CheckCell(row, 2);
        if (key.empty()) {
            at(kStatFile, r, "유닛 key 가 비어 있습니다");
            // The later messages name the unit by its key and the maps are filed under it, so a
            // row without one is skipped whole.
            continue;
        }
        if (typeOf.count(key)) at(kStatFile, r, fmt::format("유닛 key {} 가 두 번 나옵니다", key));
        // On a repeated key the later row overwrites the earlier one in both maps, and the story
        // pass compares against that later row.
        typeOf[key] = type;
        challengeOf[key] = CheckCell(row, 9);
        if (type != "melee" && type != "range" && type != "boss" && type != "clone")
            at(kStatFile, r, fmt::format("{} 의 종류 '{}' 는 melee, range, boss, clone 가 아닙니다", key, type));
        // A valid type can still be the wrong one: "drone" marked "melee" passes the test above
        // and is caught here. Keys outside kOrdinaryTypes skip this rule.
        if (const auto ordinary = kOrdinaryTypes.find(key); ordinary != kOrdinaryTypes.end() && ordinary->second != type)
            at(kStatFile, r,
               fmt::format("{} 의 공격에는 종류 {} 가 필요한데 {} 입니다", key, ordinary->second, type));
        for (size_t column : {size_t{3}, size_t{4}})
            if (!IsWhole(CheckCell(row, column)))
                at(kStatFile, r, fmt::format("{} 의 {}번째 칸 \"{}\" 은(는) 0 이상의 정수가 아닙니다", key, column + 1,
                                             CheckCell(row, column)));
        // These columns may hold fractions, and a negative number passes as well; the two columns
        // above take whole numbers only.
        for (size_t column : {size_t{5}, size_t{6}, size_t{7}})
            if (!IsNumberCell(CheckCell(row, column)))
                at(kStatFile, r,
                   fmt::format("{} 의 {}번째 칸 \"{}\" 은(는) 숫자가 아닙니다", key, column + 1, CheckCell(row, column)));
        if (CheckCell(row, 8).empty()) at(kStatFile, r, fmt::format("{} 의 이름이 비어 있습니다", key));
    }
    for (const auto& [key, type] : kOrdinaryTypes)
        if (!typeOf.count(key)) problems.push_back(fmt::format("{}: 적 {} 가 없습니다.", kStatFile, key));

    const size_t stageRows = enemyStage.empty() ? 0 : enemyStage.size() - 1;
    // The first test is needed because 0 % 10 is 0, which would let an empty table through. With
    // 25 data rows the remainder is 5 and the count is reported.
    if (stageRows < kStageRowsPerVillain || stageRows % kStageRowsPerVillain != 0)
        problems.push_back(fmt::format("{}: 데이터 줄이 {}개입니다 (빌런마다 {}줄)", kStageFile, stageRows,
                                       kStageRowsPerVillain));
    // Steps from one villain block to the next, reading the key from the block's first row: 20
    // data rows give r = 1 and 11. An extra or missing row shifts the later blocks off their first
    // rows.
    for (size_t r = 1; r < enemyStage.size(); r += kStageRowsPerVillain) {
        const std::string key = CheckCell(enemyStage[r], 0);
        if (!typeOf.count(key)) at(kStageFile, r, fmt::format("빌런 key '{}' 는 {} 에 없는 적입니다", key, kStatFile));
    }

    for (size_t r = 1; r < storyEvents.size(); ++r) {
        const std::string key = CheckCell(storyEvents[r], 3);
        const auto found = typeOf.find(key);
        if (found == typeOf.end()) {
            at(kStoryFile, r, fmt::format("보스 key '{}' 는 {} 에 없는 적입니다", key, kStatFile));
            continue;
        }
        // No continue here, so a story row can be reported both for its type and for its challenge
        // key.
        if (found->second != "boss") at(kStoryFile, r, fmt::format("{} 의 종류가 boss 가 아닙니다", key));
        // Both maps were filled from the same rows, so a key found in typeOf is present in
        // challengeOf and the lookup adds nothing.
        if (challengeOf[key] != CheckCell(storyEvents[r], 4))
            at(kStoryFile, r,
               fmt::format("{} 의 도전 key '{}' 가 {} 의 '{}' 와 다릅니다", key, CheckCell(storyEvents[r], 4), kStatFile,
                           challengeOf[key]));
    }
}

void CheckEnemyData(std::vector<std::string>& problems) {
    CsvTable stat, stage, story, normal;
    bool loaded = LoadTableForCheck(kStatFile, stat, problems);
    // The load stands before "&& loaded" so that it runs even after an earlier failure; the other
    // way round, one missing file would hide the next.
    loaded = LoadTableForCheck(kStageFile, stage, problems) && loaded;
    loaded = LoadTableForCheck(kStoryFile, story, problems) && loaded;
    // The result stays out of loaded: the other three tables are still compared when this one is
    // missing, since no cross-check reads it.
    if (LoadTableForCheck(kNormalEventFile, normal, problems) && normal.empty())
        problems.push_back(fmt::format("{}: 머리줄이 없습니다.", kNormalEventFile));
    if (loaded) CheckEnemyTables(stat, stage, story, problems);
}
