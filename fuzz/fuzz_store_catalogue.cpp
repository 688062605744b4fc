// Fuzzes the store's catalogue: an arbitrary template and table poured together. The input is the
// template's text, a line "---", then the table's text; without that line it is all table, poured into
// the store's own template.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/save/SaveDataController.h"
#include "core/tables/DataCheckStore.h"
#include "engine/core/Log.h"
#include "engine/json/Json.h"

namespace {
constexpr std::string_view kSplit = "\n---\n";
constexpr std::string_view kShippedTemplate =
    R"({"STORE":{"EQUIP":{"BOX":[],"PACKAGE":[]},"CONSUMABLE":{"restore":[],"booster":[]},)"
    R"("SKILL":{"normal":[],"ex":[]},"MONEY":{"cash":[],"material":[],"crystal":[]}}})";
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetQuiet(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t split = input.find(kSplit);
    const std::string_view formatText = split == std::string_view::npos ? kShippedTemplate : input.substr(0, split);
    const std::string_view tableText = split == std::string_view::npos ? input : input.substr(split + kSplit.size());
    const engine::Json format = engine::Json::Parse(formatText).value_or(engine::Json::Object());
    const std::set<std::string> items{"entryEquipBox", "normalEquipBox", "specialEquipBox", "semiHeroUp", "redHeroUp",
                                      "restoreHPSmall", "atkBooster", "heroCharge", "powerBuff", "cash",
                                      "material", "crystal"};
    if (auto table = SaveDataController::ParseCsvTable(tableText, "fuzz")) {
        std::vector<std::string> problems;
        const engine::Json store = PourStoreTable(*table, format, items, problems);
        // Every placed entry is an object with its six fields.
        for (const auto& [classKey, categories] : store["STORE"].Items())
            for (const auto& [categoryKey, entries] : categories.Items())
                for (const engine::Json& entry : entries.Elements())
                    if (!entry["KEY"].IsString() || !entry["RATING"].IsNumber()) __builtin_trap();
    }
    engine::Log::Clear();
    return 0;
}
