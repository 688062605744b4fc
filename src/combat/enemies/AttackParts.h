// The pieces every attack template of the enemies and the bosses is made of: a root that pooled
// copies keep switched off, the enemies' hit source and a body to carry it, glowing shells, flat
// discs, the warning mark on the ground, and the attack layer the finished template lies on.
#pragma once

#include <cstdint>
#include <string>

#include <glm/glm.hpp>

#include "engine/render/Color.h"
#include "engine/render/ShapeVisual.h"

namespace engine {
class BoxVisual;
class GameObject;
class Rigidbody;
}  // namespace engine
class EnemyHitSourceColliderScript;

namespace attackparts {

// A share of the glow shines through: enough to light the shot against the ground, not so much that
// every colour washes out to white.
inline constexpr float kGlowShare = 0.35f;

engine::Color Shine(engine::Color glow, float share = kGlowShare);

// A pooled template is made switched off: its behaviours start when the pool first shows it.
engine::GameObject* MakeAttackRoot(const std::string& name, engine::GameObject* parent, bool pooled);
// Puts the whole template on the enemies' attack layer; returns it.
engine::GameObject* FinishAttack(engine::GameObject* root);

// The hit source of an attack object: the enemies' hit rules.
EnemyHitSourceColliderScript* AddHitSource(engine::GameObject* object, bool isBullet);
// A body that carries the attack's trigger along (it needs one to meet buildings, which have none).
engine::Rigidbody* AddBody(engine::GameObject* object, bool kinematic, bool gravity);

engine::BoxVisual* AddGlowBox(engine::GameObject* object, const glm::vec3& size, const glm::vec3& center,
                              engine::Color color, engine::Color glow);
// A flat round disc of `diameter` lying `y` above the object's feet.
engine::ShapePart Disc(float diameter, float y, engine::Color color, uint8_t sides = 16);

// The warning red of the marks on the ground.
inline const engine::Color kCautionRed{1.0f, 0.15f, 0.1f, 0.0f};

// A warning on the ground: a flat glow of `size` (radius or length 1 at scale 1) lying just above
// the mark's feet, faded out until its CautionMark shows it for `attackTime` seconds.
engine::GameObject* BuildCautionMark(engine::GameObject* parent, const std::string& name, glm::vec2 size,
                                     float attackTime = 1.0f, engine::Color color = kCautionRed);

}  // namespace attackparts
