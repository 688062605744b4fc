// The object templates of the ordinary enemies, one per unit key, registered with the engine's
// template registry; the battle's spawner instantiates them by key and fills their stats.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "combat/units/CommonAI.h"

// Unit key to a count of enemies; unit key to the key of its object template.
using EnemyCountDic = std::vector<std::pair<std::string, int>>;
using EnemyObjectDictionary = std::vector<std::pair<std::string, std::string>>;

// How an enemy's figure reads at a glance.
enum class EnemyKind { Melee, Ranged, Tank, Drone, Turret };

// One ordinary enemy: its key, the type the enemy stat table gives it, its kind and its attack AI.
struct EnemyTemplateInfo {
    std::string key;
    std::string type;    // "melee" or "range"
    EnemyKind kind;
    std::string aiName;  // "MeleeAI", "RangeAI", "LaserAI", "FireAI", "GrenadeAI", "TankerRushAI"
};

// The fifteen ordinary enemies, in the enemy table's order.
const std::vector<EnemyTemplateInfo>& OrdinaryEnemies();
const EnemyTemplateInfo* FindOrdinaryEnemy(const std::string& key);

// Registers the template of every ordinary enemy under its unit key ("experimental", ...), and the
// battle's small templates (damage number, minimap dots, the effects the enemies show).
void RegisterEnemyTemplates();

// The character effects these templates provide (effect key to template key), for the battle scene's
// EffectManager.effectDictionary.
AttackEffectDic DefaultCharacterEffects();
