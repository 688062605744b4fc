// The attack AI of "giganticPaust".
#include "combat/enemies/GiganticPaustAI.h"

#include "engine/scene/GameObject.h"

const engine::MethodTable<GiganticPaustAI>& GiganticPaustAI::Methods() {
    static const engine::MethodTable<GiganticPaustAI> table{};
    return table;
}

std::vector<std::string> GiganticPaustAI::Animations() { return {"idle", "run", "hit", "finish", "hitBlink"}; }

void GiganticPaustAI::Furnish(engine::GameObject* unit) { unit->AddComponent<GiganticPaustAI>(); }

void GiganticPaustAI::RegisterTemplates() {}
