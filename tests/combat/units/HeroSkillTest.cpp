// The hero's skills cast with the D key: what each costs of the SP gauge (one level, or the whole
// gauge at level 4), the power charge's timing in slow motion and its factor by level, the expert
// buffs' length and what they raise, the explosion ball's factor and blast, chain lightening, and that
// every cast ends (by its animation, a knock-down, the end of the battle or the hero leaving) with
// the world's time, the damage factor and the hero's stats as they were.
#include <cmath>

#include "combat/state/MainBattleManager.h"
#include "combat/units/ImpactCollider.h"
#include "combat/units/SkillProjectile.h"
#include "combat/units/UserHitSourceColliderScript.h"
#include "combat/units/UserSkillTemplates.h"
#include "engine/physics/Collider.h"
#include "engine/time/Time.h"
#include "support/HeroWorld.h"

using engine::Key;

namespace {

class HeroSkill : public HeroWorld {
protected:
    void SetUp() override {
        withButtons = true;
        HeroWorld::SetUp();
        RegisterUserEffects();
        for (const auto& effect : UserCharacterEffects()) effectManager->effectDictionary.push_back(effect);
        effectManager->SetInit();
        effectManager->userTotalSkillEffectGroupDic = UserSkillEffects();
        source = hero->hitsourceColliderObj->GetComponent<UserHitSourceColliderScript>();
        Equip("heroCharge", 1, "powerBuff", 1);
    }

    void TearDown() override {
        engine::Time::timeScale = 1.0f;
        HeroWorld::TearDown();
    }

    // The worn skills, their pools prepared as at the start of a battle.
    void Equip(const std::string& normal, int normalLevel, const std::string& ex, int exLevel) {
        stats->equipSkillNormal = normal;
        stats->equipSkillNormalLevel = normalLevel;
        stats->equipSkillEx = ex;
        stats->equipSkillExLevel = exLevel;
        effectManager->SetUserSkillEffect();
    }

    void Gauge(float sp) {
        hero->totalchargingTime = sp;
        hero->SetChargingTimeToChargingLevel();
    }

    // D pressed with `sp` in the gauge.
    void Cast(float sp) {
        Gauge(sp);
        Press(Key::D);
    }

    // An enemy that stands still (it never fights back) at `at`.
    EnemyAction* Still(const glm::vec3& at, float health = 5000.0f) {
        EnemyAction* e = Spawn("experimental", hero->transform().Position() + at, 0.0f, health);
        e->unitData.power = 0.0f;
        e->isBind = true;
        world->RunFrames(2);
        return e;
    }

    bool HitBoxOn() const { return hero->hitboxCollider->ActiveSelf(); }

    // A cast is over: Idle, the world's time and the camera's slow motion back, the factor and the
    // hit source as between skills.
    void ExpectCastOver(const std::string& what) {
        EXPECT_EQ(State(), "CharacterIdle") << what;
        EXPECT_FALSE(CharacterState::characterSkill.Casting(hero)) << what;
        EXPECT_FLOAT_EQ(engine::Time::timeScale, battle->battleMapTimeScale) << what;
        EXPECT_FALSE(hero->nowSkillCameraAction) << what;
        EXPECT_FLOAT_EQ(hero->dmgAffi, hero->RestingDmgAffi()) << what;
        EXPECT_FALSE(hero->isSkillAttack) << what;
        EXPECT_FALSE(hero->hitSourceCollider->Enabled()) << what;
        EXPECT_FLOAT_EQ(stats->finalStat.Get("dashRange"), 3.0f) << what;
    }

    int ShownCount(const std::string& key) {
        const EffectManager::Pool* pool = effectManager->AttackPool(key);
        int count = 0;
        if (pool)
            for (const auto& copy : pool->copies) count += copy && copy->ActiveSelf() ? 1 : 0;
        return count;
    }

    // The live copy of a skill object shown by the pools.
    engine::GameObject* Shown(const std::string& key) {
        const EffectManager::Pool* pool = effectManager->AttackPool(key);
        if (!pool) return nullptr;
        for (const auto& copy : pool->copies)
            if (copy && copy->ActiveSelf()) return copy.Get();
        return nullptr;
    }

    UserHitSourceColliderScript* source = nullptr;
};

}  // namespace

