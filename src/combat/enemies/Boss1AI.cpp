// The attack AI of "doctorBoss".
#include "combat/enemies/Boss1AI.h"

#include "engine/scene/GameObject.h"

const engine::MethodTable<Boss1AI>& Boss1AI::Methods() {
    static const engine::MethodTable<Boss1AI> table{};
    return table;
}

std::vector<std::string> Boss1AI::Animations() { return {"idle", "run", "hit", "finish", "hitBlink"}; }

void Boss1AI::Furnish(engine::GameObject* unit) { unit->AddComponent<Boss1AI>(); }

void Boss1AI::RegisterTemplates() {}
