// The pieces of the enemies' and the bosses' attack templates.
#include "combat/enemies/AttackParts.h"

#include "combat/enemies/CautionMark.h"
#include "combat/enemies/EnemyHitSourceColliderScript.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/BoxVisual.h"
#include "engine/render/SpriteVisual.h"
#include "engine/scene/GameObject.h"

using engine::Color;
using engine::GameObject;

namespace attackparts {

// Scales only the colour channels and sets alpha to 1 whatever the glow's own alpha: a channel of
// 1.0 at the default share becomes 0.35.
Color Shine(Color glow, float share) { return {glow.r * share, glow.g * share, glow.b * share, 1.0f}; }

GameObject* MakeAttackRoot(const std::string& name, GameObject* parent, bool pooled) {
    GameObject* root = GameObject::Create(name, parent);
    // Done before the caller adds any component, so nothing on the root starts while the template
    // is still being built.
    if (pooled) root->SetActive(false);
    return root;
}

GameObject* FinishAttack(GameObject* root) {
    // Reaches only the children present now, so builders call this last; a child added later would
    // keep its own layer.
    root->SetLayerRecursive(kEnemyAttackLayer);
    return root;
}

EnemyHitSourceColliderScript* AddHitSource(GameObject* object, bool isBullet) {
    auto* source = object->AddComponent<EnemyHitSourceColliderScript>();
    source->isBullet = isBullet;
    return source;
}

engine::Rigidbody* AddBody(GameObject* object, bool kinematic, bool gravity) {
    auto* body = object->AddComponent<engine::Rigidbody>();
    body->isKinematic = kinematic;
    body->useGravity = gravity;
    return body;
}

engine::BoxVisual* AddGlowBox(GameObject* object, const glm::vec3& size, const glm::vec3& center, Color color,
                              Color glow) {
    auto* box = object->AddComponent<engine::BoxVisual>();
    box->size = size;
    box->center = center;
    box->SetColor(color);
    box->SetEmission(Shine(glow));
    return box;
}

engine::ShapePart Disc(float diameter, float y, Color color, uint8_t sides) {
    engine::ShapePart disc;
    disc.kind = engine::ShapePart::Kind::Prism;
    disc.sides = sides;
    // A thin slab centred on y, so stacked discs need different heights: the crater ring uses
    // 0.02, 0.03 and 0.04 to show each smaller disc above the wider one.
    disc.size = {diameter, 0.02f, diameter};
    disc.center = {0.0f, y, 0.0f};
    disc.color = color;
    disc.topColor = color;
    return disc;
}

GameObject* BuildCautionMark(GameObject* parent, const std::string& name, glm::vec2 size, float attackTime,
                             Color color) {
    // Unlike a pooled attack root, the mark is left switched on.
    GameObject* mark = GameObject::Create(name, parent);
    auto* caution = mark->AddComponent<CautionMark>();
    caution->attackTime = attackTime;
    GameObject* sprite = GameObject::Create("cautionObj", mark);
    sprite->transform.localPosition = {0.0f, 0.04f, 0.0f};
    // Lays the upright sprite flat; billboarding must stay off below, or it would turn to face the
    // camera again.
    sprite->transform.localEulerAngles = {90.0f, 0.0f, 0.0f};
    auto* visual = sprite->AddComponent<engine::SpriteVisual>();
    visual->spriteKey = "glow";
    visual->label = " ";
    visual->billboard = false;
    visual->size = size;
    visual->color = color;
    // Must follow the colour assignment, which would otherwise bring back the alpha of a caller's
    // opaque colour.
    visual->SetAlpha(0.0f);
    caution->cautionObj = sprite;
    return FinishAttack(mark);
}

}  // namespace attackparts
