// Finding the battle HUD.
#include "combat/units/BattleHudView.h"

#include "engine/scene/FindComponent.h"

BattleHudView* FindBattleHud() { return engine::FindComponentAt<BattleHudView>("UICamera/UI"); }
