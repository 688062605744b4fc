// The attack AI of "shadowRunner".
#include "combat/enemies/ShadowRunnerAI.h"

#include "engine/scene/GameObject.h"

const engine::MethodTable<ShadowRunnerAI>& ShadowRunnerAI::Methods() {
    static const engine::MethodTable<ShadowRunnerAI> table{};
    return table;
}

std::vector<std::string> ShadowRunnerAI::Animations() { return {"idle", "run", "hit", "finish", "hitBlink"}; }

void ShadowRunnerAI::Furnish(engine::GameObject* unit) { unit->AddComponent<ShadowRunnerAI>(); }

void ShadowRunnerAI::RegisterTemplates() {}
