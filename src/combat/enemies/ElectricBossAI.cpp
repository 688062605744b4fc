// The attack AI of "electricBoss".
#include "combat/enemies/ElectricBossAI.h"

#include "engine/scene/GameObject.h"

const engine::MethodTable<ElectricBossAI>& ElectricBossAI::Methods() {
    static const engine::MethodTable<ElectricBossAI> table{};
    return table;
}

std::vector<std::string> ElectricBossAI::Animations() { return {"idle", "run", "hit", "finish", "hitBlink"}; }

void ElectricBossAI::Furnish(engine::GameObject* unit) { unit->AddComponent<ElectricBossAI>(); }

void ElectricBossAI::RegisterTemplates() {}
