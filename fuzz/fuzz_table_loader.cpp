// Fuzzes the shipped-table loader and the first-map conversion with arbitrary text.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/save/SaveDataController.h"
#include "engine/core/Log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetQuiet(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto table = SaveDataController::ParseCsvTable(text, "fuzz");
    // The empty test comes first because front() needs a row. Only the first row's width is
    // measured: 64 rows under a 64-cell first row are converted, 65 rows are not.
    if (table && table->size() <= 64 && (table->empty() || table->front().size() <= 64)) {
        SaveDataController::MapCSVTOJSON(*table);
    }
    // A refused table becomes an empty one here, and tables too big to convert still have each
    // cell parsed.
    for (const auto& row : table.value_or(CsvTable{}))
        for (const auto& cell : row) {
            int value;
            SaveDataController::ParseTableInt(cell, value);
        }
    engine::Log::Clear();
    return 0;
}
