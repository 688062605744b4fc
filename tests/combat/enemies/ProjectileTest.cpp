// Projectiles and warning marks in a headless battle: flight, impact and exit of the enemies' shots,
// homing, the warning circle and line, the following mark and the thunder strike.
#include <gtest/gtest.h>

#include <cmath>

#include "combat/enemies/BulletHomming.h"
#include "combat/enemies/CautionMark.h"
#include "combat/enemies/EnemyAttackTemplates.h"
#include "combat/enemies/ProjectileMover.h"
#include "combat/enemies/ThunderAttack.h"
#include "engine/render/SpriteVisual.h"
#include "support/BattleUnitWorld.h"

namespace {

// Counts the triggers that enter its object's collider.
class TouchCounter : public engine::Component {
public:
    int touches = 0;
    void OnTriggerEnter(engine::Collider* /*other*/) override { ++touches; }
};

}  // namespace

class ProjectileTest : public BattleUnitWorld {
protected:
    void SetUp() override {
        BattleUnitWorld::SetUp();
        const AttackEffectDic dic{{"droneBullet", "attack/droneBullet"}, {"bazukaRocket", "attack/bazukaRocket"}};
        RegisterProjectileHitFlash(dic);
        effectManager->SetAttackEffectInit(dic);
        effectManager->SetHitFlashEffectInit(dic);
    }
    // A shot of `key` from the pool, fired from `from` at heading `yaw`, as a shooter fires it.
    engine::GameObject* Fire(const std::string& key, const glm::vec3& from, float yaw) {
        return effectManager->ShowAttackEffect(from, key, {0.0f, yaw, 0.0f}, glm::vec3(0.0f), 3.0f);
    }
    // Copies of hit/flash template `tmpl` out of their pool now.
    int HitFlashInUse(const std::string& tmpl) const {
        const EffectManager::Pool* pool = effectManager->HitFlashPool(tmpl);
        return pool ? pool->LiveCopies() - pool->IdleCopies() : 0;
    }
    // A solid-free target: a trigger ball on the default layer, like a building's hit box.
    TouchCounter* MakeTouchTarget(const glm::vec3& at) {
        engine::GameObject* target = engine::GameObject::Create("touchTarget", root);
        target->transform.localPosition = at;
        auto* sphere = target->AddComponent<engine::SphereCollider>();
        sphere->isTrigger = true;
        sphere->radius = 0.5f;
        return target->AddComponent<TouchCounter>();
    }
};

// A projectile flies along its heading at its speed, and one of speed 0 is not moved; its muzzle
// flash shows when it is fired.
TEST_F(ProjectileTest, FlightBySpeed) {
    struct Case { float speed, yaw; glm::vec3 travelled; };
    for (auto c : std::vector<Case>{{0.0f, 0.0f, {0.0f, 0.0f, 0.0f}},
                                    {15.0f, 0.0f, {0.0f, 0.0f, 7.5f}},
                                    {10.0f, 90.0f, {5.0f, 0.0f, 0.0f}}}) {
        SCOPED_TRACE(c.speed);
        const int flashes = HitFlashInUse("attack/droneBulletFlash");
        engine::GameObject* bullet = Fire("droneBullet", {1.0f, 0.0f, 1.0f}, c.yaw);
        EXPECT_EQ(HitFlashInUse("attack/droneBulletFlash"), flashes + 1);
        bullet->GetComponent<ProjectileMover>()->speed = c.speed;
        world->RunSeconds(0.5f);
        const glm::vec3 moved = bullet->transform.Position() - glm::vec3(1.0f, 0.0f, 1.0f);
        EXPECT_NEAR(glm::length(moved - c.travelled), 0.0f, 0.35f);
        bullet->GetComponent<ProjectileMover>()->speed = 15.0f;
        world->RunSeconds(3.0f);
    }
}

// A projectile that touches a trigger shows its impact effect facing that collider, is gone 0.01
// seconds later and never hits again, not even from where its pool keeps it; fired again from the
// pool it can hit once more.
TEST_F(ProjectileTest, ImpactThenGone) {
    TouchCounter* target = MakeTouchTarget({0.0f, 0.9f, 3.0f});
    engine::GameObject* bullet = Fire("droneBullet", glm::vec3(0.0f), 0.0f);
    auto* collider = bullet->GetComponent<engine::SphereCollider>();
    ASSERT_TRUE(world->RunUntil([&] { return target->touches > 0; }, 1.0f));
    EXPECT_FALSE(collider->Enabled());
    const EffectManager::Pool* hits = effectManager->HitFlashPool("attack/droneBulletHit");
    ASSERT_NE(hits, nullptr);
    engine::GameObject* impact = nullptr;
    for (const auto& copy : hits->copies)
        if (copy && copy->ActiveInHierarchy()) impact = copy.Get();
    ASSERT_NE(impact, nullptr);
    const glm::vec3 toTarget = glm::normalize(target->transform().Position() - impact->transform.Position());
    EXPECT_NEAR(glm::dot(impact->transform.Forward(), toTarget), 1.0f, 1e-3f);
    world->RunSeconds(0.02f);
    EXPECT_FALSE(bullet->ActiveSelf());
    // Back in its pool at the shooter's time, right where the target stands: no second touch.
    world->RunSeconds(3.0f);
    EXPECT_EQ(bullet->Parent(), effectManager->AttackPool("droneBullet")->group.Get());
    EXPECT_EQ(target->touches, 1);
    // The pool hands the same shot out again at the front of its group once the others are used.
    bullet->SetParent(effectManager->AttackPool("droneBullet")->group.Get());
    bullet->transform.SetPosition(glm::vec3(0.0f));
    bullet->SetActive(true);
    EXPECT_TRUE(collider->Enabled());
    ASSERT_TRUE(world->RunUntil([&] { return target->touches == 2; }, 1.0f));
}

