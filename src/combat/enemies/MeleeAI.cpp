// The melee enemies' strike: the hit source swings out toward the target and comes back.
#include "combat/enemies/MeleeAI.h"

#include "combat/units/AIAction.h"
#include "engine/physics/Collider.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"

const engine::MethodTable<MeleeAI>& MeleeAI::Methods() {
    static const engine::MethodTable<MeleeAI> table{
        {"attack0", &MeleeAI::attack0},
        {"attack1", &MeleeAI::attack1},
        {"CircleAttackHitsource", &MeleeAI::CircleAttackHitsource},
    };
    return table;
}

void MeleeAI::MeleeStrike() {
    AIAction* ai = aIAction.Get();
    engine::GameObject* source = hitSourceObj.Get();
    if (!ai || !source) return;
    glm::vec3 n = Normalize({ai->targetVector.x, 0.0f, ai->targetVector.z});
    ShowNormalAttackEffect(ai->targetVector, "enemyAttackEffect");
    if (auto* sphere = source->GetComponent<engine::SphereCollider>()) sphere->SetEnabled(true);
    engine::DOLocalMove(source, n * 3.0f, 0.5f).SetTarget(source);
    StartRoutine([](MeleeAI* self) -> engine::Routine {
        co_await engine::Wait(0.5f);
        if (engine::GameObject* s = self->hitSourceObj.Get()) s->transform.localPosition = {0.0f, 0.0f, 0.1f};
        self->ResetCollider();
    }(this));
}
