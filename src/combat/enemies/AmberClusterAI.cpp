// The attack AI of "amberCluster".
#include "combat/enemies/AmberClusterAI.h"

#include "engine/scene/GameObject.h"

const engine::MethodTable<AmberClusterAI>& AmberClusterAI::Methods() {
    static const engine::MethodTable<AmberClusterAI> table{};
    return table;
}

std::vector<std::string> AmberClusterAI::Animations() { return {"idle", "run", "hit", "finish", "hitBlink"}; }

void AmberClusterAI::Furnish(engine::GameObject* unit) { unit->AddComponent<AmberClusterAI>(); }

void AmberClusterAI::RegisterTemplates() {}
