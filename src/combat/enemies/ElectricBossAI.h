// The attack AI of the story boss "electricBoss": lightning called down on random spots around the
// boss or on the hero behind a warning circle, electric balls thrown in a fan toward the hero or in a
// cross, and a knock-back crater under its feet.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "combat/enemies/BossKit.h"
#include "engine/core/MethodTable.h"
#include "engine/routine/Routine.h"

class ElectricBossAI : public BossAI {
public:
    static constexpr const char* kUnitKey = "electricBoss";

    static constexpr int kRandomStrikes = 5;            // strikes of the random lightning
    static constexpr float kRandomReach = 6.0f;         // on each ground axis around the boss
    static constexpr float kStrikeWarning = 2.0f;       // seconds the circle shows before the bolts
    static constexpr int kBoltsPerStrike = 3;
    static constexpr float kBoltInterval = 0.1f;
    static constexpr float kBoltSeconds = 1.0f;         // a bolt's time out of its pool
    static constexpr float kBallSeconds = 2.0f;         // a ball's time out of its pool
    static constexpr float kCraterSeconds = 1.0f;
    static constexpr float kFanSpread = 20.0f;          // degrees between the fan's balls
    static constexpr float kCrossTurn = 45.0f;          // half the crosses are turned by this much
    static constexpr float kCrossRest = 1.0f;           // the cross routine's wait after the throw
    static constexpr float kCautionRadius = 1.6f;       // the warning circle of one strike
    inline static const glm::vec3 kBoltOffset{0.0f, 5.0f, -0.5f};  // a bolt starts above its spot
    inline static const glm::vec3 kBoltRotation{90.0f, 0.0f, 0.0f};  // and points down
    inline static const glm::vec3 kCraterOffset{0.0f, -1.8f, 0.0f};

    static const engine::MethodTable<ElectricBossAI>& Methods();
    bool CallMethod(std::string_view name) override { return Methods().Call(this, name); }
    bool HasMethod(std::string_view name) const override { return Methods().Has(name); }

    // Knock-back crater under the boss.
    void attack0();
    // Five lightning strikes on random spots around the boss.
    void attack1();
    // One lightning strike where the hero stands now.
    void attack2();
    // A cross of four balls.
    void attack3();
    // A fan of three balls toward the hero.
    void attack4();

    // Every animation the boss plays.
    static std::vector<std::string> Animations();
    // Adds this AI to a boss unit, with its effects and the templates it refers to.
    static void Furnish(engine::GameObject* unit);
    // Registers the boss's own effect and mark templates.
    static void RegisterTemplates();

private:
    engine::GameObject* SetAttackerKnockBack();
    void RandomLocationThunder();
    // A warning circle on `location`, then three bolts on it.
    engine::Routine ThunderAttackProcess(glm::vec3 location);
    engine::Routine attack3Routine();
    void SetAttackerElectricBall(float fireRotation);
};
