// The attack AI of "soulMaker".
#include "combat/enemies/SoulMakerAI.h"

#include "engine/scene/GameObject.h"

const engine::MethodTable<SoulMakerAI>& SoulMakerAI::Methods() {
    static const engine::MethodTable<SoulMakerAI> table{};
    return table;
}

std::vector<std::string> SoulMakerAI::Animations() { return {"idle", "run", "hit", "finish", "hitBlink"}; }

void SoulMakerAI::Furnish(engine::GameObject* unit) { unit->AddComponent<SoulMakerAI>(); }

void SoulMakerAI::RegisterTemplates() {}
