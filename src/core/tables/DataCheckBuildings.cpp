// The data check of the building catalogue: the shipped building table and its catalogue template.
#include "core/tables/DataCheckBuildings.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <set>
#include <string_view>

#include "core/save/SaveDataController.h"
#include "core/tables/BuildingCatalogue.h"
#include "core/tables/BuildingNeeds.h"
#include "core/tables/DataCheckCells.h"

namespace {

// Compares the building table with the catalogue template and with the rules coded into building
// keys. CheckBuildingData loads both and hands them to CheckBuildingRows, which checks the
// template's layout first, then each row, and last the table as a whole. The row loop collects
// what the final checks need: the keys seen, the first infra building, and whether some building
// supplies more electricity and water than it uses. A row with too few cells or a malformed key is
// left out of these, so its building is also reported as absent.
constexpr const char* kTable = "dataCSV/buildingList";
// Used only in the problem texts; CheckBuildingData loads the template by its bare name.
constexpr const char* kTemplate = "JSON/buildingListJSONFormat";

// Effect keys the game reads from the catalogue.
const std::set<std::string, std::less<>> kEffectKeys{
    "population", "cashIncome", "matIncome", "crystalIncome", "buildPower", "research",
    "electric",   "water",      "safety",    "POW",           "DEX",        "CON",
    "HP",         "DEF",        "hospital",  "rSatis",        "cSatis",     "iSatis"};

// Unit keys of the ordinary enemies a battle near a building can bring.
const std::set<std::string, std::less<>> kEnemyKeys{"experimental", "advancedExperimental",
                                                    "tankerNormal", "tankerAdvance",
                                                    "drone",        "droneAdvance",
                                                    "turret",       "turretAdvance",
                                                    "poison",       "slow",
                                                    "bazuka",       "laser",
                                                    "fire",         "grenade",
                                                    "tankerRush"};

// Special buildings the city must offer: the first offers, the default unlocks and the level-up rewards.
const std::vector<std::string> kSpecialKeys{"p1_0", "p2_0", "s1_0", "s2_0", "q1_0", "q2_0", "q3_0",
                                            "b1_0", "b2_0", "h1_0", "h2_0", "g1_0", "g2_0", "f1_0",
                                            "f2_0", "t1_0", "t2_0", "d1_0", "d2_0"};

// The template's classes and categories, in the order the construction page addresses them.
const std::vector<std::pair<std::string, std::vector<std::string>>> kTemplateLayout{
    {"infra", {"infra"}},
    {"resi", {"small", "medium", "large"}},
    {"comm", {"small", "medium", "large"}},
    {"indu", {"small", "medium", "large"}},
    {"special", {"special"}}};

// An empty cell passes. from_chars must use up the whole text, so "12a" fails because it stops at
// the "a", "+5" fails because no plus sign is accepted, and a number too large for int fails with
// an error. "-1" parses but is refused by the last test.
bool IsWholeNumber(std::string_view text) {
    if (text.empty()) return true;
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && value >= 0;
}

// True for "w" and for a building key: class letter, size digit 1..3, "_", variation digit
// (0..4 for the three district classes, 0 for the specials).
bool IsBuildingKey(std::string_view key) {
    // The road is the one key without size and variation, so it has to be accepted before the
    // length test. For the others "r3_4" passes, while "r3_5" and "r4_0" do not.
    if (key == "w") return true;
    if (key.size() != 4 || key[1] < '1' || key[1] > '3' || key[2] != '_') return false;
    const char c = key[0];
    if (c == 'r' || c == 'c' || c == 'i') return key[3] >= '0' && key[3] <= '4';
    return BuildingCatalogue::IsSpecialBuilding(key.substr(0, 1)) && key[3] == '0';
}

}  // namespace

