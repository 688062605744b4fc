// What the data checks share: reading a cell of a table row and loading a shipped table for a check.
#include "core/tables/DataCheckCells.h"

#include <fmt/format.h>

#include <cstdlib>
#include <optional>

#include "engine/resource/Resources.h"

std::string CheckCell(const std::vector<std::string>& row, size_t column) {
    if (column >= row.size()) return {};
    std::string cell = row[column];
    while (!cell.empty() && (cell.back() == '\r' || cell.back() == '\n')) cell.pop_back();
    return cell;
}

bool IsNumberCell(const std::string& cell) {
    if (cell.empty()) return false;
    char* end = nullptr;
    std::strtod(cell.c_str(), &end);
    return end == cell.c_str() + cell.size();
}

bool LoadTableForCheck(std::string_view file, CsvTable& rows, std::vector<std::string>& problems) {
    const std::string path(file.substr(0, file.size() - 4));  // the resource path has no ".csv"
    const std::optional<std::string> text = engine::Resources::LoadText(path);
    if (!text) {
        problems.push_back(fmt::format("{}: 파일이 없습니다.", file));
        return false;
    }
    std::string problem;
    std::optional<CsvTable> parsed = SaveDataController::ParseCsvTable(*text, file, &problem);
    if (!parsed) {
        problems.push_back(problem);
        return false;
    }
    rows = std::move(*parsed);
    return true;
}