// One level for a normal skill (3.5 leaves 2.5, and the next follows once the first is over), the
// whole gauge for the expert skill, which level 4 always casts, whatever the expert key.
TEST_F(HeroSkill, GaugeCostAndWhichSkillALevelCasts) {
    struct Case { float gauge; std::string ex; bool expert; float left; };
    for (const auto& c : std::vector<Case>{{3.5f, "emergencyRestore", false, 2.5f},
                                           {1.0f, "emergencyRestore", false, 0.0f},
                                           {2.99f, "finalStrike", false, 1.99f},
                                           {4.0f, "emergencyRestore", true, 0.0f},
                                           {4.0f, "finalStrike", true, 0.0f},
                                           {4.0f, "oneShotOneKill", true, 0.0f},
                                           {4.0f, "stoneBody", true, 0.0f},
                                           {4.0f, "noSuchSkill", true, 0.0f}}) {
        Equip("heroCharge", 1, c.ex, 1);
        Cast(c.gauge);
        ASSERT_EQ(State(), "CharacterSkill") << c.gauge << " " << c.ex;
        EXPECT_EQ(hero->isExSkill, c.expert) << c.gauge << " " << c.ex;
        EXPECT_NEAR(hero->totalchargingTime, c.left, 1e-4f) << c.gauge << " " << c.ex;
        EXPECT_EQ(hero->chargingLevel, static_cast<int>(std::floor(c.left + 1e-4f))) << c.gauge;
        ASSERT_TRUE(world->RunUntil([&] { return State() == "CharacterIdle"; }, 6.0f)) << c.ex;
        CharacterState::characterSkill.EndCast(*hero, CharacterSkill::EndReason::BattleOver);  // a buff too
        Rest();
    }
    // 3.5 -> 2.5, and a second cast at once after the first: 1.5.
    Equip("heroCharge", 1, "powerBuff", 1);
    Cast(3.5f);
    ASSERT_TRUE(world->RunUntil([&] { return State() == "CharacterIdle"; }, 6.0f));
    Press(Key::D);
    EXPECT_EQ(State(), "CharacterSkill");
    EXPECT_NEAR(hero->totalchargingTime, 1.5f, 1e-4f);
}

// The power charge strikes 0.7 s of game time after the cast, 1.4 s of the slowed clock, as a
// finishing blow with the factor of its level; with oneShotOneKill worn it keeps the factor 1.
TEST_F(HeroSkill, ChargeStrikeTimingAndFactor) {
    struct Case { int level; std::string ex; float factor; };
    for (const auto& c : std::vector<Case>{{1, "powerBuff", 1.5f}, {2, "powerBuff", 1.75f}, {3, "powerBuff", 2.0f},
                                           {4, "powerBuff", 2.25f}, {5, "powerBuff", 2.5f},
                                           {3, "oneShotOneKill", 1.0f}}) {
        Equip("heroCharge", c.level, c.ex, 1);
        EnemyAction* enemy = Still({1.2f, 0.0f, 0.0f});
        Cast(1.0f);
        EXPECT_FLOAT_EQ(engine::Time::timeScale, kSkillTimeScale);
        EXPECT_FALSE(HitBoxOn()) << "the charging hero cannot be hit";
        world->RunSeconds(1.3f);
        EXPECT_NE(Body(), "attack_skill") << c.level;
        EXPECT_FLOAT_EQ(enemy->unitData.health, 5000.0f);
        world->RunSeconds(0.15f);
        EXPECT_EQ(Body(), "attack_skill") << c.level;
        EXPECT_FALSE(hero->nowSkillCameraAction) << "the strike ends the slow motion";
        EXPECT_NE(engine::Time::timeScale, kSkillTimeScale);
        EXPECT_FLOAT_EQ(hero->dmgAffi, c.factor) << c.level << " " << c.ex;
        world->RunSeconds(0.1f);
        // "attack" 100 times the factor, doubled by the finishing rule, within the variance.
        const float loss = 5000.0f - enemy->unitData.health;
        EXPECT_GE(loss, 2.0f * 100.0f * c.factor * 0.9f - 1.0f) << c.level;
        EXPECT_LE(loss, 2.0f * 100.0f * c.factor * 1.1f + 1.0f) << c.level;
        EXPECT_FLOAT_EQ(hero->totalchargingTime, 0.0f) << "a skill's hits give no SP";
        ASSERT_TRUE(world->RunUntil([&] { return State() == "CharacterIdle"; }, 3.0f));
        ExpectCastOver("heroCharge " + std::to_string(c.level));
        enemy->gameObject->SetActive(false);
        Rest();
    }
}

