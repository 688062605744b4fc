// The modes of play that every floor may read. Each is set by the floor that owns the mode; core
// and the floors below the owner only read it.
#pragma once

namespace GameModes {

// A battle runs: from the pre-battle start button until the city's late step after the battle.
// The battle state owns it (it starts false with each battle state).
inline bool nowBattle = false;

}  // namespace GameModes
