// The data check of the tutorials' step tables.
#include "story/DataCheckTutorial.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include <fmt/format.h>

#include "core/save/SaveDataController.h"
#include "engine/resource/Resources.h"
#include "story/TutorialSteps.h"

// Checks the tutorial step tables and appends what is wrong to the caller's list.
// CheckTutorialTables goes through the needs listed here, loads each table and passes its text to
// CheckTutorialTableText. That function reads the text twice: as parsed rows for the steps, and as
// raw lines for surplus commas, which can no longer be told apart once the cells are split.
const std::vector<TutorialTableNeed>& TutorialTableNeeds() {
    static const std::vector<TutorialTableNeed> needs{{"tutorial_cityManagement", 64},
                                                      {"tutorial_equipment", 52},
                                                      {"tutorial_battle", 21},
                                                      {"tutorial_gameTarget", 19},
                                                      {"tutorial_moratorium", 4}};
    return needs;
}

void CheckTutorialTableText(const TutorialTableNeed& need, const std::string& text, std::vector<std::string>& problems) {
    const std::string path = std::string("dataCSV/tutorial/") + need.name;
    // An unreadable table is reported once and left, as the step checks need its rows.
    const std::optional<CsvTable> rows = SaveDataController::ParseCsvTable(text, path);
    if (!rows) {
        problems.push_back(fmt::format("{}: 표를 읽을 수 없음", path));
        return;
    }
    // Cells are split at every comma, so a comma in a text moves the mask, wait and delay along.
    size_t lineNumber = 0, headerCommas = 0;
    for (size_t start = 0; start < text.size();) {
        // A last line without a newline ends at the text's size; start then passes the size and
        // the loop stops.
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string_view line(text.data() + start, end - start);
        const size_t commas = static_cast<size_t>(std::count(line.begin(), line.end(), ','));
        // The header sets the allowed number: with 5 commas there, a row with 7 is reported as
        // having 2 too many. Rows with fewer are not reported here.
        if (lineNumber == 0) headerCommas = commas;
        else if (!line.empty() && line != "\r" && commas > headerCommas)
            problems.push_back(fmt::format("{}: {}행에 쉼표가 {}개 더 있음 (글에는 쉼표를 쓰지 않음)", path, lineNumber + 1,
                                           commas - headerCommas));
        // Blank lines are counted as well, so the reported number matches the line in the file.
        ++lineNumber;
        start = end + 1;
    }
    const std::vector<TutorialStep> steps = ParseTutorialSteps(*rows, need.name, &problems);
    // Steps count from 1, so a table bound to step 21 needs at least 21 parsed steps.
    if (static_cast<int>(steps.size()) < need.boundSteps)
        problems.push_back(fmt::format("{}: {}단계까지 읽힘, 게임은 {}단계까지 씀", path, steps.size(), need.boundSteps));
    // The city's map-pick steps move on when the tile picker shows its box: nothing sets their
    // condition, so a wait there would never end.
    if (std::string_view(need.name) == "tutorial_cityManagement")
        for (int step : {15, 27, 41, 53})
            if (step <= static_cast<int>(steps.size()) && steps[static_cast<size_t>(step - 1)].wait)
                problems.push_back(fmt::format("{}: {}단계에 대기 표시가 있으나 그 조건은 채워지지 않음", path, step));
}

void CheckTutorialTables(std::vector<std::string>& problems) {
    for (const TutorialTableNeed& need : TutorialTableNeeds()) {
        const std::optional<std::string> text = engine::Resources::LoadText(std::string("dataCSV/tutorial/") + need.name);
        if (!text) {
            problems.push_back(fmt::format("dataCSV/tutorial/{}: 튜토리얼 표 파일이 없음", need.name));
            continue;
        }
        CheckTutorialTableText(need, *text, problems);
    }
}
