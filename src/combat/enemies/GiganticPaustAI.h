// The attack AI of the story boss "giganticPaust": a homing dark orb, a ground strike near itself
// after a warning circle, a chained trap on the hero's spot that binds, a charge that fells the hero at
// one blow unless it guards, and a vanish that reappears on the hero's spot with a swing of the gauntlet.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "combat/enemies/BossKit.h"
#include "engine/core/MethodTable.h"
#include "engine/routine/Routine.h"

namespace engine {
class Collider;
}

class GiganticPaustAI : public BossAI {
public:
    static constexpr float kShotSeconds = 4.0f;
    static constexpr float kStrikeSpread = 2.0f;         // the strike lands this far from the boss at most
    static constexpr float kStrikeCautionRadius = 1.5f;
    static constexpr float kStrikeDelay = 1.0f;          // from the warning to the strike
    static constexpr float kStrikeSeconds = 2.0f;
    static constexpr float kStrikeDamageShare = 0.25f;   // of the boss's power
    static constexpr float kGroundDrop = 0.8f;           // the strike sits this far below the boss's root
    static constexpr float kTrapCautionRadius = 1.0f;
    static constexpr float kTrapSeconds = 2.0f;
    static constexpr float kHurtSeconds = 0.5f;          // the strike and the trap hurt this long
    static constexpr float kDashDistance = 5.0f;
    static constexpr float kDashSeconds = 0.8f;
    static constexpr float kDashHurtSeconds = 0.5f;
    static constexpr float kBlowRadius = 1.0f;           // the dash's and the swing's reach
    static constexpr float kSwingReach = 1.6f;
    static constexpr float kSwingStep = 0.1f;

    std::string cautionCircleObj;     // template of the warning circles
    std::string cautionLineObj;       // never shown
    glm::vec3 bindAttackPos{0.0f};    // from the boss to the hero, at the trap's warning
    glm::vec3 bindAttackFrom{0.0f};   // where the boss stood then
    glm::vec3 strikeSpot{0.0f};       // where the last ground strike was warned (below the boss's root)

    static const engine::MethodTable<GiganticPaustAI>& Methods();
    bool CallMethod(std::string_view name) override { return Methods().Call(this, name); }
    bool HasMethod(std::string_view name) const override { return Methods().Has(name); }

    void SetUp() override;
    // A hit in the middle of a blow takes the boss's hit source home: the reset it was waiting for has
    // been stopped with the boss's routines.
    void CancelAction() override;

    // The homing shot comes without a warning.
    void attack0CautionInRig() {}
    void attack0();
    // The strike's warning circle near the boss; the strike follows a second later.
    void attack1CautionInRig();
    // The trap's warning circle on the hero's spot, which the trap keeps.
    void attack2BindCautionInRig();
    void attack2Bind();
    // The red flash before the charge, and the charge.
    void attack3Set();
    void attack3();
    // The vanish (no hit box), the reappearance on the hero's spot, and the swing.
    void attack4Set();
    void attack4Ready();
    void attack4();

    // The strike's fixed damage for a boss of `power`: a quarter, to the nearest whole (halves to
    // even), never less than 1.
    static int StrikeDamage(float power);

    // Every animation the boss plays.
    static std::vector<std::string> Animations();
    // Adds this AI to a boss unit, with its effects and the templates it refers to.
    static void Furnish(engine::GameObject* unit);
    // Registers the boss's own effect and mark templates.
    static void RegisterTemplates();

private:
    engine::GameObject* SetAttackerBullet(const std::string& bulletName, float fireRotation, const glm::vec3& at,
                                          float resetTime);
    static void DisableCollider(engine::Collider* collider);
    // Switches the first collider of `effect` off after `seconds` (a battle timer, not a routine here).
    static void DisableColliderAfter(engine::GameObject* effect, float seconds);
    engine::Routine attack1Routine(glm::vec3 attackPos);
    void Blow(float radius);
};
