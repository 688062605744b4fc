// The attack AI of "blackBody".
#include "combat/enemies/BlackBodyAI.h"

#include "engine/scene/GameObject.h"

const engine::MethodTable<BlackBodyAI>& BlackBodyAI::Methods() {
    static const engine::MethodTable<BlackBodyAI> table{};
    return table;
}

std::vector<std::string> BlackBodyAI::Animations() { return {"idle", "run", "hit", "finish", "hitBlink"}; }

void BlackBodyAI::Furnish(engine::GameObject* unit) { unit->AddComponent<BlackBodyAI>(); }

void BlackBodyAI::RegisterTemplates() {}
