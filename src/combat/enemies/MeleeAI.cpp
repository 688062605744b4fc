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
    // The swing and its return run as one tween, not a routine of the AI: a hit that stops the AI's
    // routines mid-swing still brings the hit source back and switches it off.
    engine::Ref<MeleeAI> self(this);
    engine::Sequence::Create()
        .Append(engine::DOLocalMove(source, n * 3.0f, 0.5f))
        .AppendCallback([self] {
            if (!self) return;
            if (engine::GameObject* s = self->hitSourceObj.Get()) s->transform.localPosition = {0.0f, 0.0f, 0.1f};
            self->ResetCollider();
        })
        .SetTarget(source);
}
