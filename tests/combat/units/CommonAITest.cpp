// The attack-AI base: bullet damage, horizontal maths, the slash effect's turn.
#include <gtest/gtest.h>

#include "support/BattleUnitWorld.h"

namespace {

class TestBullet : public engine::Component, public FixedDamageSource {
public:
    float constDmg = 0.0f;
    void SetConstDmg(float value) override { constDmg = value; }
};

}  // namespace

class CommonAITest : public BattleUnitWorld {};

// A bullet's fixed damage is the smallest whole number not below levelAffiPower x the damage.
TEST_F(CommonAITest, SetBulletDamage) {
    struct Case { float levelAffiPower; int setDmg; float constDmg; };
    for (auto c : std::vector<Case>{{1.25f, 10, 13.0f}, {1.0f, 7, 7.0f}, {1.5f, 3, 5.0f}, {0.99f, 100, 99.0f}, {2.0f, 0, 0.0f}}) {
        battle->levelAffiPower = c.levelAffiPower;
        auto* bullet = engine::GameObject::Create("bullet")->AddComponent<TestBullet>();
        CommonAI::SetBulletDamage(bullet->gameObject, c.setDmg);
        EXPECT_FLOAT_EQ(bullet->constDmg, c.constDmg) << c.levelAffiPower << " x " << c.setDmg;
    }
}

TEST_F(CommonAITest, NormalizeDropsTheHeight) {
    struct Case { glm::vec3 in, out; };
    for (auto c : std::vector<Case>{{{3, 7, 4}, {0.6f, 0, 0.8f}}, {{0, 5, 0}, {0, 0, 0}}, {{-2, 0, 0}, {-1, 0, 0}}}) {
        glm::vec3 n = CommonAI::Normalize(c.in);
        EXPECT_NEAR(n.x, c.out.x, 1e-5f);
        EXPECT_EQ(n.y, 0.0f);
        EXPECT_NEAR(n.z, c.out.z, 1e-5f);
    }
}

// The slash turns toward the target: straight behind gives 90, the +x side at 120 degrees gives -30.
TEST_F(CommonAITest, NormalAttackEffectYaw) {
    EnemyAction* enemy = Spawn("experimental", glm::vec3(0.0f));
    world->RunFrames(2);
    auto* ai = enemy->gameObject->GetComponent<CommonAI>();
    struct Case { glm::vec3 targetVector; float yaw; };
    const float a = glm::radians(120.0f);
    for (auto c : std::vector<Case>{{{0, 0, -1}, 90.0f}, {{std::sin(a), 0, -std::cos(a)}, -30.0f}, {{-1, 0, 0}, 180.0f}}) {
        EXPECT_NEAR(ai->ShowNormalAttackEffect(c.targetVector, "enemyAttackEffect"), c.yaw, 1e-3f);
    }
}
