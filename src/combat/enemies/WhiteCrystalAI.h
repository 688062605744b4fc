// The attack AI of the story boss "whiteCrystal": a spiral of small icicles, swings to its sides in a
// fixed order, a big icicle that bursts into eight, a row of ground icicles along a warned line, and
// a ring of ice clouds.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "combat/enemies/BossKit.h"
#include "engine/core/MethodTable.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Object.h"

namespace engine {
class Collider;
}

class whiteCrystalAI : public BossAI {
public:
    static constexpr const char* kUnitKey = "whiteCrystal";

    static constexpr int kSpiralShots = 20;
    static constexpr float kSpiralStep = -18.0f;       // degrees between two shots of the spiral
    static constexpr float kSpiralInterval = 0.1f;
    static constexpr float kSmallIcicleLife = 1.0f;
    static constexpr float kBigIcicleLife = 2.1f;
    static constexpr float kBurstAfter = 2.0f;
    static constexpr int kBurstShots = 8;
    static constexpr float kShotAhead = 0.5f;          // a shot starts this far ahead of the boss
    static constexpr float kSwingRadius = 1.0f;
    static constexpr float kSwingStep = 0.1f;
    static constexpr float kGroundDepth = 0.8f;        // the ground icicles' row is taken this far down
    static constexpr int kGroundIcicles = 10;
    static constexpr float kGroundFirst = 0.5f;        // the first ground icicle's distance
    static constexpr float kGroundSpacing = 0.8f;
    static constexpr float kGroundInterval = 0.05f;
    static constexpr float kGroundHurts = 1.0f;
    static constexpr float kGroundShows = 6.0f;
    static constexpr float kLineLength = 1.6f;         // the line warning's scale
    static constexpr float kLineWidth = 1.0f;
    static constexpr float kLineShows = 1.0f;
    static constexpr int kClouds = 10;
    static constexpr float kCloudStep = -36.0f;
    static constexpr int kCloudJitterLow = -10;        // a cloud's turn off its base direction, degrees
    static constexpr int kCloudJitterHigh = 9;
    static constexpr float kCloudHurts = 8.0f;
    static constexpr float kCloudShows = 10.0f;

    std::string cautionLineObj;  // template of the line warning
    int attackNum = 0;           // the next entry of the swing order
    const std::array<std::string, 9> attackDirArr{"left", "right", "left", "all", "all", "left", "right", "all", "right"};
    float attackAngle = 0.0f;            // facing at the ground-icicle warning, degrees
    glm::vec3 icicleGroundPos{0.0f};     // the boss's position at that warning, lowered

    whiteCrystalAI();

    void SetUp() override;
    void CancelAction() override;

    // Icicle spiral ("attack" of "attack0").
    void attack0();
    // The next swing of the swing order ("attack" of "attack1").
    void attack1();
    // Big icicle toward the hero ("attack" of "attack2").
    void attack2();
    // Line warning toward the hero ("Caution" of "attack3").
    void attack3CautionInRig();
    // Ground icicles along the warned line ("attack" of "attack3").
    void attack3();
    // Ring of ice clouds ("attack" of "attack4").
    void attack4();

    static const engine::MethodTable<whiteCrystalAI>& Methods();
    bool CallMethod(std::string_view name) override { return Methods().Call(this, name); }
    bool HasMethod(std::string_view name) const override { return Methods().Has(name); }

    // Every animation the boss plays.
    static std::vector<std::string> Animations();
    // Adds this AI to a boss unit, with its effects and the templates it refers to.
    static void Furnish(engine::GameObject* unit);
    // Registers the boss's own effect and mark templates.
    static void RegisterTemplates();

private:
    void CircleAttackHitsource(const std::string& dir);
    engine::GameObject* SetAttackerBullet(const std::string& bulletName, float fireRotation, const glm::vec3& offset,
                                          float resetTime);
    void SetExplosionBullet(engine::GameObject* bigObj, float fireRotation, float resetTime);
    engine::GameObject* SetStaticBullet(const std::string& bulletName, float distance, const glm::vec3& bulletShowVector);
    // Switches an effect's collider on and off again `time` seconds later.
    void HurtFor(engine::GameObject* effect, float time);

    engine::Routine attack0Routine();
    engine::Routine attack2SplitBullet(engine::Ref<engine::GameObject> icicleBigObj);
    engine::Routine attack3Routine();
    static engine::Routine DisableCollider(engine::Ref<engine::Collider> collider, float time);
};
