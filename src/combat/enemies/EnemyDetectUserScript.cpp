// The enemy's notice of the hero: a second after the battle is unpaused it starts hunting.
#include "combat/enemies/EnemyDetectUserScript.h"

#include "combat/enemies/EnemyAction.h"
#include "core/state/GameManager.h"

void EnemyDetectUserScript::Start() { StartRoutine(DetectRoutine()); }

engine::Routine EnemyDetectUserScript::DetectRoutine() {
    co_await engine::WaitUntil([] {
        GameManager* game = GameManager::Instance();
        return !(game && game->pauseBattle);
    });
    co_await engine::Wait(1.0f);
    engine::GameObject* parent = gameObject->Parent();
    if (auto* enemy = parent ? parent->GetComponent<EnemyAction>() : nullptr) {
        enemy->detectUser = true;
        enemy->FindTarget();
    }
}
