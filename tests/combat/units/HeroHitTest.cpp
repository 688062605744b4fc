// The hero's hits on enemies: raw damage with and without a critical roll, the guarding boss's
// counter, the knock-back and stun by case, the SP gain and its exceptions, one shot one kill's
// limit, and the real hero striking a spawned enemy with the A key.
#include "combat/enemies/EnemyHitSourceColliderScript.h"
#include "combat/units/UserHitSourceColliderScript.h"
#include "engine/physics/Collider.h"
#include "support/HeroWorld.h"

using engine::Key;

namespace {

class HeroHit : public HeroWorld {
protected:
    void SetUp() override {
        HeroWorld::SetUp();
        source = hero->hitsourceColliderObj->GetComponent<UserHitSourceColliderScript>();
        enemy = SpawnStill("experimental", {0.7f, 0.0f, 0.0f});
    }

    // An enemy that stands and does not fight back.
    EnemyAction* SpawnStill(const std::string& key, const glm::vec3& at, float health = 1000.0f) {
        EnemyAction* e = Spawn(key, at, 0.0f, health);
        e->isBind = true;
        world->RunFrames(2);
        return e;
    }

    // One touch of the hero's hit source on the enemy's hit box; returns the HP it cost.
    float Touch(EnemyAction* target) {
        const float before = target->unitData.health;
        source->OnTriggerEnter(target->gameObject->Child(1)->GetComponent<engine::SphereCollider>());
        return before - target->unitData.health;
    }

    UserHitSourceColliderScript* source = nullptr;
    EnemyAction* enemy = nullptr;
};

}  // namespace

// "attack" 100: raw damage 100 (90 to 110 after the variance), 150 with a critical roll at
// "criticalDamage" 0.5; the damage factor of skills multiplies it.
TEST_F(HeroHit, RawDamageWithAndWithoutCritical) {
    struct Case { float criticalAffi, dmgAffi, low, high; };
    for (auto c : std::vector<Case>{{1.0f, 1.0f, 90, 110}, {1.5f, 1.0f, 135, 165}, {1.0f, 2.0f, 180, 220}}) {
        for (int i = 0; i < 20; ++i) {
            hero->m_criticalAffi = c.criticalAffi;
            hero->dmgAffi = c.dmgAffi;
            enemy->unitData.health = 1000.0f;
            const float loss = Touch(enemy);
            ASSERT_GE(loss, c.low) << c.criticalAffi << " " << c.dmgAffi;
            ASSERT_LE(loss, c.high);
        }
    }
    // The critical roll of an attack: "criticalRate" 100 always, 0 never.
    for (auto [rate, factor] : {std::pair{100.0f, 1.5f}, {0.0f, 1.0f}}) {
        stats->finalStat.Set("criticalRate", rate);
        Rest();
        Press(Key::A);
        EXPECT_FLOAT_EQ(hero->m_criticalAffi, factor);
    }
}

// A guarding boss answers with its counter and loses exactly 1 HP; an unguarded one is pushed a
// little and not staggered.
TEST_F(HeroHit, GuardingBossLosesOneHp) {
    enemy->unitData.type = "boss";
    enemy->nowDefense = true;
    EXPECT_EQ(Touch(enemy), 1.0f);
    EXPECT_FALSE(enemy->isHitting);
}

