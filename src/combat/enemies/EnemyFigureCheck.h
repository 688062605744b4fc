// The data check of the enemy figures: every animation the driver and the attack AI play exists in
// the unit's figure, and every event keyed into it reaches an operation of its attack AI.
#pragma once

#include <string>
#include <vector>

#include "combat/enemies/BossTemplates.h"
#include "core/save/SaveDataController.h"
#include "engine/anim/SkeletonData.h"

// Checks one figure against the attack AI `aiName`; one Korean line per problem, naming the file.
void CheckEnemyFigure(const std::string& key, const std::string& aiName, const engine::SkeletonData& figure,
                      std::vector<std::string>& problems);
// Checks a boss's figure against what its attack AI plays and answers.
void CheckBossFigure(const BossTemplateInfo& info, const engine::SkeletonData& figure, std::vector<std::string>& problems);
// Checks data/anim/<key>.json of every ordinary enemy and every boss.
void CheckEnemyFigures(std::vector<std::string>& problems);

// The enemy stat table against the templates: every ordinary enemy has a row whose type (column 2)
// is the one its attack AI needs ("range" for the shooters and "tankerRush", "melee" for the rest).
void CheckEnemyStatTypes(const CsvTable& enemyStatData, std::vector<std::string>& problems);
// The same over the shipped "EnemyGroupData/enemyStatData".
void CheckShippedEnemyStatTypes(std::vector<std::string>& problems);
