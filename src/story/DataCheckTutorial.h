// The data check of the tutorials' step tables: each of the five is shipped, every row reads, and
// each holds at least the steps the game binds to it.
#pragma once

#include <string>
#include <vector>

// A tutorial's name and the last step the game binds to it (its table must reach that far).
struct TutorialTableNeed {
    const char* name;
    int boundSteps;
};
const std::vector<TutorialTableNeed>& TutorialTableNeeds();

// Checks one table's text; appends one Korean line per problem, naming the tutorial (and the row).
void CheckTutorialTableText(const TutorialTableNeed& need, const std::string& text, std::vector<std::string>& problems);
// Checks every shipped table (a missing one is a problem too).
void CheckTutorialTables(std::vector<std::string>& problems);
