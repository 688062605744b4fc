// The attack AI of the story boss "shadowRunner": a dash through the hero, a vanish that reappears on
// the hero's spot to strike, a counter stance that answers a hero hit with a dash strike, a shadow
// bullet, and a shadow field that grows around the boss after a warning circle.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "combat/enemies/BossKit.h"
#include "engine/core/MethodTable.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Object.h"

namespace engine {
class SphereCollider;
}

class ShadowRunnerAI : public BossAI {
public:
    static constexpr float kDashDistance = 5.0f;
    static constexpr float kDashSeconds = 0.8f;
    static constexpr float kStrikeRadius = 1.0f;         // the dash's and the vanish strike's reach
    static constexpr float kStrikeSeconds = 0.5f;
    static constexpr float kCounterStep = 1.5f;          // the counter strike's step toward the hero
    static constexpr float kCounterRadius = 2.0f;
    static constexpr float kCounterSeconds = 0.2f;
    static constexpr float kBulletSeconds = 1.0f;
    static constexpr int kBulletDamage = 10;
    static constexpr float kFieldCautionRadius = 4.2f;
    static constexpr float kFieldCautionSeconds = 0.9f;
    static constexpr float kFieldSeconds = 6.0f;
    static constexpr float kFieldDepth = 1.0f;           // the field is placed this far below the boss
    static constexpr int kFieldDamage = 10;
    static constexpr float kFieldMaxRadius = 6.0f;
    static constexpr float kFieldStepSeconds = 0.1f;
    static constexpr float kFieldStepShare = 0.08f;      // of the full radius per step

    std::string cautionCircle;                           // template of the field's warning mark
    engine::Ref<engine::GameObject> nowCautionCircle;    // the warning mark shown last
    engine::Ref<engine::GameObject> lastAttackObj;       // the shadow field in use
    engine::Ref<engine::SphereCollider> shadowCollider;  // its collider
    float radius = 0.0f;
    int step = 0;                                        // growth steps of the field in use

    static const engine::MethodTable<ShadowRunnerAI>& Methods();
    bool CallMethod(std::string_view name) override { return Methods().Call(this, name); }
    bool HasMethod(std::string_view name) const override { return Methods().Has(name); }

    // A hit animation also takes the unit's hit source home: its delayed reset was one of the
    // routines the hit stopped.
    void CancelAction() override;

    // Dash through the hero.
    void attack0();
    // The vanish: no hit box until the strike.
    void attack1Set();
    // Reappears on the hero's spot of this moment.
    void attack1Ready();
    // The strike out of the shadow.
    void attack1();
    // Counter stance on, and off again.
    void attack2Ready();
    void setIdle();
    // The counter strike, and the end of the engagement after it.
    void attack2Action();
    void attack2ActionEnd();
    // Shadow bullet toward the hero.
    void attack3();
    // The field's warning circle, following the boss; the seconds it shows.
    float attack4CautionInRig();
    // The shadow field, and its end.
    void attack4();
    void attack4End();

    // The field's radius after `steps` growth steps.
    static float FieldRadiusAt(int steps);

    // Every animation the boss plays.
    static std::vector<std::string> Animations();
    // Adds this AI to a boss unit, with its effects and the templates it refers to.
    static void Furnish(engine::GameObject* unit);
    // Registers the boss's own effect and mark templates.
    static void RegisterTemplates();

private:
    void attack4CautionEvent() { attack4CautionInRig(); }
    engine::SphereCollider* OwnHitSource() const;
    void Strike(float reach);
    engine::Routine ScaleUpCollider();
    engine::RoutineHandle growth;
};
