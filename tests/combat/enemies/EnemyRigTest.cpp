// The enemy animation driver: the event dispatch table, the unknown-name log, idle and finish.
#include <gtest/gtest.h>

#include "support/BattleUnitWorld.h"

class EnemyRigTest : public BattleUnitWorld {};

TEST(EnemyRigDispatch, EventNamesToOperations) {
    struct Case { const char* anim; const char* event; const char* method; };
    for (auto c : std::vector<Case>{{"attack1", "attack", "attack1"},
                                    {"attack3", "Caution", "attack3CautionInRig"},
                                    {"jump_attack", "attackSet", "jump_attackSet"},
                                    {"attack0", "attackReady", "attack0Ready"},
                                    {"attack2Action", "end", "attack2ActionEnd"},
                                    {"idle", "setIdle", "setIdle"},
                                    {"dash", "dash", ""},
                                    {"attack4", "defense", ""},
                                    {"attack0", "attackReadyEnd", ""}}) {
        EXPECT_EQ(EnemyRigController::MethodNameForEvent(c.anim, c.event), c.method) << c.anim << " / " << c.event;
    }
}

// A name the attack AI does not answer is logged with the game's message and calls nothing.
TEST_F(EnemyRigTest, UnknownNameIsLogged) {
    EnemyAction* enemy = Spawn("drone", glm::vec3(0.0f));
    world->RunFrames(2);
    Rig(enemy)->CallMethod("attack9");
    EXPECT_TRUE(engine::Log::Contains("attack9에 해당하는 메소드가 없음."));
    engine::Log::Clear();
    Rig(enemy)->CallMethod("attack0");
    EXPECT_FALSE(engine::Log::Contains("메소드가 없음"));
}

// An attack's length comes back from its animation; idle does not restart itself; after the finish
// neither idle nor run plays again, and no attack starts.
TEST_F(EnemyRigTest, IdleAndFinish) {
    EnemyAction* enemy = Spawn("tankerRush", glm::vec3(0.0f));
    world->RunFrames(2);
    EnemyRigController* rig = Rig(enemy);
    EXPECT_FLOAT_EQ(rig->AttackAnimation("attack0", false), rig->skelAni->AnimationDuration("attack0"));
    rig->isPlayed = false;
    rig->IdleAnimation();
    auto first = rig->skelAni->GetCurrent(0);
    rig->IdleAnimation();
    EXPECT_EQ(rig->skelAni->GetCurrent(0), first);
    rig->FinishAnimation();
    enemy->unitData.health = 0.0f;
    rig->isPlayed = false;
    rig->IdleAnimation();
    rig->MoveAnimation();
    rig->AttackAnimation("attack1", false);
    EXPECT_EQ(BodyAnimation(enemy), "finish");
    EXPECT_TRUE(enemy->isFinish);
}

// Every ordinary enemy's template carries the layout the driver reads and the attack AI of its kind.
TEST_F(EnemyRigTest, TemplatesFollowTheLayout) {
    for (const EnemyTemplateInfo& info : OrdinaryEnemies()) {
        SCOPED_TRACE(info.key);
        EnemyAction* enemy = Spawn(info.key, glm::vec3(0.0f));
        engine::GameObject* unit = enemy->gameObject;
        EXPECT_EQ(unit->tag, "enemyUnit");
        EXPECT_EQ(unit->Child(0)->name, "hitSource");
        EXPECT_NE(unit->Child(0)->Child(0)->GetComponent<engine::SphereCollider>(), nullptr);
        EXPECT_NE(unit->Child(1)->GetComponent<engine::SphereCollider>(), nullptr);
        EXPECT_NE(unit->Child(4)->GetComponent<engine::Skeleton>(), nullptr);
        EXPECT_NE(unit->FindChild("HPGauge/hpGaugeRed"), nullptr);
        EXPECT_NE(unit->FindChild("EffectGroup"), nullptr);
        EXPECT_NE(unit->FindChild("dmgParent"), nullptr);
        EXPECT_EQ(unit->GetComponents<CommonAI>().size(), 1u);
        world->RunFrames(2);
        EXPECT_NE(Rig(enemy)->cai.Get(), nullptr);
        EXPECT_FLOAT_EQ(unit->transform.localScale.x, 0.6f);
    }
    EXPECT_FALSE(engine::Log::Contains("없음"));
}
