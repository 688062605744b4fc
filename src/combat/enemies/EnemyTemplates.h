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

// The sizes of an enemy's frame, in the unit's own units.
struct EnemyFrame {
    float hitBoxRadius = 0.6f;
    float gaugeHeight = 2.4f;  // the floating gauge above the feet
    float gaugeWidth = 1.2f;
};

namespace engine {
class GameObject;
}

// The parts every enemy unit has, in the order the drivers find them: the hit source (child 0, its
// collider on child 0 of it), the hit box, the floating gauge, the effect parent, the figure of
// `figureKey` (child 4), the damage-number parent and the hero detector; and the unit's body. The
// caller adds the unit's behaviour, its animation driver and its attack AI, then FinishEnemyUnit.
engine::GameObject* BuildEnemyParts(const std::string& name, const std::string& figureKey, engine::GameObject* parent,
                                    const EnemyFrame& frame);
// Puts the unit on the enemies' layer and its hit source on the enemies' attack layer.
void FinishEnemyUnit(engine::GameObject* unit);

// Registers the template of every ordinary enemy under its unit key ("experimental", ...), and the
// battle's small templates (damage number, minimap dots, the effects the enemies show).
void RegisterEnemyTemplates();

// The character effects these templates provide (effect key to template key), for the battle scene's
// EffectManager.effectDictionary.
AttackEffectDic DefaultCharacterEffects();