// The expert buffs last their level's seconds after the emission; meanwhile the gauge stays empty and
// the D button off, and at the end what they raised is what it was before.
TEST_F(HeroSkill, ExpertBuffLengthAndWhatComesOff) {
    struct Case { std::string key; int level; float seconds; };
    for (const auto& c : std::vector<Case>{{"powerBuff", 1, 10.0f}, {"speedUp", 2, 12.0f}, {"stoneBody", 3, 15.0f},
                                           {"powerBuff", 4, 17.0f}, {"speedUp", 5, 20.0f}}) {
        Equip("heroCharge", 1, c.key, c.level);
        stats->finalStat.Set("attackSpeed", 0.7f);  // a booster's speed
        hero->originAttackSpeed = 0.7f;
        stats->finalStat.Set("defense", 0.0f);
        Cast(4.0f);
        EXPECT_EQ(Body(), "emission");
        const float emission = hero->rigController->AnimationDuration("emission");
        world->RunSeconds(emission + 0.05f);
        EXPECT_EQ(State(), "CharacterIdle") << c.key;
        EXPECT_TRUE(HitBoxOn());
        EXPECT_TRUE(hero->specialSkill);
        const float speed = c.key == "speedUp" ? 0.25f : 0.7f;
        const float defense = c.key == "stoneBody" ? 10.0f : 0.0f;  // defence 0 counts as 1
        const float factor = c.key == "powerBuff" ? 2.0f : 1.0f;
        EXPECT_FLOAT_EQ(stats->finalStat.Get("attackSpeed"), speed) << c.key;
        EXPECT_FLOAT_EQ(stats->finalStat.Get("defense"), defense) << c.key;
        EXPECT_FLOAT_EQ(hero->dmgAffi, factor) << c.key;
        // Attacks during the buff keep its factor, and their hits add no SP.
        Press(Key::A);
        world->RunSeconds(1.5f);
        EXPECT_FLOAT_EQ(hero->dmgAffi, factor) << c.key;
        EXPECT_FALSE(hero->buttonD->interactable);
        world->RunSeconds(c.seconds - 1.5f - 0.05f - 0.1f);
        EXPECT_TRUE(hero->specialSkill) << c.key << " ends early";
        world->RunSeconds(0.2f);
        EXPECT_FALSE(hero->specialSkill) << c.key << " lasts too long";
        EXPECT_FLOAT_EQ(hero->dmgAffi, 1.0f);
        EXPECT_FLOAT_EQ(stats->finalStat.Get("attackSpeed"), 0.7f) << c.key;
        EXPECT_FLOAT_EQ(stats->finalStat.Get("defense"), 0.0f) << c.key;
        Rest();
    }
}

