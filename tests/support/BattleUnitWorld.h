// A headless battle for unit tests: the game started on a new save, the battle's unit root
// ("MainBattleScript" with the hero's group and the enemies' group), a camera, the effect pools and
// the enemy templates; enemies spawned by key with the stats a test gives them, bosses held for the
// attacks a test calls, and the effect copies out of their pools.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "combat/enemies/BossAction.h"
#include "combat/enemies/BossKit.h"
#include "combat/enemies/EnemyAction.h"
#include "combat/enemies/EnemyHitSourceColliderScript.h"
#include "combat/enemies/EnemyRigController.h"
#include "combat/enemies/EnemyTemplates.h"
#include "combat/state/MainBattleManager.h"
#include "combat/units/AIPatternScript.h"
#include "combat/units/BattleTarget.h"
#include "combat/units/EffectManager.h"
#include "core/state/GameManager.h"
#include "engine/anim/Skeleton.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "support/GameTestWorld.h"

// A stand-in for the hero or a building: something with hit points that enemies fight.
class TestTarget : public engine::Component, public BattleTarget {
public:
    float health = 100.0f;
    float TargetHealth() const override { return health; }
};

class BattleUnitWorld : public GameTestWorld {
protected:
    void SetUp() override {
        GameTestWorld::SetUp();
        StartGame("");
        RegisterEnemyTemplates();
        IgnoreEnemyAttackContacts(engine::Physics());
        GameManager::Instance()->battleStartTrigger = true;
        battle = MainBattleManager::Instance();
        camera = engine::GameObject::Create("MainCamera");
        camera->AddComponent<engine::Camera>();
        camera->transform.localPosition = {0.0f, 8.0f, -8.0f};
        camera->transform.localEulerAngles = {45.0f, 0.0f, 0.0f};
        engine::GameObject* effects = engine::GameObject::Create("EffectManager");
        effectManager = effects->AddComponent<EffectManager>();
        effectManager->effectDictionary = DefaultCharacterEffects();
        effectManager->SetInit();
        root = engine::GameObject::Create("MainBattleScript");
        patterns = root->AddComponent<AIPatternScript>();
        engine::GameObject::Create("BattleMap", root);
        userGroup = engine::GameObject::Create("userGroup", root);
        enemyGroup = engine::GameObject::Create("EnemyGroup", root);
    }

    // The hero's stand-in at `position`, child 0 of the hero's group.
    TestTarget* MakeHero(const glm::vec3& position, float health = 100.0f) {
        engine::GameObject* hero = engine::GameObject::Create("userUnit", userGroup);
        hero->tag = "userUnit";
        hero->transform.localPosition = position;
        auto* target = hero->AddComponent<TestTarget>();
        target->health = health;
        return target;
    }

    // An enemy of template `key` at `position`, with its stats filled as the spawner fills them.
    EnemyAction* Spawn(const std::string& key, const glm::vec3& position, float speed = 1.0f, float health = 100.0f) {
        engine::GameObject* unit = engine::Prefabs::Instantiate(key, enemyGroup);
        unit->transform.localPosition = position;
        auto* enemy = unit->GetComponent<EnemyAction>();
        const EnemyTemplateInfo* info = FindOrdinaryEnemy(key);
        enemy->unitData.name = key;
        enemy->unitData.type = info ? info->type : "melee";
        enemy->unitData.power = 10.0f;
        enemy->unitData.health = enemy->unitData.health100 = health;
        enemy->unitData.speed = speed;
        battle->netTotalEnemy += 1;
        return enemy;
    }

    // A boss (or clone) of object template `templateKey` at `position`, with the given stats; its key
    // and type are the template's own.
    BossAction* SpawnBoss(const std::string& templateKey, const glm::vec3& position, float power = 10.0f,
                          float health = 1000.0f, float speed = 1.0f) {
        engine::GameObject* unit = engine::Prefabs::Instantiate(templateKey, enemyGroup);
        unit->transform.localPosition = position;
        auto* boss = unit->GetComponent<BossAction>();
        boss->unitData.power = power;
        boss->unitData.health = boss->unitData.health100 = health;
        boss->unitData.speed = speed;
        battle->netTotalEnemy += 1;
        return boss;
    }

