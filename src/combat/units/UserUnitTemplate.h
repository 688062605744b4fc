// The hero's battle object: the parts its actor, animation driver and hit source expect in their
// places (hit box child 1, animated figure child 4, target point under child 6, the flipped object
// child 7 carrying the attack hit source, the direction arrow child 8), and the hero's effects.
#pragma once

namespace engine {
class GameObject;
}

// Child positions of the hero's object.
inline constexpr int kHeroHitBoxChild = 1;
inline constexpr int kHeroFigureChild = 4;
inline constexpr int kHeroFinderChild = 6;
inline constexpr int kHeroFlipChild = 7;
inline constexpr int kHeroDirectionChild = 8;

// The hero "userUnit" (tagged so) under `userGroup`, with its actor, movement, animation driver and
// hit source; active. The scene sets its camera references and stats.
engine::GameObject* BuildUserUnit(engine::GameObject* userGroup);

// The hero's effect templates ("effect/userAttackEffect" ...), once per run.
void RegisterUserEffects();
