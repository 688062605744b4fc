// The tutorials' step tables and the chain of tutorials.
#include "story/TutorialSteps.h"

#include <array>
#include <charconv>
#include <cmath>

#include "engine/core/Log.h"

namespace {

// The chain in the order the player meets it; "clearTutorial" names the last one cleared.
constexpr std::array<std::string_view, 5> kChain{"tutorial_cityManagement", "tutorial_equipment", "tutorial_battle",
                                                 "tutorial_gameTarget", "tutorial_moratorium"};

// Accepts the cell only when the number fills it. from_chars stops at the first character it
// cannot use, so "12px" leaves ptr short of the end, and leading spaces or a plus sign are refused
// outright. The isfinite test is needed because from_chars also reads "inf" and "nan" as floats.
bool ParseDecimal(std::string_view text, float& value) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end && std::isfinite(value);
}

bool KnownArrow(std::string_view arrow) {
    return arrow == "none" || arrow == "up" || arrow == "down" || arrow == "left" || arrow == "right";
}

// The cell without the carriage return a table written on Windows leaves in the last column.
std::string Cell(const std::vector<std::string>& row, size_t column) {
    // A column past the end of the row reads as an empty cell instead of indexing out of range.
    std::string cell = column < row.size() ? row[column] : std::string();
    while (!cell.empty() && (cell.back() == '\r' || cell.back() == '\n')) cell.pop_back();
    return cell;
}

}  // namespace

// Splits at the first underscore and needs a number on both sides: "120_-45.5" gives (120, -45.5),
// while "_5" fails on its empty half and "1_2_3" fails because "2_3" is not one number.
std::optional<glm::vec2> ParseTutorialPair(std::string_view cell) {
    const size_t split = cell.find('_');
    if (split == std::string_view::npos) return std::nullopt;
    glm::vec2 pair{0.0f};
    if (!ParseDecimal(cell.substr(0, split), pair.x) || !ParseDecimal(cell.substr(split + 1), pair.y))
        return std::nullopt;
    return pair;
}

std::vector<TutorialStep> ParseTutorialSteps(const CsvTable& rows, std::string_view tutorialName,
                                             std::vector<std::string>* problems) {
    std::vector<TutorialStep> steps;
    // Starting past the header makes index the step number, so step n ends up at steps[n - 1].
    for (size_t index = 1; index < rows.size(); ++index) {
        const std::vector<std::string>& row = rows[index];
        const std::string where = std::string(tutorialName) + " " + std::to_string(index) + "단계";
        std::string problem;
        TutorialStep step;
        if (row.size() < kTutorialStepColumns) {
            problem = "칸이 " + std::to_string(row.size()) + "개뿐임 (" + std::to_string(kTutorialStepColumns) + "개 필요)";
        } else {
            step.holeCentre = Cell(row, 1);
            step.holeScale = Cell(row, 2);
            step.arrow = Cell(row, 3);
            step.corner = Cell(row, 4);
            step.text = Cell(row, 5);
            step.mask = Cell(row, 6);
            step.wait = !Cell(row, 7).empty();
            const std::string delay = Cell(row, 8);
            int seconds = 0;
            // The tests form one chain, so a row reports just its first problem. The scale is only
            // checked when there is a hole, and an arrow without a hole passes if the mask cell is
            // filled.
            if (!KnownArrow(step.arrow)) {
                problem = "알 수 없는 화살표 \"" + step.arrow + "\"";
            } else if (step.arrow != "none" && step.mask.empty() && step.holeCentre.empty()) {
                problem = "화살표 \"" + step.arrow + "\" 에 구멍 위치가 없음";
            } else if (!step.holeCentre.empty() && !ParseTutorialPair(step.holeCentre)) {
                problem = "구멍 위치 \"" + step.holeCentre + "\" 읽을 수 없음";
            } else if (!step.holeCentre.empty() && !ParseTutorialPair(step.holeScale)) {
                problem = "구멍 크기 \"" + step.holeScale + "\" 읽을 수 없음";
            } else if (!delay.empty()) {
                // The whole cell must be consumed: "3.5" stops at the point and is refused, as is
                // "-1". An empty delay cell never gets here and leaves seconds at 0.
                auto [ptr, ec] = std::from_chars(delay.data(), delay.data() + delay.size(), seconds);
                if (ec != std::errc() || ptr != delay.data() + delay.size() || seconds < 0)
                    problem = "지연 \"" + delay + "\" 읽을 수 없음";
            }
            step.delay = seconds;
        }
        // Ends the table instead of skipping the row, since a skipped row would shift every later
        // step down by one number. With row 4 broken, steps 1 to 3 are returned.
        if (!problem.empty()) {
            const std::string line = "튜토리얼 표 오류: " + where + ": " + problem + ". 튜토리얼은 " +
                                     std::to_string(steps.size()) + "단계에서 끝남";
            engine::Log::Error(line);
            if (problems) problems->push_back(line);
            break;
        }
        steps.push_back(std::move(step));
    }
    return steps;
}

// The two fixed delays win over whatever the row holds, so editing the delay cell of those steps
// has no effect here.
int TutorialStepDelay(std::string_view tutorialName, int step, const TutorialStep& row) {
    if (tutorialName == "tutorial_equipment" && step == 36) return 6;
    if (tutorialName == "tutorial_gameTarget" && step == 12) return 3;
    return row.delay;
}

std::string NextTutorialName(std::string_view clearTutorial) {
    if (clearTutorial.empty()) return std::string(kChain[0]);
    // Stops one short of the end so that i + 1 stays inside the chain. "tutorial_battle" gives
    // "tutorial_gameTarget"; the last name, "tutorial_moratorium", matches nothing and falls
    // through to the empty result.
    for (size_t i = 0; i + 1 < kChain.size(); ++i)
        if (clearTutorial == kChain[i]) return std::string(kChain[i + 1]);
    return {};
}

bool IsBattleTutorial(std::string_view tutorialName) {
    return tutorialName == "tutorial_battle" || tutorialName == "tutorial_moratorium";
}

int TutorialChainRank(std::string_view clearTutorial) {
    if (clearTutorial.empty()) return 0;
    for (size_t i = 0; i < kChain.size(); ++i)
        if (clearTutorial == kChain[i]) return static_cast<int>(i) + 1;
    // This value is not an entry of kChain, so it is ranked by hand, one above the last tutorial:
    // "tutorial_moratorium" is 5 and this is 6.
    if (clearTutorial == "tutorial_complete") return static_cast<int>(kChain.size()) + 1;
    return -1;
}
