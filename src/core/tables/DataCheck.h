// The data check: loads every shipped table and template and checks the references between them.
#pragma once

#include <string>
#include <vector>

#include "core/save/SaveDataController.h"

// Runs every check over the shipped data folder and appends one Korean line per problem, naming
// the file and line. True when nothing was found. `mayorhero --check-data` and the data test run it.
bool RunDataCheck(std::vector<std::string>& problems);

// A check of data that floors above core read (the enemy figures against their attack AIs); the app
// installs them before it runs the data check. Installing one twice runs it once.
using DataCheckStep = void (*)(std::vector<std::string>& problems);
void InstallDataCheckStep(DataCheckStep step);

// Every ".csv" under the data folder reads as a table ending in a line feed, every ".json" parses.
void CheckAllDataFiles(std::vector<std::string>& problems);

// The item catalogue, the stat codes and the skills of the shipped tables.
void CheckItemData(std::vector<std::string>& problems);

// The same checks over given rows (row 0 the header of each): columns, whole numbers, item types
// and their classes, stat keys, set pieces, skills and the items the game grants by key.
void CheckItemTables(const CsvTable& itemList, const CsvTable& itemStatCode, const CsvTable& skillData,
                     std::vector<std::string>& problems);