// Knock-back distance, its time and the hit stun, by the case of the hit.
TEST_F(HeroHit, KnockBackByCase) {
    struct Case {
        const char* what;
        const char* key;
        const char* type;
        bool finishing;
        float distance, stun;
        bool staggered;
    };
    const std::vector<Case> cases{
        {"finishing blow on a boss", "experimental", "boss", true, 2.0f, 1.1f, true},
        {"finishing blow on an ordinary enemy", "experimental", "melee", true, 2.0f, 2.1f, true},
        {"finishing blow on blackBody", "blackBody", "boss", true, 0.0f, 0.0f, false},
        {"finishing blow on grandOrigin", "grandOrigin", "boss", true, 0.0f, 0.0f, false},
        {"ordinary hit on a boss", "experimental", "boss", false, 0.2f, 0.6f, false},
        {"ordinary hit on a clone", "experimental", "clone", false, 0.2f, 0.6f, false},
        {"ordinary hit on an ordinary enemy", "experimental", "melee", false, 0.2f, 1.1f, true},
        {"ordinary hit on grandOrigin's kind", "grandOrigin", "melee", false, 0.1f, 0.6f, false},
    };
    battle->userUnitVector = glm::vec3(0.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EnemyAction* target = SpawnStill("experimental", {1.0f, 0.0f, 0.0f});
        target->unitData.name = c.key;
        target->unitData.type = c.type;
        hero->isFinishAttack = c.finishing;
        const glm::vec3 start = target->transform().Position();
        Touch(target);
        EXPECT_NEAR(target->needHittingDelay, c.stun, 1e-4f);
        EXPECT_EQ(target->isHitting, c.staggered);
        if (c.staggered) {
            EXPECT_EQ(BodyAnimation(target), "hit");
        }
        world->RunSeconds(0.7f);
        const glm::vec3 moved = target->transform().Position() - start;
        EXPECT_NEAR(glm::length(glm::vec2(moved.x, moved.z)), c.distance, 0.02f);
        hero->isFinishAttack = false;
        engine::Destroy(target->gameObject);
        world->RunFrames(2);
    }
}

// A tankerRush shrugs off about half of the ordinary hits unless the powerSuit set is worn.
TEST_F(HeroHit, TankerRushResistsHalfTheHits) {
    for (auto [set, low, high] : {std::tuple{"", 60, 140}, {"powerSuit", 200, 200}}) {
        stats->setSkill = set;
        EnemyAction* tanker = SpawnStill("tankerRush", {1.0f, 0.0f, 0.0f}, 100000.0f);
        int staggered = 0;
        for (int i = 0; i < 200; ++i) {
            tanker->isHitting = false;
            Touch(tanker);
            staggered += tanker->isHitting ? 1 : 0;
        }
        EXPECT_GE(staggered, low) << set;
        EXPECT_LE(staggered, high) << set;
        engine::Destroy(tanker->gameObject);
        world->RunFrames(2);
    }
}

// SP per hit: 0.075, capped at 4; none for projectiles, skills or during an expert buff; 0.15 with
// the magicalFrill set at rating 5.
TEST_F(HeroHit, SpGainPerHit) {
    struct Case {
        const char* what;
        float gauge;
        bool bullet, skill, buff;
        const char* set;
        float expected;
    };
    for (const Case& c : std::vector<Case>{
             {"normal hit", 1.0f, false, false, false, "", 1.075f},
             {"capped at 4", 3.98f, false, false, false, "", 4.0f},
             {"projectile", 1.0f, true, false, false, "", 1.0f},
             {"skill", 1.0f, false, true, false, "", 1.0f},
             {"expert buff", 1.0f, false, false, true, "", 1.0f},
             {"magicalFrill at rating 5", 1.0f, false, false, false, "magicalFrill", 1.15f}}) {
        SCOPED_TRACE(c.what);
        stats->setSkill = c.set;
        stats->minSetRating = 5;
        hero->totalchargingTime = c.gauge;
        hero->SetChargingTimeToChargingLevel();
        source->isBullet = c.bullet;
        hero->isSkillAttack = c.skill;
        hero->specialSkill = c.buff;
        enemy->unitData.health = 1000.0f;
        Touch(enemy);
        EXPECT_NEAR(hero->totalchargingTime, c.expected, 1e-5f);
        EXPECT_EQ(hero->chargingLevel, static_cast<int>(c.expected));
    }
}