// A fixed impact rotation, or the projectile's own turned about, replaces facing the touched collider.
TEST_F(ProjectileTest, ImpactRotationRules) {
    struct Case { bool useFirePoint; glm::vec3 offset; float expectedYaw; };
    for (auto c : std::vector<Case>{{true, glm::vec3(0.0f), 180.0f + 30.0f}, {false, {0.0f, 75.0f, 0.0f}, 75.0f}}) {
        SCOPED_TRACE(c.expectedYaw);
        engine::GameObject* bullet = Fire("droneBullet", glm::vec3(0.0f), 30.0f);
        auto* mover = bullet->GetComponent<ProjectileMover>();
        mover->UseFirePointRotation = c.useFirePoint;
        mover->rotationOffset = c.offset;
        mover->Collide({5.0f, 0.0f, 0.0f}, glm::vec3(0.0f));
        engine::GameObject* impact = nullptr;
        for (const auto& copy : effectManager->HitFlashPool("attack/droneBulletHit")->copies)
            if (copy && copy->ActiveInHierarchy()) impact = copy.Get();
        ASSERT_NE(impact, nullptr);
        const glm::vec3 f = impact->transform.Forward();
        const glm::vec3 expected{std::sin(glm::radians(c.expectedYaw)), 0.0f, std::cos(glm::radians(c.expectedYaw))};
        EXPECT_NEAR(glm::dot(f, expected), 1.0f, 1e-3f);
        mover->UseFirePointRotation = false;
        mover->rotationOffset = glm::vec3(0.0f);
        world->RunSeconds(3.5f);
    }
}

// A homing rocket turns toward its shooter's target by its sensitivity each frame; a reused rocket
// keeps the first target it took; without a target it flies straight on.
TEST_F(ProjectileTest, HomingRocket) {
    MakeHero({6.0f, 0.0f, 6.0f});
    EnemyAction* bazuka = Spawn("bazuka", glm::vec3(0.0f), 0.0f);
    ASSERT_TRUE(world->RunUntil([&] { return static_cast<bool>(bazuka->target); }, 2.0f));
    engine::GameObject* rocket = engine::Prefabs::Instantiate("attack/bazukaRocket", root);
    auto* homing = rocket->GetComponent<BulletHomming>();
    homing->attacker = bazuka->gameObject;
    rocket->SetActive(true);
    world->RunFrames(10);
    auto yawOf = [](engine::GameObject* o) {
        const glm::vec3 f = o->transform.Forward();
        return glm::degrees(std::atan2(f.x, f.z));
    };
    EXPECT_NEAR(yawOf(rocket), 10.0f * homing->sensitivity, homing->sensitivity + 0.01f);
    // Reused: the unit now fights another target on the left, the rocket still steers to the first.
    engine::GameObject* other = engine::GameObject::Create("otherTarget", root);
    other->transform.localPosition = {-6.0f, 0.0f, 6.0f};
    bazuka->target = other;
    rocket->SetActive(false);
    rocket->transform.SetPosition(glm::vec3(0.0f));
    rocket->transform.SetEulerAngles(glm::vec3(0.0f));
    rocket->SetActive(true);
    world->RunFrames(10);
    EXPECT_GT(yawOf(rocket), 0.0f);
    // The target gone, and a rocket that never had one: straight on, no crash.
    engine::Destroy(other);
    engine::Destroy(userGroup->Child(0));
    world->RunFrames(2);
    const float yaw = yawOf(rocket);
    world->RunFrames(10);
    EXPECT_NEAR(yawOf(rocket), yaw, 1e-3f);
    engine::GameObject* stray = engine::Prefabs::Instantiate("attack/bazukaRocket", root);
    stray->SetActive(true);
    world->RunFrames(10);
    EXPECT_NEAR(yawOf(stray), 0.0f, 1e-3f);
}

