// The building catalogue: the shipped building table, its construction tree and the lookups every floor reads.
#include "core/tables/BuildingCatalogue.h"

#include <charconv>
#include <cmath>

#include "core/save/SaveDataController.h"
#include "engine/core/Log.h"

namespace {

constexpr const char* kBuildingTablePath = "dataCSV/buildingList";
constexpr const char* kBuildingTemplateName = "buildingListJSONFormat";

// A cell as the table gives it, without the carriage return a table saved with CRLF leaves behind.
std::string CellAt(const std::vector<std::string>& row, int column) {
    // A column outside the row reads as an empty cell, which the number reader below turns into 0.
    if (column < 0 || static_cast<size_t>(column) >= row.size()) return {};
    std::string cell = row[static_cast<size_t>(column)];
    while (!cell.empty() && (cell.back() == '\r' || cell.back() == '\n')) cell.pop_back();
    return cell;
}

// The whole cell must be a decimal integer: "12" gives 12 and "-3" gives -3, while "12a", " 5",
// "+5" and a number too large for int give nullopt. An empty cell counts as 0, not as an error.
std::optional<int> ParseWholeNumber(std::string_view cell) {
    if (cell.empty()) return 0;
    int value = 0;
    const auto [end, error] = std::from_chars(cell.data(), cell.data() + cell.size(), value);
    if (error != std::errc() || end != cell.data() + cell.size()) return std::nullopt;
    return value;
}

// EffectsOf returns a reference, so it needs one lasting empty list to hand out for unknown keys.
const std::vector<BuildingEffect> kNoEffects;

}  // namespace

BuildingCatalogue::BuildingCatalogue() { ClaimFirst(this); }

BuildingCatalogue::~BuildingCatalogue() { ReleaseInstance(this); }

bool BuildingCatalogue::LoadCatalogue() {
    // The build step runs even when the table could not be read: it empties the lookups, so no
    // buildings of an earlier load remain. It must come second, since it reads what the load has
    // just stored.
    const bool loaded = LoadBuildingData();
    BuildingDataCSVToJSON();
    return loaded;
}

bool BuildingCatalogue::LoadBuildingData() {
    buildingListCSV = SaveDataController::LoadCsvData(kBuildingTablePath);
    buildingListJSON = SaveDataController::LoadJSONFromResources(kBuildingTemplateName);
    // Only an empty table makes the load fail. A template without "BUILDING" is reported by the
    // build step, and the lookups are still filled then.
    if (buildingListCSV.empty()) {
        engine::Log::Errorf("건물 목록 {} 을 읽을 수 없어 건물 카탈로그가 비어 있습니다", kBuildingTablePath);
        return false;
    }
    return true;
}

