// The state of the current battle that survives scene changes.
#include "battle/MainBattleManager.h"

MainBattleManager* MainBattleManager::instance = nullptr;
