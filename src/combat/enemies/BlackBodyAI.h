// The attack AI of the story boss "blackBody", which feeds on damage: the damage it has taken since it
// last let it out charges its smash and its energy ball, for the length of one animation the hero's
// blows heal it, and it spreads draining fields under itself and under the hero.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "combat/enemies/BossKit.h"
#include "engine/core/MethodTable.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

class BlackBodyAI : public BossAI {
public:
    static constexpr const char* kUnitKey = "blackBody";

    static constexpr float kBigFieldRadius = 2.5f;     // the drain field under the boss
    static constexpr float kSmallFieldRadius = 1.25f;  // the drain field on the hero's spot
    static constexpr float kFieldDepth = 0.8f;         // fields are shown this far below the point they are placed at
    static constexpr float kFieldHurtsFrom = 0.5f;
    static constexpr float kFieldHurtsUntil = 5.0f;
    static constexpr float kFieldShows = 6.0f;
    static constexpr float kCautionSeconds = 1.0f;
    static constexpr float kBallRise = 2.0f;           // the energy ball's height once summoned
    static constexpr float kBallRiseSeconds = 1.0f;
    static constexpr float kBallFlightSeconds = 4.0f;
    static constexpr float kBallShows = 8.0f;
    static constexpr float kSmashAhead = 1.5f;
    static constexpr float kSmashReach = 1.6f;
    static constexpr float kSmashRadius = 1.0f;
    static constexpr float kSmashStep = 0.1f;
    static constexpr float kSmashShows = 1.0f;

    std::string cautionCircleObj;  // template of the circle warning
    int totalDmg = 0;
    glm::vec3 healConsumeOffset{0.0f, -kFieldDepth, 0.0f};
    engine::Ref<engine::GameObject> energyBall;  // the ball summoned last
    glm::vec3 attackPos{0.0f};                   // from the boss to the small field, taken at its warning

    BlackBodyAI();

    void CancelAction() override;

    // Circle warning that follows the boss ("Caution" of "attack0").
    void attack0CautionInRig();
    // Large drain field under the boss ("attack" of "attack0").
    void attack0();
    // The energy ball rises, charged ("attackSet" of "attack1").
    void attack1Set();
    // The ball flies to the hero; the damage taken is let out ("attack" of "attack1").
    void attack1();
    void attack1End() {}
    // Charged smash ("attack" of "attack2").
    void attack2();
    // Circle warning on the hero's spot, which it remembers ("Caution" of "attack3").
    void attack3CautionInRig();
    // Small drain field on the remembered spot ("attack" of "attack3").
    void attack3();
    // The hero's blows heal the boss from here ("attack" of "attack4") ...
    void attack4();
    // ... to here ("end" of "attack4").
    void attack4End();

    // The charged damage of the smash and the ball: the power plus one for every five points of damage
    // taken (halves to even), never below 0 nor above three times the power.
    static float ChargedDamage(float power, float accumulated);

    static const engine::MethodTable<BlackBodyAI>& Methods();
    bool CallMethod(std::string_view name) override { return Methods().Call(this, name); }
    bool HasMethod(std::string_view name) const override { return Methods().Has(name); }

    // Every animation the boss plays.
    static std::vector<std::string> Animations();
    // Adds this AI to a boss unit, with its effects and the templates it refers to.
    static void Furnish(engine::GameObject* unit);
    // Registers the boss's own effect and mark templates.
    static void RegisterTemplates();

private:
    float Charged() const;
    engine::GameObject* SetAttackerBullet(const std::string& bulletName, float fireRotation, const glm::vec3& offset,
                                          float resetTime);
    void CircleAttackHitsource(float angle);
    engine::GameObject* ShowAttack3Effect(const std::string& bulletName, float distance,
                                          const glm::vec3& bulletShowVector, float angle, float time,
                                          const glm::vec3& rotation);
    // A drain field's damage and the window in which it hurts.
    void ArmField(engine::GameObject* field);
};

// Sits beside the boss's AI; it does nothing of its own.
class BlackBodyDamageChecker : public engine::Component {
public:
    engine::Ref<BlackBodyAI> blackBodyAI;
    engine::Ref<AIAction> aiaction;
};