// The ball carries its level's factor wherever it flies, its blast the blast factor for a tenth of a
// second; neither touches the hero's own factor.
TEST_F(HeroSkill, ExplosionBallFactorAndBlast) {
    // The battle's hero has landed: its figure is looked up again, and still each event counts once.
    hero->rigController->HeroLanding();
    world->RunSeconds(1.0f);
    struct Case { int level; float ball, blast; };
    for (const auto& c : std::vector<Case>{{1, 2.0f, 1.0f}, {3, 3.0f, 1.5f}, {5, 4.0f, 2.0f}}) {
        Equip("explosionBall", c.level, "powerBuff", 1);
        EnemyAction* enemy = Still({4.0f, 0.0f, 0.0f});
        EnemyAction* beside = Still({3.5f, 0.0f, 1.1f});  // out of the ball's way, in its blast
        battle->userUnitVector = {1.0f, 0.0f, 0.0f};
        Cast(1.0f);
        EXPECT_EQ(Body(), "skillProjectile");
        ASSERT_TRUE(world->RunUntil([&] { return Shown("explosionBall") != nullptr; }, 2.0f)) << "no ball";
        engine::GameObject* ball = Shown("explosionBall");
        EXPECT_FLOAT_EQ(engine::Time::timeScale, 1.0f);
        auto* flight = ball->GetComponent<SkillProjectile>();
        ASSERT_TRUE(world->RunUntil([&] { return flight->HasBurst(); }, 1.5f)) << "the ball never burst";
        EXPECT_GT(ball->transform.Position().x, 2.0f) << "it flew along the stick";
        EXPECT_EQ(ShownCount("explosionBall"), 1) << "one ball per cast";
        auto* ballHits = ball->GetComponent<UserHitSourceColliderScript>();
        engine::GameObject* blast = ball->FindChild("explosion");
        auto* blastHits = blast->GetComponent<UserHitSourceColliderScript>();
        auto* blastSphere = blast->GetComponent<engine::SphereCollider>();
        EXPECT_TRUE(blastSphere->Enabled());
        world->RunSeconds(0.15f);
        EXPECT_FALSE(blastSphere->Enabled()) << "the blast lasts a tenth of a second";
        // Each struck once, within the variance of "attack" 100 times its factor.
        const float ballLoss = 5000.0f - enemy->unitData.health;
        const float blastLoss = 5000.0f - beside->unitData.health;
        EXPECT_GE(ballLoss, 100.0f * c.ball * 0.9f - 1.0f) << c.level;
        EXPECT_LE(ballLoss, 100.0f * c.ball * 1.1f + 1.0f) << c.level;
        EXPECT_GE(blastLoss, 100.0f * c.blast * 0.9f - 1.0f) << c.level;
        EXPECT_LE(blastLoss, 100.0f * c.blast * 1.1f + 1.0f) << c.level;
        EXPECT_TRUE(ballHits->ownFactors && blastHits->ownFactors);
        ASSERT_TRUE(world->RunUntil([&] { return State() == "CharacterIdle"; }, 2.0f));
        ExpectCastOver("explosionBall");
        EXPECT_FLOAT_EQ(hero->dmgAffi, 1.0f);
        enemy->gameObject->SetActive(false);
        beside->gameObject->SetActive(false);
        Rest();
    }
}

// Chain lightning leaps from the nearest enemy to the next within reach, five at most, each struck
// once with its level's factor; the cast ends with its animation.
TEST_F(HeroSkill, ChainLighteningStrikesAChainAndEnds) {
    Equip("chainLightening", 2, "powerBuff", 1);
    std::vector<EnemyAction*> chain;
    for (int i = 0; i < 6; ++i) chain.push_back(Still({1.5f + 2.5f * static_cast<float>(i), 0.0f, 0.0f}));
    EnemyAction* far = Still({0.0f, 0.0f, 12.0f});
    Cast(1.0f);
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 1.0f) << "no slow motion";
    EXPECT_FALSE(HitBoxOn());
    ASSERT_TRUE(world->RunUntil([&] { return chain[0]->unitData.health < 5000.0f; }, 2.0f)) << "no strike";
    for (int i = 0; i < 5; ++i) {
        const float loss = 5000.0f - chain[static_cast<size_t>(i)]->unitData.health;
        EXPECT_GE(loss, 140.0f * 0.9f - 1.0f) << i;
        EXPECT_LE(loss, 140.0f * 1.1f + 1.0f) << i;
    }
    EXPECT_FLOAT_EQ(chain[5]->unitData.health, 5000.0f) << "five at most";
    EXPECT_FLOAT_EQ(far->unitData.health, 5000.0f);
    EXPECT_NE(Shown("chainLightening"), nullptr);
    ASSERT_TRUE(world->RunUntil([&] { return State() == "CharacterIdle"; }, 2.0f)) << "the cast never ended";
    ExpectCastOver("chainLightening");
    EXPECT_FLOAT_EQ(hero->totalchargingTime, 0.0f);
}

// Every skill ends on its own: back to Idle, time, factor, hit source and dash range as they were.
TEST_F(HeroSkill, EverySkillEndsByItself) {
    for (const char* normal : {"heroCharge", "explosionBall", "escape", "energySteal", "bind", "poison",
                               "chainLightening"}) {
        Equip(normal, 3, "powerBuff", 1);
        EnemyAction* enemy = Still({1.5f, 0.0f, 0.0f});  // a fresh one: a bind wears off
        Cast(1.0f);
        ASSERT_EQ(State(), "CharacterSkill") << normal;
        ASSERT_TRUE(world->RunUntil([&] { return State() == "CharacterIdle"; }, 5.0f)) << normal << " never ended";
        world->RunSeconds(0.5f);
        ExpectCastOver(normal);
        EXPECT_TRUE(HitBoxOn()) << normal;
        enemy->gameObject->SetActive(false);
        Rest();
    }
    for (const char* ex : {"emergencyRestore", "finalStrike", "oneShotOneKill"}) {
        Equip("heroCharge", 1, ex, 2);
        Cast(4.0f);
        ASSERT_TRUE(world->RunUntil([&] { return State() == "CharacterIdle"; }, 5.0f)) << ex << " never ended";
        world->RunSeconds(0.5f);
        ExpectCastOver(ex);
        EXPECT_TRUE(HitBoxOn()) << ex;
        Rest();
    }
}

