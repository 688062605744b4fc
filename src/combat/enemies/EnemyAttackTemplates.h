// The object templates of what the ordinary enemies shoot, throw and leave behind (bullets, the laser
// beam, the flame, the grenade and its blast, the tank's crater, their impact and muzzle flashes) and
// of the warning marks and the thunder strike; and which of them each enemy carries.
#pragma once

#include <string>

#include "combat/units/CommonAI.h"

// Registers every attack template with the engine's template registry.
void RegisterEnemyAttackTemplates();

// The attack effects of the enemy of unit key `unitKey` (effect key to template key, the bullet
// first); empty for an enemy that shoots nothing.
AttackEffectDic EnemyAttackEffects(const std::string& unitKey);

// Tells the effect pools the impact and muzzle-flash templates of the projectiles in `dic`, so they
// are pooled with them.
void RegisterProjectileHitFlash(const AttackEffectDic& dic);

// Template keys of the warning marks and the thunder strike.
inline constexpr const char* kCautionCircleTemplate = "attack/cautionCircle";
inline constexpr const char* kCautionLineTemplate = "attack/cautionLine";
inline constexpr const char* kThunderTemplate = "attack/thunder";