// A warning circle of radius 4.2 and time 0.9 grows from 3.7 to 4.2 while it fades in, and vanishes
// at once after that; a line grows along its length only.
TEST_F(ProjectileTest, CautionCircleAndLine) {
    engine::GameObject* circle = engine::Prefabs::Instantiate(kCautionCircleTemplate, root);
    auto* mark = circle->GetComponent<CautionMark>();
    mark->circleRadius = 4.2f;
    mark->attackTime = 0.9f;
    mark->ShowCautionCircle();
    engine::Ref<engine::GameObject> circleRef(circle);
    engine::GameObject* sprite = mark->cautionObj.Get();
    auto* visual = sprite->GetComponent<engine::SpriteVisual>();
    for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(sprite->transform.localScale[axis], 3.7f, 1e-5f);
    EXPECT_FLOAT_EQ(visual->Alpha(), 0.0f);
    world->RunSeconds(0.45f);
    EXPECT_GT(sprite->transform.localScale.x, 3.8f);
    EXPECT_LT(sprite->transform.localScale.x, 4.15f);
    EXPECT_GT(visual->Alpha(), 0.2f);
    EXPECT_LT(visual->Alpha(), 0.9f);
    world->RunSeconds(0.43f);
    EXPECT_NEAR(sprite->transform.localScale.x, 4.2f, 0.02f);
    EXPECT_TRUE(circleRef);
    world->RunSeconds(0.04f);
    EXPECT_FALSE(circleRef);

    engine::GameObject* line = engine::Prefabs::Instantiate(kCautionLineTemplate, root);
    auto* lineMark = line->GetComponent<CautionMark>();
    lineMark->ShowCautionLine(6.0f, 1.5f, 0.5f);
    engine::GameObject* bar = lineMark->cautionObj.Get();
    EXPECT_NEAR(bar->transform.localScale.x, 5.5f, 1e-5f);
    EXPECT_FLOAT_EQ(bar->transform.localScale.y, 1.5f);
    world->RunSeconds(0.48f);
    EXPECT_NEAR(bar->transform.localScale.x, 6.0f, 0.03f);
    EXPECT_FLOAT_EQ(bar->transform.localScale.y, 1.5f);
    engine::Ref<engine::GameObject> lineRef(line);
    world->RunSeconds(0.05f);
    EXPECT_FALSE(lineRef);
}

// A following mark tracks its unit over the ground and keeps its own height; with its unit gone it
// stays where it was.
TEST_F(ProjectileTest, FollowingMarkKeepsItsHeight) {
    engine::GameObject* boss = engine::GameObject::Create("boss", root);
    boss->transform.localPosition = {1.0f, 2.5f, 1.0f};
    engine::GameObject* markObject = engine::Prefabs::Instantiate(kCautionCircleTemplate, root);
    markObject->transform.localPosition = {0.0f, 0.05f, 0.0f};
    auto* mark = markObject->GetComponent<CautionMark>();
    mark->bossUnit = boss;
    mark->isHomming = true;
    mark->attackTime = 3.0f;
    mark->ShowCautionCircle();
    for (glm::vec3 at : {glm::vec3(2.0f, 2.5f, -3.0f), glm::vec3(-4.0f, 0.0f, 5.0f)}) {
        boss->transform.localPosition = at;
        world->RunFrames(1);
        EXPECT_EQ(markObject->transform.Position(), glm::vec3(at.x, 0.05f, at.z));
    }
    engine::Destroy(boss);
    world->RunFrames(2);
    EXPECT_EQ(markObject->transform.Position(), glm::vec3(-4.0f, 0.05f, 5.0f));
}

// The thunder strike warns for 2 seconds, strikes three times thunderInterval apart with its bolts
// credited to its attacker, then removes itself with its bolts.
TEST_F(ProjectileTest, ThunderStrike) {
    EnemyAction* caster = Spawn("drone", glm::vec3(5.0f, 0.0f, 5.0f), 0.0f);
    engine::GameObject* thunder = engine::Prefabs::Instantiate(kThunderTemplate, root);
    engine::Ref<engine::GameObject> thunderRef(thunder);
    auto* strike = thunder->GetComponent<ThunderAttack>();
    strike->m_attacker = caster->gameObject;
    strike->thunderInterval = 0.2f;
    auto bolts = [&] {
        std::vector<engine::GameObject*> found;
        if (thunderRef)
            for (const auto& child : thunderRef->Children())
                if (child->name == "thunderBolt" && !child->IsDestroying()) found.push_back(child.get());
        return found;
    };
    world->RunSeconds(1.95f);
    EXPECT_TRUE(bolts().empty());
    EXPECT_NEAR(strike->cautionCircle->transform.localScale.x, 1.0f, 0.05f);
    world->RunSeconds(0.1f);
    EXPECT_EQ(bolts().size(), 1u);
    world->RunSeconds(0.2f);
    EXPECT_EQ(bolts().size(), 2u);
    world->RunSeconds(0.2f);
    ASSERT_EQ(bolts().size(), 3u);
    for (engine::GameObject* bolt : bolts())
        EXPECT_EQ(bolt->GetComponent<EnemyHitSourceColliderScript>()->attacker.Get(), caster->gameObject);
    EXPECT_FLOAT_EQ(strike->cautionCircle->GetComponent<engine::SpriteVisual>()->Alpha(), 0.0f);
    world->RunSeconds(0.25f);
    EXPECT_FALSE(thunderRef);
}
