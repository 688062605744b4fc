// The data check of the research table: the ten lines the research record holds by position.
#include "core/tables/DataCheckResearch.h"

#include <fmt/format.h>

#include <algorithm>

#include "core/save/SaveDataController.h"
#include "core/tables/DataCheckCells.h"
#include "core/tables/ResearchLevels.h"

namespace {

// Checks the research rows by their position, since a row's place in the table decides which
// research line it is. CheckResearchData loads the table and CheckResearchRows does the work: the
// shape of the whole table first, then each line's name, maximum and prices. The maximum steers
// the rest of a line, choosing how many price cells are read and being compared with the size of
// the level tables tied to that position.
constexpr const char* kFile = "dataCSV/researchList.csv";

// Columns the research page reads: the name, the description, the maximum, the first price, and
// for a line of maximum 5 the prices of its levels 2 to 5.
constexpr size_t kNameColumn = 1;
constexpr size_t kMaxLevelColumn = 3;
constexpr size_t kPriceColumn = 4;
// With a maximum of 5 this is 4 + 5 - 1 = 8, so the prices fill columns 4 to 8 and the header
// needs at least 9 cells.
constexpr size_t kLastLevelPriceColumn = kPriceColumn + kResearchMaxWithLevelPrices - 1;

}  // namespace

void CheckResearchRows(const std::vector<std::vector<std::string>>& rows, std::vector<std::string>& problems) {
    const auto at = [&](size_t rowIndex, const std::string& text) {
        problems.push_back(fmt::format("{} {}번째 줄: {}", kFile, rowIndex + 1, text));
    };
    if (rows.empty()) {
        problems.push_back(fmt::format("{}: 표가 비어 있습니다.", kFile));
        return;
    }
    if (rows[0].size() <= kLastLevelPriceColumn)
        at(0,
           fmt::format("칸이 {}개라 레벨별 가격까지 {}칸이 되지 않습니다.", rows[0].size(), kLastLevelPriceColumn + 1));
    // The return above guarantees a header row, so the subtraction cannot go below 0.
    const int lines = static_cast<int>(rows.size()) - 1;
    if (lines != kResearchLineCount)
        problems.push_back(fmt::format("{}: 연구 줄이 {}개입니다. 연구 기록이 위치로 읽는 {}개여야 합니다.", kFile,
                                       lines, kResearchLineCount));

    // The smaller bound keeps the loop inside the table when lines are missing, and leaves surplus
    // lines to the count message above.
    for (int line = 1; line <= std::min(lines, kResearchLineCount); ++line) {
        const size_t r = static_cast<size_t>(line);
        const std::vector<std::string>& row = rows[r];
        if (CheckCell(row, kNameColumn).empty()) at(r, "연구 이름이 비어 있습니다.");
        int maxLevel = 0;
        if (!SaveDataController::ParseTableInt(CheckCell(row, kMaxLevelColumn), maxLevel) || maxLevel < 0) {
            at(r, fmt::format("최대 레벨 \"{}\" 은(는) 0 이상의 정수가 아닙니다.", CheckCell(row, kMaxLevelColumn)));
            // Without a valid maximum neither the number of prices nor the level table check means
            // anything, so the line ends here.
            continue;
        }
        // A maximum of 5 reads columns 4 to 8; another maximum, such as 3, reads column 4 alone.
        const size_t lastPrice = maxLevel == kResearchMaxWithLevelPrices ? kLastLevelPriceColumn : kPriceColumn;
        for (size_t column = kPriceColumn; column <= lastPrice; ++column) {
            int price = 0;
            if (!SaveDataController::ParseTableInt(CheckCell(row, column), price) || price < 0)
                at(r, fmt::format("{}번째 칸의 가격 \"{}\" 은(는) 0 이상의 정수가 아닙니다.", column + 1,
                                  CheckCell(row, column)));
        }
        for (const ResearchLevelTable& table : kResearchLevelTables) {
            if (table.position != line - 1) continue;
            // Levels run from 0 up to and including the maximum, so a maximum of 5 needs 6
            // entries; with 5 entries, level 5 would index past the end.
            if (static_cast<size_t>(maxLevel) >= table.entries)
                at(r, fmt::format("최대 레벨 {} 은(는) 이 레벨로 읽는 {} 표({}개, 레벨 0~{})를 넘습니다.", maxLevel,
                                  table.reader, table.entries, table.entries - 1));
        }
    }
}

void CheckResearchData(std::vector<std::string>& problems) {
    CheckResearchRows(SaveDataController::LoadCsvData("dataCSV/researchList"), problems);
}
