// Fuzzes the VIP market's offer table: any text read as the table goes through the row rule the
// market sells by and the data check, which must report and never crash.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/save/SaveDataController.h"
#include "core/tables/DataCheckVipMarket.h"
#include "engine/core/Log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetQuiet(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    const CsvTable rows = SaveDataController::ParseCsvTable(text, "fuzz").value_or(CsvTable{});
    for (const auto& row : rows) {
        int price = 0;
        VipMarketRowProblem(row, &price);
    }
    const CsvTable itemList{{"NO", "KEY"}, {"1", "lottery"}};
    std::vector<std::string> problems;
    CheckVipMarketRows(rows, itemList, problems);
    engine::Log::Clear();
    return 0;
}