// One oneShotOneKill cast at expert level 5 fells at most three ordinary enemies, never a boss.
TEST_F(HeroHit, OneShotOneKillHasItsLimit) {
    stats->equipSkillEx = "oneShotOneKill";
    stats->equipSkillExLevel = 5;
    hero->isExSkillSideEffect = true;
    source->totalHitEnemy = 0;
    std::vector<EnemyAction*> enemies;
    for (int i = 0; i < 4; ++i) enemies.push_back(SpawnStill("experimental", {1.0f, 0.0f, 0.2f * i}));
    EnemyAction* boss = SpawnStill("experimental", {1.0f, 0.0f, -0.5f});
    boss->unitData.type = "boss";
    Touch(boss);
    EXPECT_GT(boss->unitData.health, 0.0f);
    for (EnemyAction* e : enemies) Touch(e);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(enemies[i]->unitData.health, 0.0f) << i;
    EXPECT_GT(enemies[3]->unitData.health, 0.0f);
}

// A fallen enemy takes no more hits.
TEST_F(HeroHit, FallenEnemyIsNotHitAgain) {
    enemy->unitData.health = 50.0f;
    Touch(enemy);
    EXPECT_EQ(enemy->unitData.health, 0.0f);
    const float total = battle->totalDmg;
    EXPECT_EQ(Touch(enemy), 0.0f);
    EXPECT_EQ(battle->totalDmg, total);
}

// The real hero: A swings the hit source out in front, the enemy there loses HP, staggers, and the
// hero gains SP; an enemy behind the hero is not touched until the hero turns.
TEST_F(HeroHit, TheHeroStrikesAnEnemyWithTheAKey) {
    EnemyAction* behind = SpawnStill("experimental", {-1.0f, 0.0f, 0.0f});
    const float before = enemy->unitData.health;
    Press(Key::A);
    world->RunSeconds(0.2f);
    EXPECT_LT(enemy->unitData.health, before);
    EXPECT_TRUE(enemy->isHitting);
    EXPECT_NEAR(hero->totalchargingTime, kSpPerHit, 1e-5f);
    EXPECT_EQ(behind->unitData.health, 1000.0f);
    EXPECT_FALSE(hero->hitSourceCollider->Enabled());  // off again after 0.1 s

    Hold(Key::Left);
    Release(Key::Left);
    world->RunSeconds(1.0f);
    Press(Key::A);
    world->RunSeconds(0.2f);
    EXPECT_LT(behind->unitData.health, 1000.0f);
}

// A parry answers with the combo's finishing blow at the attacker; the parry is over with it, so the
// next enemy hit on an unguarded hero hurts again.
TEST_F(HeroHit, ParryCountersWithTheFinishingBlow) {
    auto* shot = engine::GameObject::Create("shot")->AddComponent<EnemyHitSourceColliderScript>();
    shot->attacker = engine::Ref<engine::GameObject>(enemy->gameObject);
    world->RunFrames(1);
    hero->totalchargingTime = 1.0f;
    Hold(Key::W);
    ASSERT_EQ(State(), "CharacterDefense");
    const float hp = hero->unitData.health;
    shot->receiver = engine::Ref<engine::GameObject>(hero->gameObject);
    shot->dmg = 10.0f;
    shot->HitProcess(hero->hitboxCollider.Get());
    EXPECT_EQ(hero->unitData.health, hp);
    EXPECT_EQ(State(), "CharacterAttack");
    EXPECT_TRUE(hero->isFinishAttack);
    EXPECT_EQ(Body(), "attack_normal3");
    EXPECT_EQ(hero->target.Get(), enemy->gameObject);
    EXPECT_FALSE(hero->nowParrying);

    Release(Key::W);
    world->RunSeconds(1.5f);  // the slow motion, the no-hit time and the counter are over
    EXPECT_EQ(State(), "CharacterIdle");
    ASSERT_TRUE(hero->hitboxCollider->ActiveSelf());
    shot->HitProcess(hero->hitboxCollider.Get());
    EXPECT_LT(hero->unitData.health, hp);
}
