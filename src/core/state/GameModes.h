// The modes of play that every floor may read. Each is set by the floor that owns the mode; core
// and the floors below the owner only read it.
#pragma once

namespace GameModes {

// A battle runs: from the pre-battle start button until the city's late step after the battle.
// The battle state owns it (it starts false with each battle state).
inline bool nowBattle = false;

// A battle scene started by itself: no item tables, no late start, fixed battle figures for the hero.
// The battle state owns it (it starts false with each battle state).
inline bool debugBattle = false;

// What the city's player is doing now; only on the map are the HUD's controls, the airship and the
// ruins live. The city HUD owns it (it reads Map while no HUD stands).
enum class CityMode { Map, Page, ConstructionPick, BuildingInspect, BattleLocation };
inline CityMode cityMode = CityMode::Map;

}  // namespace GameModes
