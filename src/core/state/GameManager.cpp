// The game state: the save document's trees, the money counters, the loot and flags of play.
#include "core/state/GameManager.h"