// Problems in single rows do not stop the check. Only an empty table or a header with too few
// columns ends it early, and by then the template has already been examined.
void CheckBuildingRows(const std::vector<std::vector<std::string>>& rows, const engine::Json& catalogueTemplate,
                       std::vector<std::string>& problems) {
    const auto report = [&](std::string text) { problems.push_back(std::move(text)); };

    // The template: every class and category as an array, in the page's order.
    const engine::Json building = catalogueTemplate["BUILDING"];
    // Keys are compared by position, because the construction page addresses classes and
    // categories by index. A class inserted in front shifts the rest and brings a report for each
    // one, while extra keys after the expected ones are not reported.
    const std::vector<std::string> classKeys = building.Keys();
    for (size_t i = 0; i < kTemplateLayout.size(); ++i) {
        const auto& [classKey, categories] = kTemplateLayout[i];
        if (i >= classKeys.size() || classKeys[i] != classKey) {
            report(fmt::format("{}: {}번째 분류는 {} 이어야 합니다", kTemplate, i, classKey));
            continue;
        }
        const std::vector<std::string> categoryKeys = building[classKey].Keys();
        for (size_t j = 0; j < categories.size(); ++j) {
            // The size test comes first so that categoryKeys[j] is not read past its end when the
            // template has too few categories.
            if (j >= categoryKeys.size() || categoryKeys[j] != categories[j] ||
                !building[classKey][categories[j]].IsArray()) {
                report(fmt::format("{}: {} 의 {}번째 종류는 배열 {} 이어야 합니다", kTemplate, classKey, j,
                                   categories[j]));
            }
        }
    }

    if (rows.empty()) {
        report(fmt::format("{}: 표를 읽을 수 없습니다", kTable));
        return;
    }
    if (rows[0].size() < static_cast<size_t>(BuildingListColumn::kCount)) {
        report(fmt::format("{} 1번째 줄: 열이 {}개뿐입니다 ({}개 필요)", kTable, rows[0].size(),
                           BuildingListColumn::kCount));
        return;
    }

    // Holds each well-formed key once, for the duplicate test and for the search for missing
    // buildings at the end.
    std::set<std::string, std::less<>> seen;
    std::string firstInfra;
    bool electricCovered = false;
    bool waterCovered = false;
    for (size_t i = 1; i < rows.size(); ++i) {
        const std::vector<std::string>& row = rows[i];
        const size_t line = i + 1;
        if (row.size() < static_cast<size_t>(BuildingListColumn::kCount)) {
            report(fmt::format("{} {}번째 줄: 열이 {}개뿐입니다", kTable, line, row.size()));
            continue;
        }
        const std::string key = CheckCell(row, BuildingListColumn::kKey);
        // The checks below derive class, category and needs from the characters of the key, so a
        // malformed one cannot be taken further.
        if (!IsBuildingKey(key)) {
            report(fmt::format("{} {}번째 줄: 건물 key '{}' 의 형식이 잘못되었습니다", kTable, line, key));
            continue;
        }
        if (!seen.insert(key).second) {
            report(fmt::format("{} {}번째 줄: 건물 key {} 가 두 번 나옵니다", kTable, line, key));
        }
        if (CheckCell(row, BuildingListColumn::kName).empty()) {
            report(fmt::format("{} {}번째 줄: {} 의 이름이 비어 있습니다", kTable, line, key));
        }
        const std::string classKey = CheckCell(row, BuildingListColumn::kClass);
        const std::string category = CheckCell(row, BuildingListColumn::kCategory);
        // The key decides; the class and category columns must agree with it. The template is
        // consulted only if they do, so a wrong class gives one report instead of two.
        if (classKey != BuildingCatalogue::ClassKeyOf(key) || category != BuildingCatalogue::CategoryKeyOf(key)) {
            report(fmt::format("{} {}번째 줄: {} 의 분류 {}/{} 는 {}/{} 이어야 합니다", kTable, line, key, classKey,
                               category, BuildingCatalogue::ClassKeyOf(key), BuildingCatalogue::CategoryKeyOf(key)));
        } else if (!building[classKey][category].IsArray()) {
            report(fmt::format("{} {}번째 줄: {} 의 분류 {}/{} 가 {} 에 없습니다", kTable, line, key, classKey,
                               category, kTemplate));
        }
        // Remembers the first infra row in table order, which must turn out to be the road once
        // the loop is done.
        if (classKey == "infra" && firstInfra.empty()) firstInfra = key;
        for (const auto& [column, name] : {std::pair{BuildingListColumn::kBuildPower, "BUILDPOWER"},
                                           std::pair{BuildingListColumn::kMaterial, "MATERIAL"}}) {
            if (!IsWholeNumber(CheckCell(row, static_cast<size_t>(column)))) {
                report(fmt::format("{} {}번째 줄: {} 의 {} '{}' 는 0 이상의 정수가 아닙니다", kTable, line, key, name,
                                   CheckCell(row, static_cast<size_t>(column))));
            }
        }

        // Sums over the three effects, because the same stat may appear in more than one of them.
        int electric = 0;
        int water = 0;
        for (int e = 0; e < 3; ++e) {
            const std::string text = CheckCell(row, static_cast<size_t>(BuildingListColumn::kEffect1 + e));
            if (text.empty()) continue;
            const std::optional<BuildingEffect> effect = BuildingCatalogue::ParseEffect(text);
            // ParseEffect only splits the text; the key must also be one the game knows. A refused
            // effect adds nothing to the sums.
            if (!effect || kEffectKeys.count(effect->statKey) == 0) {
                report(fmt::format("{} {}번째 줄: {} 의 효과 '{}' 를 읽을 수 없습니다", kTable, line, key, text));
                continue;
            }
            if (effect->statKey == "electric") electric += static_cast<int>(effect->value);
            if (effect->statKey == "water") water += static_cast<int>(effect->value);
        }
        // Null only for the road here, since the accepted keys of other buildings have a size
        // digit from 1 to 3. The supply must exceed the building's own demand: a special building
        // of size 1 needs 20 electricity, so "electric_20" does not count, while "electric_15"
        // with "electric_10" makes 25 and does. One such building in the table is enough.
        if (const BuildingNeeds* needs = FixedNeedsOf(key)) {
            electricCovered = electricCovered || electric > needs->electricDemand;
            waterCovered = waterCovered || water > needs->waterDemand;
        }

        for (size_t column :
             {static_cast<size_t>(BuildingListColumn::kEnemy1), static_cast<size_t>(BuildingListColumn::kEnemy2)}) {
            const std::string enemy = CheckCell(row, column);
            // An empty cell is not among the known keys, so both enemy columns must be filled in
            // each row, the road's included.
            if (kEnemyKeys.count(enemy) == 0) {
                report(fmt::format("{} {}번째 줄: {} 의 적 key '{}' 는 없는 적입니다", kTable, line, key, enemy));
            }
        }
    }

    // Also reported when the table has no infra building, as firstInfra is then still empty.
    if (firstInfra != "w") {
        report(fmt::format("{}: infra 의 첫 건물은 도로 w 여야 합니다", kTable));
    }
    // Three classes with three sizes and five variations make 45 keys from "r1_0" to "i3_4"; the
    // 19 specials bring the list to 64. The road is not in it because the test above already
    // requires it.
    std::vector<std::string> required;
    for (const char c : {'r', 'c', 'i'}) {
        for (const char size : {'1', '2', '3'}) {
            for (const char variation : {'0', '1', '2', '3', '4'}) {
                required.push_back(std::string{c, size, '_', variation});
            }
        }
    }
    required.insert(required.end(), kSpecialKeys.begin(), kSpecialKeys.end());
    for (const std::string& key : required) {
        if (seen.count(key) == 0) report(fmt::format("{}: 건물 {} 이 없습니다", kTable, key));
    }
    if (!electricCovered) report(fmt::format("{}: 제 수요보다 전기를 많이 공급하는 건물이 없습니다", kTable));
    if (!waterCovered) report(fmt::format("{}: 제 수요보다 수도를 많이 공급하는 건물이 없습니다", kTable));
}

// Does not test the loaded rows itself: CheckBuildingRows reports an empty table. Keeping the
// loading apart lets the rules run on rows and a template built in memory.
void CheckBuildingData(std::vector<std::string>& problems) {
    const std::vector<std::vector<std::string>> rows = SaveDataController::LoadCsvData(kTable);
    const engine::Json catalogueTemplate = SaveDataController::LoadJSONFromResources("buildingListJSONFormat");
    CheckBuildingRows(rows, catalogueTemplate, problems);
}
