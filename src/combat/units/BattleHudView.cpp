// Finding the battle HUD.
#include "combat/units/BattleHudView.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

BattleHudView* FindBattleHud() {
    engine::GameObject* holder = engine::World::Get().Find("UICamera/UI", true);
    if (!holder) return nullptr;
    for (const auto& c : holder->Components())
        if (auto* view = dynamic_cast<BattleHudView*>(c.get())) return view;
    return nullptr;
}