    // A boss of template `templateKey` at `at`, standing still, that has found `target` and faces it;
    // engaged already, so that its own engage loop starts nothing and only the attacks a test calls run.
    BossAction* EngagedBoss(const std::string& templateKey, const glm::vec3& at, engine::GameObject* target,
                            float power = 10.0f, float health = 1000.0f) {
        BossAction* boss = SpawnBoss(templateKey, at, power, health, 0.0f);
        world->RunFrames(3);
        boss->isEngage = true;
        boss->target = target;
        boss->CheckTargetVector();
        return boss;
    }

    // A boss of template `templateKey` at `at`, standing still and bound, with the hero (child 0 of the
    // hero's group) as its target, so that only the test's animations and calls make it attack.
    BossAction* BoundBoss(const std::string& templateKey, const glm::vec3& at, float power = 10.0f,
                          float health = 1000.0f) {
        BossAction* boss = SpawnBoss(templateKey, at, power, health, 0.0f);
        boss->isBind = true;
        world->RunFrames(2);
        boss->target = engine::Ref<engine::GameObject>(userGroup->Child(0));
        return boss;
    }

    // The copies of `pool` shown and not yet back in it; with `activeOnly`, only those active now.
    static std::vector<engine::GameObject*> CopiesOut(const EffectManager::Pool* pool, bool activeOnly) {
        std::vector<engine::GameObject*> found;
        if (!pool) return found;
        for (const auto& copy : pool->copies)
            if (copy && copy->Parent() != pool->group.Get() && (!activeOnly || copy->ActiveInHierarchy()))
                found.push_back(copy.Get());
        return found;
    }
    // The shown copies of attack effect `key` (of template `templateKey` for a boss's own) not back in
    // their pool, active or not.
    std::vector<engine::GameObject*> CopiesOut(const std::string& key, const std::string& templateKey = "") const {
        return CopiesOut(effectManager->AttackPool(key, templateKey), false);
    }
    // Those of them active now: the attack effects in use.
    std::vector<engine::GameObject*> InUse(const std::string& key, const std::string& templateKey = "") const {
        return CopiesOut(effectManager->AttackPool(key, templateKey), true);
    }
    // The first of them, or null when none is in use.
    engine::GameObject* FirstInUse(const std::string& key, const std::string& templateKey = "") const {
        const std::vector<engine::GameObject*> shown = InUse(key, templateKey);
        return shown.empty() ? nullptr : shown.front();
    }

    // That the hit source on `effect` has the boss as its attacker and is marked a bullet or not.
    static void ExpectAttacker(engine::GameObject* effect, BossAction* boss, bool isBullet) {
        auto* source = effect->GetComponent<EnemyHitSourceColliderScript>();
        ASSERT_NE(source, nullptr);
        EXPECT_EQ(source->attacker.Get(), boss->gameObject);
        EXPECT_EQ(source->isBullet, isBullet);
    }

    // The yaw in degrees of a vector's part along the ground, as the bosses measure it.
    static float Yaw(const glm::vec3& v) { return BossAI::AngleOf({v.x, 0.0f, v.z}); }
    // The difference of two yaws in degrees, folded into (-180, 180].
    static float YawGap(float a, float b) {
        float d = std::fmod(a - b, 360.0f);
        if (d > 180.0f) d -= 360.0f;
        if (d <= -180.0f) d += 360.0f;
        return d;
    }

    static EnemyRigController* Rig(EnemyAction* enemy) { return enemy->gameObject->GetComponent<EnemyRigController>(); }
    static std::string BodyAnimation(EnemyAction* enemy) {
        auto* rig = Rig(enemy);
        return rig && rig->skelAni ? rig->skelAni->CurrentAnimationName(0) : "";
    }

    MainBattleManager* battle = nullptr;
    EffectManager* effectManager = nullptr;
    AIPatternScript* patterns = nullptr;
    engine::GameObject* camera = nullptr;
    engine::GameObject* root = nullptr;
    engine::GameObject* userGroup = nullptr;
    engine::GameObject* enemyGroup = nullptr;
};