void BuildingCatalogue::BuildingDataCSVToJSON() {
    // The lists and lookups are emptied here but the tree is not. Its category arrays are appended
    // to below, so each run needs the freshly loaded template that LoadBuildingData puts in place.
    buildings.clear();
    buildingIndex.clear();
    buildingEffects.clear();
    buildingScaleDic.clear();
    buildingStatDic.clear();
    buildingEnemyDic.clear();

    // Remembered so that a missing template is logged once here instead of again for every row.
    const bool hasTemplate = buildingListJSON["BUILDING"].IsObject();
    if (!hasTemplate) {
        engine::Log::Errorf("{} 에 \"BUILDING\" 이 없어 건설 목록이 비어 있습니다", kBuildingTemplateName);
    }
    for (size_t rowIndex = 1; rowIndex < buildingListCSV.size(); ++rowIndex) {
        const std::vector<std::string>& row = buildingListCSV[rowIndex];
        const size_t line = rowIndex + 1;
        if (row.size() < static_cast<size_t>(BuildingListColumn::kCount)) {
            engine::Log::Errorf("{} {}번째 줄: 열이 {}개뿐이라 건물을 읽지 않습니다 ({}개 필요)", kBuildingTablePath,
                                line, row.size(), BuildingListColumn::kCount);
            continue;
        }

        BuildingListRecord record;
        record.key = CellAt(row, BuildingListColumn::kKey);
        record.name = CellAt(row, BuildingListColumn::kName);
        record.classKey = CellAt(row, BuildingListColumn::kClass);
        record.category = CellAt(row, BuildingListColumn::kCategory);
        if (record.key.empty()) {
            engine::Log::Errorf("{} {}번째 줄: 건물 key가 비어 있어 읽지 않습니다", kBuildingTablePath, line);
            continue;
        }
        // The first row with a key wins. Letting a second one through would overwrite the text
        // lookups, while buildingIndex would still point at the first record.
        if (buildingIndex.count(record.key) != 0) {
            engine::Log::Errorf("{} {}번째 줄: 건물 key {} 가 앞에서 이미 나와 이 줄은 무시합니다", kBuildingTablePath,
                                line, record.key);
            continue;
        }
        // An unreadable number costs only that value: it is logged and becomes 0, and the building
        // stays in the catalogue.
        const auto readNumber = [&](int column, const char* columnName) {
            const std::string cell = CellAt(row, column);
            const std::optional<int> value = ParseWholeNumber(cell);
            if (!value) {
                engine::Log::Errorf("{} {}번째 줄: {} 의 {} 값 '{}' 은 정수가 아니라 0으로 읽습니다",
                                    kBuildingTablePath, line, record.key, columnName, cell);
                return 0;
            }
            return *value;
        };
        record.buildPower = readNumber(BuildingListColumn::kBuildPower, "BUILDPOWER");
        record.material = readNumber(BuildingListColumn::kMaterial, "MATERIAL");
        // The three effect columns are read as neighbours, starting at kEffect1.
        for (int i = 0; i < 3; ++i)
            record.effects[static_cast<size_t>(i)] = CellAt(row, BuildingListColumn::kEffect1 + i);
        record.desc = CellAt(row, BuildingListColumn::kDesc);
        record.enemyKeys[0] = CellAt(row, BuildingListColumn::kEnemy1);
        record.enemyKeys[1] = CellAt(row, BuildingListColumn::kEnemy2);

        std::vector<BuildingEffect> effects;
        // Blank effect cells are skipped silently and unreadable ones with a log, so the parsed
        // list can be shorter than three and its positions need not match the effect columns. The
        // raw texts keep their positions in the record.
        for (const std::string& text : record.effects) {
            if (text.empty()) continue;
            if (std::optional<BuildingEffect> effect = ParseEffect(text)) {
                effects.push_back(std::move(*effect));
            } else {
                engine::Log::Errorf("{} {}번째 줄: {} 의 효과 '{}' 를 읽을 수 없어 이 효과는 빠집니다",
                                    kBuildingTablePath, line, record.key, text);
            }
        }

        // The tree place comes from the table's own class and category cells, not from ClassKeyOf
        // and CategoryKeyOf. A building whose place is not an array in the template is left out of
        // the tree but still enters every lookup below.
        engine::Json category = buildingListJSON["BUILDING"][record.classKey][record.category];
        if (category.IsArray()) {
            engine::Json item = engine::Json::Object();
            item["KEY"] = record.key;
            item["NAME"] = record.name;
            item["BUILDPOWER"] = record.buildPower;
            item["MATERIAL"] = record.material;
            item["EFFECT1"] = record.effects[0];
            item["EFFECT2"] = record.effects[1];
            item["EFFECT3"] = record.effects[2];
            item["DESC"] = record.desc;
            category.Add(item);
        } else if (hasTemplate) {
            engine::Log::Errorf("{} {}번째 줄: {} 의 분류 {}/{} 가 {} 에 없어 건설 목록에 넣지 못합니다",
                                kBuildingTablePath, line, record.key, record.classKey, record.category,
                                kBuildingTemplateName);
        }

        buildingEnemyDic[record.key] = {record.enemyKeys[0], record.enemyKeys[1]};
        buildingStatDic[record.key] = {record.effects[0], record.effects[1], record.effects[2]};
        // The two numbers are written back from their parsed values, so a blank or unreadable cell
        // shows up here as "0". The effects keep the table's text, even where ParseEffect rejected
        // it.
        buildingScaleDic[record.key] = {record.name,
                                        std::to_string(record.buildPower),
                                        std::to_string(record.material),
                                        record.effects[0],
                                        record.effects[1],
                                        record.effects[2]};
        // The size before the push is the slot the record is about to take. The same index serves
        // buildings and buildingEffects, so both must grow by one for each accepted row. The
        // record is moved from next, so everything that reads it has to come before that.
        buildingIndex.emplace(record.key, buildings.size());
        buildings.push_back(std::move(record));
        buildingEffects.push_back(std::move(effects));
    }
}

