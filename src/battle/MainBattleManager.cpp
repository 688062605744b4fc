// The state of the current battle that survives scene changes.
#include "battle/MainBattleManager.h"

#include "core/state/GameModes.h"
#include "core/state/GameStateHolders.h"

// Holds the one battle-state object and clears the two battle flags when it wakes and when it
// goes.
MainBattleManager* MainBattleManager::instance = nullptr;

void MainBattleManager::Awake() {
    if (!engine::KeepFirstInstance(instance, this)) return;
    HoldGameState(gameObject);
    GameModes::nowBattle = false;
    GameModes::debugBattle = false;
}

void MainBattleManager::OnDestroy() {
    // A duplicate that was turned away leaves the kept object's flags alone.
    if (instance != this) return;
    instance = nullptr;
    GameModes::nowBattle = false;
    GameModes::debugBattle = false;
}