// A knock-down in the middle of any cast ends it at once: no late strike, the slow motion, factor,
// dash range and hit source back, and the hero gets up into Idle.
TEST_F(HeroSkill, AKnockDownEndsTheCast) {
    struct Case { std::string normal, ex; float gauge, into; };
    for (const auto& c : std::vector<Case>{{"heroCharge", "powerBuff", 1.0f, 0.3f},
                                           {"heroCharge", "powerBuff", 1.0f, 0.75f},   // right after the strike
                                           {"escape", "powerBuff", 1.0f, 0.8f},        // in its dash
                                           {"energySteal", "powerBuff", 1.0f, 0.2f},
                                           {"chainLightening", "powerBuff", 1.0f, 0.2f},
                                           {"heroCharge", "finalStrike", 4.0f, 0.3f},
                                           {"heroCharge", "oneShotOneKill", 4.0f, 0.3f}}) {
        Equip(c.normal, 2, c.ex, 2);
        Cast(c.gauge);
        world->RunSeconds(c.into);
        hero->SetState(CharacterDownState());
        EXPECT_FLOAT_EQ(engine::Time::timeScale, 1.0f) << c.normal << " " << c.into;
        EXPECT_FLOAT_EQ(hero->dmgAffi, 1.0f) << c.normal << " " << c.into;
        EXPECT_FLOAT_EQ(stats->finalStat.Get("dashRange"), 3.0f) << c.normal;
        world->RunSeconds(1.5f);
        EXPECT_EQ(Body(), "idle") << c.normal << ": a late strike after the fall";
        ExpectCastOver(c.normal + " knocked down");
        Rest();
    }
}

// The battle's end ends a cast and a running buff; a hero leaving the scene mid-buff leaves the
// hero's stats as they were.
TEST_F(HeroSkill, TheBattlesEndAndTheHerosExitEndSkills) {
    Equip("heroCharge", 1, "stoneBody", 1);
    stats->finalStat.Set("defense", 3.0f);
    Cast(4.0f);
    world->RunSeconds(1.2f);
    ASSERT_FLOAT_EQ(stats->finalStat.Get("defense"), 30.0f);
    battle->isMissionEnd = true;
    world->RunFrames(3);
    EXPECT_FALSE(hero->specialSkill);
    EXPECT_FLOAT_EQ(stats->finalStat.Get("defense"), 3.0f);
    battle->isMissionEnd = false;
    Rest();

    // Slow motion at the end of the battle.
    Cast(1.0f);
    ASSERT_FLOAT_EQ(engine::Time::timeScale, kSkillTimeScale);
    battle->isMissionEnd = true;
    world->RunFrames(3);
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 1.0f);
    EXPECT_EQ(State(), "CharacterIdle");
    world->RunSeconds(1.5f);
    EXPECT_NE(Body(), "attack_skill") << "no strike after the end";
    battle->isMissionEnd = false;
    Rest();

    Equip("heroCharge", 1, "speedUp", 1);
    stats->finalStat.Set("attackSpeed", 0.6f);
    Cast(4.0f);
    world->RunSeconds(1.2f);
    ASSERT_FLOAT_EQ(stats->finalStat.Get("attackSpeed"), 0.25f);
    engine::Destroy(hero->gameObject);
    world->RunFrames(2);
    EXPECT_FLOAT_EQ(stats->finalStat.Get("attackSpeed"), 0.6f);
}

// A press of D right after an attack: the attack's recovery leaves the cast's hit box off and its end
// to the cast.
TEST_F(HeroSkill, AnAttacksRecoveryLeavesTheCastAlone) {
    Gauge(1.0f);
    Press(Key::A);
    Press(Key::D);
    ASSERT_EQ(State(), "CharacterSkill");
    world->RunSeconds(0.8f);
    EXPECT_FALSE(HitBoxOn()) << "the attack's reset turned the charging hero's hit box on";
    EXPECT_EQ(State(), "CharacterSkill");
    ASSERT_TRUE(world->RunUntil([&] { return State() == "CharacterIdle"; }, 4.0f));
    ExpectCastOver("after an attack");
}

