// The object templates of the hero's skills and their effects: simple glowing shapes and sparks.
#pragma once

#include "combat/units/CommonAI.h"

// Registers "skill/explosionBall", "skill/finalStrike", "skill/chainLightening", "skill/bind",
// "skill/poison" and the character effects "effect/charging" ... once per run.
void RegisterUserSkillTemplates();

// The hero's character effects by key ("charging", "chargingEx", "emission", "powerUp", "heal" and
// the new wave's "waveBonusEffect"), for the effect pools of a battle.
AttackEffectDic UserCharacterEffects();

// Every skill with an effect object, by skill key, for EffectManager.userTotalSkillEffectGroupDic.
AttackEffectDic UserSkillEffects();
