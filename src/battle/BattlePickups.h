// The battle's pickups: the loot visuals of a dead enemy made into pickups that fly to the hero,
// and the sparkle on the hero when one arrives.
#pragma once

#include "combat/units/CommonAI.h"

// Registers the pickup templates ("battle/itemCrystal", "battle/itemMaterial", "battle/itemCash")
// and the arrival sparkle ("battle/itemGetEffect").
void RegisterPickupTemplates();
// The character effects of the battle with the loot keys taken by the pickup templates and the
// arrival sparkle added.
AttackEffectDic WithHomingPickups(AttackEffectDic effects);
