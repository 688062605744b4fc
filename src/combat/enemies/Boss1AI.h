// The attack AI of the story boss "doctorBoss", Doctor Mad: a swing combo, a crater wave along the
// ground, a stamp that rings the ground around him, a jump onto the spot a warning circle marked, a
// dash strike and a black bullet. The engage loop picks the attack; the animation events call the
// operations below by name.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "combat/enemies/BossKit.h"
#include "engine/core/MethodTable.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Object.h"

class Boss1AI : public BossAI {
public:
    static const engine::MethodTable<Boss1AI>& Methods();
    bool CallMethod(std::string_view name) override { return Methods().Call(this, name); }
    bool HasMethod(std::string_view name) const override { return Methods().Has(name); }

    // Every animation the boss plays.
    static std::vector<std::string> Animations();
    // Adds this AI to a boss unit, with its effects and the templates it refers to.
    static void Furnish(engine::GameObject* unit);
    // Registers the boss's own effect and mark templates.
    static void RegisterTemplates();

    // Seconds the boss's dash strike zone stays on, and how far ahead of him it sits.
    static constexpr float kDashStrikeSeconds = 0.5f;
    static constexpr float kDashStrikeReach = 1.5f;
    static constexpr float kDashStrikeRadius = 0.5f;
    // The stamp's and the landing's reach, and how long they hurt.
    static constexpr float kStampRadius = 2.0f;
    static constexpr float kStampSeconds = 0.1f;
    // The jump leaves this long after its warning appears.
    static constexpr float kJumpDelay = 1.67f;
    // The crater wave hurts this long; its dust stays until the second time.
    static constexpr float kCraterHurtSeconds = 0.5f;
    static constexpr float kCraterSeconds = 1.7f;
    static constexpr float kRingSeconds = 2.0f;
    // A black bullet goes back to its pool this long after it was fired.
    static constexpr float kBulletSeconds = 1.0f;
    static constexpr float kCautionRadius = 2.0f;

    // Template keys of what the boss shows (set by Furnish).
    std::string craterCircle;  // the shock ring of the stamp and the landing
    std::string craterFront;   // the crater wave: child 0 is its hit zone
    std::string cautionCircle; // the warning circle
    engine::Ref<engine::GameObject> nowCautionCircle;  // the warning shown last
    glm::vec3 attackPosition{0.0f};  // where the jump lands: the hero's spot when its warning began

    void SetUp() override;
    std::optional<float> CallCaution(std::string_view name) override;
    void CancelAction() override;

    // Operations the animation events reach.
    void attack0() { Swing(); }
    void attack1() { Swing(); }
    void attack2() { Swing(); }
    void attack3();
    void attack4();
    void dashAttack0() {}
    void dashAttack1();
    void jump_attack();
    void range_attack();
    // The jump's travel, called by name after the jump warning.
    void MoveUnit();

    // Warnings the engage loop calls before the stamp and the jump; the seconds it waits.
    float attack4Caution();
    float jump_attackCaution();

private:
    void Swing();
    void CircleAttackHitsource();
    void CraterFrontRoutine();
    void CraterCircleRoutine();
    engine::Routine DashAttackRoutine();
    void SetAttackerBullet(float fireRotation);
    // The unit's own hit source grown to the stamp's reach, switched off again shortly after.
    void StampHitSource();
    void EndDashStrike();
    static void DisableCollier(engine::Ref<engine::GameObject> obj);
    static void DestoryObjecet(engine::Ref<engine::GameObject> obj);
    void DestroyCaution();
    // `action` after `seconds` of game time, on the battle (so a hit on the boss does not cancel it).
    static void After(float seconds, std::function<void()> action);
    engine::GameObject* EffectsParent() const;

    bool dashStrikeLive = false;
};
