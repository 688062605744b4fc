// The attack AI of "grandOrigin".
#include "combat/enemies/GrandOriginAI.h"

#include "engine/scene/GameObject.h"

const engine::MethodTable<GrandOriginAI>& GrandOriginAI::Methods() {
    static const engine::MethodTable<GrandOriginAI> table{};
    return table;
}

std::vector<std::string> GrandOriginAI::Animations() { return {"idle", "run", "hit", "finish", "hitBlink"}; }

void GrandOriginAI::Furnish(engine::GameObject* unit) { unit->AddComponent<GrandOriginAI>(); }

void GrandOriginAI::RegisterTemplates() {}