// Emergency restore heals its level's share of full HP, no more than full; bind costs a boss 1 HP and
// binds only the others; escape dashes 5 with its factor and puts the dash range back.
TEST_F(HeroSkill, RestoreBindAndEscape) {
    struct Heal { int level; float hp, expected; };
    for (const auto& c : std::vector<Heal>{{2, 950.0f, 1000.0f}, {1, 500.0f, 600.0f}, {5, 100.0f, 300.0f}}) {
        Equip("heroCharge", 1, "emergencyRestore", c.level);
        hero->unitData.health100 = 1000.0f;
        hero->unitData.health = c.hp;
        Cast(4.0f);
        ASSERT_TRUE(world->RunUntil([&] { return State() == "CharacterIdle"; }, 3.0f));
        EXPECT_FLOAT_EQ(hero->unitData.health, c.expected) << c.level;
        Rest();
    }

    Equip("bind", 1, "powerBuff", 1);
    EnemyAction* boss = Still({0.8f, 0.0f, 0.0f});
    boss->unitData.type = "boss";
    EnemyAction* grunt = Still({-0.8f, 0.0f, 0.0f});
    boss->isBind = grunt->isBind = false;
    Cast(1.0f);
    ASSERT_TRUE(world->RunUntil([&] { return grunt->isBind; }, 3.0f)) << "bind never bound";
    EXPECT_FLOAT_EQ(boss->unitData.health, 4999.0f);
    EXPECT_FALSE(boss->isBind);
    ASSERT_TRUE(world->RunUntil([&] { return State() == "CharacterIdle"; }, 3.0f));
    boss->gameObject->SetActive(false);
    grunt->gameObject->SetActive(false);
    Rest();

    Equip("escape", 2, "powerBuff", 1);
    engine::GameObject* body = hero->gameObject;
    const glm::vec3 before = body->transform.Position();
    Cast(1.0f);
    ASSERT_TRUE(world->RunUntil([&] { return State() == "CharacterDash"; }, 2.0f));
    EXPECT_FLOAT_EQ(hero->dmgAffi, 2.5f);
    EXPECT_FLOAT_EQ(stats->finalStat.Get("dashRange"), 5.0f);
    ASSERT_TRUE(world->RunUntil([&] { return State() == "CharacterIdle"; }, 3.0f));
    EXPECT_NEAR(glm::length(body->transform.Position() - before), 5.0f, 0.05f);
    ExpectCastOver("escape");
}

// The final strike's wave strikes the enemies ahead with its level's factor, and a battle given up
// in the middle of a cast keeps the hero out of reach.
TEST_F(HeroSkill, FinalStrikeAndAGiveUpMidCast) {
    Equip("heroCharge", 1, "finalStrike", 3);
    EnemyAction* ahead = Still({2.0f, 0.0f, 0.0f});
    EnemyAction* behind = Still({-3.0f, 0.0f, 0.0f});
    battle->userUnitVector = {1.0f, 0.0f, 0.0f};
    Cast(4.0f);
    EXPECT_EQ(Body(), "skillSmash");
    ASSERT_TRUE(world->RunUntil([&] { return ahead->unitData.health < 5000.0f; }, 3.0f)) << "the wave missed";
    const float loss = 5000.0f - ahead->unitData.health;
    EXPECT_GE(loss, 200.0f * 0.9f - 1.0f);
    EXPECT_LE(loss, 200.0f * 1.1f + 1.0f);
    EXPECT_FLOAT_EQ(behind->unitData.health, 5000.0f);
    ASSERT_TRUE(world->RunUntil([&] { return State() == "CharacterIdle"; }, 3.0f));
    ExpectCastOver("finalStrike");
    Rest();

    Equip("heroCharge", 1, "powerBuff", 1);
    Cast(1.0f);
    battle->isMissionEnd = true;
    battle->isEscape = true;
    world->RunFrames(3);
    EXPECT_FALSE(HitBoxOn()) << "a hero that gave up came back within reach";
    EXPECT_FALSE(hero->nowSkillCameraAction);
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 1.0f);
    battle->isMissionEnd = battle->isEscape = false;
}
