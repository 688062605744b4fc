// The collision layers of a battle's units and attacks. The enemies' attacks meet the hero's hit box
// and the buildings, never the enemies, each other or the hero's body and sensors.
#pragma once

inline constexpr int kEnemyUnitLayer = 12;    // an enemy and everything on it but its attack
inline constexpr int kHeroBodyLayer = 14;     // the hero's own object: body, the building hider's sensor
inline constexpr int kPickupLayer = 15;       // the battle's pickups
inline constexpr int kEnemyAttackLayer = 25;  // an enemy's melee hit source and everything its AI shows

// The 2D layers of the on-screen stick and of the pickups, which never meet during a battle.
inline constexpr int kJoystickLayer2D = 8;
inline constexpr int kPickupLayer2D = 9;
