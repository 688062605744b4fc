// The data check of the building catalogue: the shipped building table and its catalogue template.
#pragma once

#include <string>
#include <vector>

#include "engine/json/Json.h"

// Loads "dataCSV/buildingList" and "JSON/buildingListJSONFormat" and appends one Korean line per
// problem found (naming the file and line): missing columns, malformed keys or numbers, unknown
// effect or enemy keys, missing buildings, categories the template lacks, unmet supply.
void CheckBuildingData(std::vector<std::string>& problems);

// The same checks over given table rows (row 0 the header) and template.
void CheckBuildingRows(const std::vector<std::vector<std::string>>& rows, const engine::Json& catalogueTemplate,
                       std::vector<std::string>& problems);
