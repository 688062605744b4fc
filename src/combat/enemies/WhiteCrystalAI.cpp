// The attack AI of "whiteCrystal".
#include "combat/enemies/WhiteCrystalAI.h"

#include "engine/scene/GameObject.h"

const engine::MethodTable<whiteCrystalAI>& whiteCrystalAI::Methods() {
    static const engine::MethodTable<whiteCrystalAI> table{};
    return table;
}

std::vector<std::string> whiteCrystalAI::Animations() { return {"idle", "run", "hit", "finish", "hitBlink"}; }

void whiteCrystalAI::Furnish(engine::GameObject* unit) { unit->AddComponent<whiteCrystalAI>(); }

void whiteCrystalAI::RegisterTemplates() {}
