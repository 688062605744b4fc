// The attack AI of the story boss "amberCluster": a four-step punch combo, a ring of amber shots that
// burst where they still fly, three fire lines in a fan toward the hero, a fire circle on the hero's
// spot and a small ground explosion beside the hero, each area attack shown first by a warning mark.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "combat/enemies/BossKit.h"
#include "engine/core/MethodTable.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Object.h"

class AmberClusterAI : public BossAI {
public:
    static constexpr const char* kUnitKey = "amberCluster";

    static constexpr int kComboSteps = 4;
    static constexpr float kPunchAhead = 1.5f;      // the punch's flare shows this far toward the hero
    static constexpr float kPunchFlareSeconds = 1.0f;
    static constexpr float kPunchReach = 2.0f;      // how far the hit source travels toward the hero
    static constexpr float kPunchRadius = 1.0f;
    static constexpr float kPunchStep = 0.1f;
    static constexpr float kGroundDepth = 0.8f;     // ground attacks are shown this far below the feet

    static constexpr int kRingShots = 8;
    static constexpr int kRingTurnDraw = 45;        // the ring turns by a whole 0..44 degrees
    static constexpr float kRingStep = 45.0f;
    static constexpr float kShotAhead = 0.5f;
    static constexpr float kShotSeconds = 3.0f;
    static constexpr float kBoomAfter = 2.9f;
    static constexpr float kBoomHurts = 0.5f;
    static constexpr float kBoomSeconds = 3.0f;

    static constexpr float kFanSpread = 30.0f;
    static constexpr float kLineLength = 1.5f;      // the line warning's scale
    static constexpr float kLineWidth = 1.0f;
    static constexpr float kLineWarning = 1.0f;
    static constexpr float kLineFireAhead = 0.5f;
    static constexpr float kLineFireHurts = 5.0f;
    static constexpr float kLineFireSeconds = 7.0f;

    static constexpr float kCircleRadius = 3.0f;
    static constexpr float kCircleWarning = 1.0f;
    static constexpr float kCircleFireHurts = 8.0f;
    static constexpr float kCircleFireSeconds = 10.0f;

    static constexpr float kBlastRadius = 1.2f;
    static constexpr float kBlastWarning = 0.5f;
    static constexpr float kBlastSpread = 1.0f;     // the blast lands up to this far off the hero in x and z
    static constexpr float kBlastHurts = 0.5f;
    static constexpr float kBlastSeconds = 1.0f;

    static constexpr int kAreaDamage = 10;          // fixed damage of the fire and the ground blast

    std::string cautionLineObj;    // template of the line warning
    std::string cautionCircleObj;  // template of the circle warning
    int attack0ComboNum = 0;       // the next step of the punch combo, 0 to 3
    std::array<float, 3> lineFireAngle{};  // yaws of the three fire lines at their warning
    glm::vec3 lineFirePos{0.0f};           // where the fire lines start: the boss at the warning, lowered
    glm::vec3 circleFirePos{0.0f};         // centre of the fire circle: the hero at the warning, lowered
    glm::vec3 groundExplosionPos{0.0f};    // centre of the ground explosion
    glm::vec3 x90rotNegative{-90.0f, 0.0f, 0.0f};

    AmberClusterAI();

    void CancelAction() override;

    // The punch of the current combo step ("attack" of "attack0").
    void attack0();
    // Ring of eight bursting shots ("attack" of "attack1").
    void attack1();
    // Three line warnings in a fan toward the hero ("Caution" of "attack2").
    void attack2CautionInRig();
    // Three fire lines along the warned fan ("attack" of "attack2").
    void attack2();
    // Circle warning on the hero's spot ("Caution" of "attack3").
    void attack3CautionInRig();
    // Fire circle on the warned spot ("attack" of "attack3").
    void attack3();
    // Small circle warning beside the hero ("Caution" of "attack4").
    void attack4CautionInRig();
    // Ground explosion on the warned spot ("attack" of "attack4").
    void attack4();

    // The drawing order of the punch's sparks against the boss (-1 pushes them back a little, 1 pulls
    // them forward), from the punch's angle and the side the hero stands on.
    static int PunchSortingOrder(float angle, float targetVectorX);

    static const engine::MethodTable<AmberClusterAI>& Methods();
    bool CallMethod(std::string_view name) override { return Methods().Call(this, name); }
    bool HasMethod(std::string_view name) const override { return Methods().Has(name); }

    // Every animation the boss plays.
    static std::vector<std::string> Animations();
    // Adds this AI to a boss unit, with its effects and the templates it refers to.
    static void Furnish(engine::GameObject* unit);
    // Registers the boss's own effect and mark templates.
    static void RegisterTemplates();

private:
    void CircleAttackHitsource(int attackNum, float angle);
    void ShowAttack0Effect(const std::string& bulletName, float distance, const glm::vec3& bulletShowVector, float angle,
                           float time, const glm::vec3& rotation);
    engine::GameObject* SetAttackerBullet(const std::string& bulletName, float fireRotation, const glm::vec3& offset,
                                          float resetTime);
    engine::GameObject* SetStaticBullet(const std::string& bulletName, float distance, const glm::vec3& bulletShowVector,
                                        float angle, float time);
    static void StopFire(engine::Ref<engine::GameObject> fireObject);
    static void StopCircleFire(engine::Ref<engine::GameObject> bulletObj);
    // Runs `action` `seconds` later on the battle, so that a hit on the boss does not cancel it.
    void Later(float seconds, std::function<void()> action);
    engine::Routine BoomEffect(engine::Ref<engine::GameObject> originBulletObj, float delayTime);
};