bool BuildingCatalogue::IsSpecialBuilding(std::string_view buildingClass) {
    // Takes the one-letter class, not a full building key: "p" is special, but "p1" is not.
    if (buildingClass.size() != 1) return false;
    switch (buildingClass[0]) {
        case 'p':
        case 's':
        case 'q':
        case 'b':
        case 'h':
        case 'g':
        case 'f':
        case 't':
        case 'd': return true;
        default: return false;
    }
}

bool BuildingCatalogue::CheckKeyExistInBuilidngList(std::string_view key) const { return FindBuilding(key) != nullptr; }

std::string BuildingCatalogue::ConvertBuildingKeyToName(std::string_view key) const {
    const BuildingListRecord* building = FindBuilding(key);
    // The loader accepts a row with a blank name, so an empty result does not prove that the key
    // is absent; CheckKeyExistInBuilidngList tells the two apart.
    return building ? building->name : std::string();
}

int BuildingCatalogue::CSVDataToInt(std::string_view cell) {
    // Follows the rule of the table's number cells, but strips no line ending: "12\r" is logged
    // and gives 0.
    const std::optional<int> value = ParseWholeNumber(cell);
    if (!value) {
        engine::Log::Errorf("'{}' 은 정수가 아니라 0으로 읽습니다", cell);
        return 0;
    }
    return *value;
}

const BuildingListRecord* BuildingCatalogue::FindBuilding(std::string_view key) const {
    const auto found = buildingIndex.find(std::string(key));
    // The pointer leads into the buildings list and is valid only until BuildingDataCSVToJSON runs
    // again.
    return found == buildingIndex.end() ? nullptr : &buildings[found->second];
}

const std::vector<BuildingEffect>& BuildingCatalogue::EffectsOf(std::string_view key) const {
    const auto found = buildingIndex.find(std::string(key));
    // Like the pointer from FindBuilding, a reference to a known building's effects does not
    // outlive a rebuild of the catalogue.
    return found == buildingIndex.end() ? kNoEffects : buildingEffects[found->second];
}

std::optional<BuildingEffect> BuildingCatalogue::ParseEffect(std::string_view text) {
    // The split is at the first underscore and the rest must be a number: "population_12" gives
    // "population" and 12, while "a_b_3" fails on "b_3" and "_5" fails for its empty key.
    const size_t split = text.find('_');
    if (split == std::string_view::npos || split == 0) return std::nullopt;
    const std::string_view number = text.substr(split + 1);
    if (number.empty()) return std::nullopt;
    float value = 0.0f;
    const char* begin = number.data();
    // from_chars accepts a minus sign but no plus, so "+5" would be rejected without this step.
    if (*begin == '+') ++begin;
    const auto [end, error] = std::from_chars(begin, number.data() + number.size(), value);
    // Trailing characters are refused, and so are "inf" and "nan", which from_chars itself would
    // read as numbers.
    if (error != std::errc() || end != number.data() + number.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return BuildingEffect{std::string(text.substr(0, split)), value};
}

std::string BuildingCatalogue::ClassKeyOf(std::string_view key) {
    if (key.empty()) return {};
    switch (key[0]) {
        // A key starting with "w" counts only up to three characters: "w12" is "infra", "w123" has
        // no class.
        case 'w': return key.size() <= 3 ? "infra" : "";
        case 'r': return "resi";
        case 'c': return "comm";
        case 'i': return "indu";
        default: return IsSpecialBuilding(key.substr(0, 1)) ? "special" : "";
    }
}

std::string BuildingCatalogue::CategoryKeyOf(std::string_view key) {
    const std::string classKey = ClassKeyOf(key);
    // These two classes have a single category named like the class; only the others go on to the
    // size digit.
    if (classKey == "infra" || classKey == "special") return classKey;
    if (classKey.empty() || key.size() < 2) return {};
    // The second character is the size: "c3_1" is "large", while "r4_0" has a class but no
    // category.
    switch (key[1]) {
        case '1': return "small";
        case '2': return "medium";
        case '3': return "large";
        default: return {};
    }
}
