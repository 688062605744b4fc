// The data check of the battle's enemy tables: the enemy stat table, the villain stage table, the
// story table and the quest table's header.
#pragma once

#include <string>
#include <vector>

#include "core/save/SaveDataController.h"

// Loads "EnemyGroupData/enemyStatData", "EnemyGroupData/enemyStageData", "EnemyGroupData/storyEventList"
// and "EnemyGroupData/normalEventList" and appends one Korean line per problem (naming file and line).
void CheckEnemyData(std::vector<std::string>& problems);

// The same checks over given rows (row 0 the header of each): columns, unique unit keys, unit types
// and the attack type each ordinary enemy's attack needs, numbers, the villain blocks of the stage
// table and the bosses of the story table.
void CheckEnemyTables(const CsvTable& enemyStat, const CsvTable& enemyStage, const CsvTable& storyEvents,
                      std::vector<std::string>& problems);
