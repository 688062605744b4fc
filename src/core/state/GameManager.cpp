// The central game state: the save document's trees, the loaded tables, the city's figures and the hero's stats.
#include "core/state/GameManager.h"

GameManager* GameManager::instance = nullptr;
