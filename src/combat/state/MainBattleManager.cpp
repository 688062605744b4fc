// The state of the current battle that survives scene changes.
#include "combat/state/MainBattleManager.h"

#include "core/state/GameModes.h"
#include "core/state/GameStateHolders.h"

void MainBattleManager::Awake() {
    if (!ClaimInstance(this)) return;
    HoldGameState(gameObject);
    GameModes::nowBattle = false;
    GameModes::debugBattle = false;
}

void MainBattleManager::OnDestroy() {
    if (Instance() != this) return;
    ReleaseInstance(this);
    GameModes::nowBattle = false;
    GameModes::debugBattle = false;
}
