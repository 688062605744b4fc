// The thunder strike: warning circle, three bolts, gone.
#include "combat/enemies/ThunderAttack.h"

#include "combat/enemies/EnemyHitSourceColliderScript.h"
#include "engine/render/SpriteVisual.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSystem.h"

namespace {
constexpr float kThunderWarning = 2.0f;  // seconds the circle warns before the first bolt
constexpr int kThunderBolts = 3;
}  // namespace

void ThunderAttack::Start() { StartRoutine(Strike()); }

// With the default interval the bolts fall 2.0, 2.1 and 2.2 seconds after the start, and the
// object is destroyed at 2.3.
engine::Routine ThunderAttack::Strike() {
    engine::GameObject* circle = cautionCircle.Get();
    engine::SpriteVisual* sprite = circle ? circle->GetComponent<engine::SpriteVisual>() : nullptr;
    if (circle) engine::DOScale(circle, 1.0f, kThunderWarning);
    if (sprite) {
        // The fade reads and writes through a reference, so it does nothing harmful if the sprite
        // goes before the two seconds are over.
        engine::Ref<engine::SpriteVisual> ref(sprite);
        engine::DOFade(
            engine::Ref<engine::Object>(sprite), [ref] { return ref ? ref->Alpha() : 0.0f; },
            [ref](const float& a) {
                if (ref) ref->SetAlpha(a);
            },
            1.0f, kThunderWarning);
    }
    co_await engine::Wait(kThunderWarning);
    if (engine::GameObject* c = cautionCircle.Get()) {
        // The scale and fade tweens last exactly as long as the wait, so they are killed before
        // the circle is shrunk and hidden; a last tween step could otherwise overwrite those
        // values.
        engine::TweenSystem::Kill(c);
        c->transform.localScale = glm::vec3(0.5f);
        if (auto* s = c->GetComponent<engine::SpriteVisual>()) {
            engine::TweenSystem::Kill(s);
            s->SetAlpha(0.0f);
        }
    }
    for (int i = 0; i < kThunderBolts; ++i) {
        CreateThunder();
        // The wait also follows the last bolt. Without it the third bolt, a child of this object,
        // would be destroyed as soon as it was created.
        co_await engine::Wait(thunderInterval);
    }
    engine::Destroy(gameObject);
}

void ThunderAttack::CreateThunder() {
    engine::GameObject* bolt = engine::Prefabs::Instantiate(thunderProjectile, gameObject);
    if (!bolt) return;
    if (auto* source = bolt->GetComponent<EnemyHitSourceColliderScript>()) source->attacker = m_attacker;
}
