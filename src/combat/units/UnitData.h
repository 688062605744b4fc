// The stat record of one battle unit (the hero, an enemy or a boss), owned by its unit component.
#pragma once

#include <string>

struct UnitData {
    std::string name;  // unit key: an enemy's key from the enemy stat table ("experimental", "doctorBoss")
    std::string type;  // "melee", "range", "boss" or "clone" for enemies: picks the attack AI and engage rules
    float power = 0.0f;     // attack power
    float health = 0.0f;    // current HP; the unit is dead at 0 or below
    float health100 = 0.0f; // maximum HP
    float mana = 0.0f, mana100 = 0.0f;  // kept for the table's shape; no behaviour reads them
    float defense = 0.0f;   // defence value (hit resolution divides it by 10)
    float speed = 0.0f;     // walking speed in world units per second
    float range = 0.0f;     // attack range from the enemy table; no live behaviour reads it
    float number = 0.0f;    // kept for the table's shape
    std::string viewName;   // name shown on the HUD
};
