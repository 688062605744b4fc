// The attack AI of "hero".
#include "combat/enemies/HeroAI.h"

#include "engine/scene/GameObject.h"

const engine::MethodTable<HeroAI>& HeroAI::Methods() {
    static const engine::MethodTable<HeroAI> table{};
    return table;
}

std::vector<std::string> HeroAI::Animations() { return {"idle", "run", "hit", "finish", "hitBlink"}; }

void HeroAI::Furnish(engine::GameObject* unit) { unit->AddComponent<HeroAI>(); }

void HeroAI::RegisterTemplates() {}
