// The data check of the research table: the ten lines the research record holds by position.
#pragma once

#include <string>
#include <vector>

// Loads "dataCSV/researchList" and appends one Korean line per problem (naming the file and line).
void CheckResearchData(std::vector<std::string>& problems);

// The same checks over given rows (row 0 the header): exactly ten lines, each with its name, a whole
// maximum and prices (one per level for a line of maximum 5), and the maxima of the lines that pick
// from a table by their level within that table.
void CheckResearchRows(const std::vector<std::vector<std::string>>& rows, std::vector<std::string>& problems);
