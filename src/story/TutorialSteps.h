// The tutorials' step tables ("dataCSV/tutorial/<name>"): one row per step, read into the hole, the
// arrow, the corner of the guide, the text, the mask, the wait flag and the delay of each step; and
// the chain of tutorials the cloud key "clearTutorial" walks along.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "core/save/SaveDataController.h"

// One step of a tutorial, as its row gives it.
struct TutorialStep {
    std::string holeCentre;  // column 1: "x_y", empty when the step has no hole
    std::string holeScale;   // column 2: "w_h"
    std::string arrow;       // column 3: "none", "up", "down", "left", "right"
    std::string corner;      // column 4: "leftUp", "rightUp", "leftDown", "rightDown"
    std::string text;        // column 5
    std::string mask;        // column 6: "true", "white" or empty
    bool wait = false;       // column 7 not empty: the step waits for its condition
    int delay = 0;           // column 8: whole seconds before the step shows
};

// Columns a step row needs (column 0 is not read).
inline constexpr size_t kTutorialStepColumns = 9;

// Reads the rows of a step table (row 0 is the header; row n is step n). A broken row (too few
// cells, a hole or scale that is not two decimals, an arrow the game does not know or one with no
// hole to point at, a delay that is
// not a whole number of seconds) ends the table before it, with a Korean log line and the problem in
// `problems` when given: the steps before it still play.
std::vector<TutorialStep> ParseTutorialSteps(const CsvTable& rows, std::string_view tutorialName,
                                             std::vector<std::string>* problems = nullptr);

// "x_y" as two decimals; nullopt when it is not exactly that.
std::optional<glm::vec2> ParseTutorialPair(std::string_view cell);

// The delay of `step` of `tutorialName` in seconds: the row's delay, except equipment step 36 (6 s,
// while the player watches the upgrade) and game-goal step 12 (3 s).
int TutorialStepDelay(std::string_view tutorialName, int step, const TutorialStep& row);

// The tutorial that runs after `clearTutorial` names the last one cleared ("" before the first);
// empty when none runs (the chain is done, or the value is one the game does not know).
std::string NextTutorialName(std::string_view clearTutorial);
// Whether a tutorial of that name runs in the battle scene (the others run in the city).
bool IsBattleTutorial(std::string_view tutorialName);
// The place of a "clearTutorial" value along the chain: "" is 0, each cleared tutorial one more,
// "tutorial_complete" last; -1 for a value the chain does not hold.
int TutorialChainRank(std::string_view clearTutorial);
