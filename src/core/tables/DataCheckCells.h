// What the data checks share: reading a cell of a table row and loading a shipped table for a check.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/save/SaveDataController.h"

// The cell at column, "" past the row's end; a line end left on the last cell is dropped.
std::string CheckCell(const std::vector<std::string>& row, size_t column);

// True when the whole cell reads as a number ("18.5", "-3", "1e2"); "" is no number.
bool IsNumberCell(const std::string& cell);

// Loads the shipped table `file` (its name with ".csv", as the problem lines name it) into rows;
// false, with one problem line, when it is missing or does not read as a table.
bool LoadTableForCheck(std::string_view file, CsvTable& rows, std::vector<std::string>& problems);
