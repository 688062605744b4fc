// The state of the current battle that survives scene changes.
#include "combat/state/MainBattleManager.h"

#include <utility>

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

// --- The units' delayed work (combat/units, combat/enemies) ---
engine::Routine MainBattleManager::ExternalRoutine(std::function<void()> method, float time) {
    co_await engine::Wait(time);
    if (method) method();
}

void MainBattleManager::ExternalRoutineStarter(std::function<void()> method, float time) {
    StartRoutine(ExternalRoutine(std::move(method), time));
}

void MainBattleManager::ExternalItenticalRoutineStarter(engine::Routine routine) { StartRoutine(std::move(routine)); }
// --- end of the units' block ---
