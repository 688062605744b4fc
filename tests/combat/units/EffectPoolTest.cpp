// The effect pools: limits, copies coming back, one template per pool, and copies lost with a unit.
#include <gtest/gtest.h>

#include <vector>

#include "support/BattleUnitWorld.h"

namespace {

// Effect templates that say which template a copy was made of.
void RegisterNamedEffect(const std::string& key, const std::string& madeOf) {
    engine::Prefabs::Register(key, [madeOf](engine::GameObject* parent) { return engine::GameObject::Create(madeOf, parent); });
}

}  // namespace

class EffectPoolTest : public BattleUnitWorld {
protected:
    void SetUp() override {
        BattleUnitWorld::SetUp();
        RegisterNamedEffect("test/explosionOfTank", "tankExplosion");
        RegisterNamedEffect("test/explosionOfBoss", "bossExplosion");
        RegisterNamedEffect("test/crater", "crater");
    }
};

// Ten copies of a character effect at once; the eleventh gets none until a copy comes back.
TEST_F(EffectPoolTest, CharacterEffectsHoldTenAtOnce) {
    engine::GameObject* unit = engine::GameObject::Create("unit");
    std::vector<engine::GameObject*> shown;
    for (int i = 0; i < 10; ++i) shown.push_back(effectManager->ShowEffect("hit", false, unit, glm::vec3(0.0f), 0.5f));
    for (auto* copy : shown) ASSERT_NE(copy, nullptr);
    EXPECT_EQ(effectManager->ShowEffect("hit", false, unit, glm::vec3(0.0f), 0.5f), nullptr);
    world->RunSeconds(0.6f);
    EXPECT_EQ(effectManager->CharacterPool("hit")->IdleCopies(), 10);
    EXPECT_NE(effectManager->ShowEffect("hit", false, unit, glm::vec3(0.0f), 0.5f), nullptr);
    EXPECT_EQ(effectManager->ShowEffect("unknownEffect", false, unit, glm::vec3(0.0f), 0.5f), nullptr);
    EXPECT_TRUE(engine::Log::Contains("unknownEffect 에 해당하는 이펙트가 없음"));
}

// Attack effects: thirty copies per template however many units register it; more are made on
// demand up to the limit, and no further.
TEST_F(EffectPoolTest, AttackPoolsAreBounded) {
    const AttackEffectDic tank{{"crater", "test/crater"}};
    for (int unit = 0; unit < 5; ++unit) effectManager->SetAttackEffectInit(tank);
    const auto* pool = effectManager->AttackPool("crater");
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->LiveCopies(), kAttackEffectCopies);
    struct Case { int shown; int live; bool lastShown; };
    int total = 0;
    for (auto c : std::vector<Case>{{30, 30, true}, {1, 31, true}, {kAttackEffectLimit - 31, kAttackEffectLimit, true},
                                    {1, kAttackEffectLimit, false}}) {
        engine::GameObject* last = nullptr;
        for (int i = 0; i < c.shown; ++i)
            last = effectManager->ShowAttackEffect(glm::vec3(0.0f), "crater", glm::vec3(0.0f), glm::vec3(0.0f), 5.0f);
        total += c.shown;
        SCOPED_TRACE(total);
        EXPECT_EQ(pool->LiveCopies(), c.live);
        EXPECT_EQ(last != nullptr, c.lastShown);
    }
    world->RunSeconds(5.1f);
    EXPECT_EQ(pool->IdleCopies(), kAttackEffectLimit);  // the copies made on demand stay in the pool
}

// Two attack AIs that both call their effect "explosion" each get copies of their own template.
TEST_F(EffectPoolTest, SharedKeysKeepTheirTemplates) {
    effectManager->SetAttackEffectInit({{"explosion", "test/explosionOfTank"}});
    effectManager->SetAttackEffectInit({{"explosion", "test/explosionOfBoss"}});
    struct Case { std::string templateKey; std::string madeOf; };
    for (const auto& c : std::vector<Case>{{"test/explosionOfTank", "tankExplosion"},
                                           {"test/explosionOfBoss", "bossExplosion"},
                                           {"", "tankExplosion"}}) {  // by key alone: the first registered
        for (int i = 0; i < 40; ++i) {
            engine::GameObject* copy = effectManager->ShowAttackEffect(glm::vec3(0.0f), "explosion", glm::vec3(0.0f),
                                                                        glm::vec3(0.0f), 0.1f, c.templateKey);
            ASSERT_NE(copy, nullptr);
            ASSERT_EQ(copy->name, c.madeOf);
        }
        world->RunSeconds(0.2f);
    }
}

// A copy is shown where asked: at the position plus the offset, turned by the angles.
TEST_F(EffectPoolTest, AttackEffectPlacement) {
    effectManager->SetAttackEffectInit({{"crater", "test/crater"}});
    engine::GameObject* copy =
        effectManager->ShowAttackEffect({1.0f, 0.0f, 2.0f}, "crater", {0.0f, 90.0f, 0.0f}, {0.0f, -1.8f, 0.5f}, 1.0f);
    ASSERT_NE(copy, nullptr);
    glm::vec3 p = copy->transform.Position();
    EXPECT_NEAR(p.x, 1.0f, 1e-4f);
    EXPECT_NEAR(p.y, -1.8f, 1e-4f);
    EXPECT_NEAR(p.z, 2.5f, 1e-4f);
    EXPECT_NEAR(copy->transform.EulerAngles().y, 90.0f, 1e-2f);
    EXPECT_TRUE(copy->ActiveSelf());
}

// Copies shown on a unit that is destroyed before they come back are skipped, and the pool makes
// them again: it never hands out a destroyed copy and never runs dry.
TEST_F(EffectPoolTest, CopiesLostWithTheirUnitAreMadeAgain) {
    effectManager->SetAttackEffectInit({{"crater", "test/crater"}});
    for (int round = 0; round < 3; ++round) {
        engine::GameObject* unit = engine::GameObject::Create("unit");
        for (int i = 0; i < 10; ++i) {
            ASSERT_NE(effectManager->ShowEffect("hit", false, unit, glm::vec3(0.0f), 1.0f), nullptr);
            ASSERT_NE(effectManager->ShowAttackEffectWithSetParent(glm::vec3(0.0f), unit, "crater", glm::vec3(0.0f),
                                                                    glm::vec3(0.0f), 1.0f),
                      nullptr);
        }
        engine::Destroy(unit);
        world->RunSeconds(1.2f);
        EXPECT_LE(effectManager->CharacterPool("hit")->LiveCopies(), kCharacterEffectCopies);
    }
    // All thirty first copies went with their units; the pool still serves thirty at once.
    for (int i = 0; i < kAttackEffectCopies; ++i)
        ASSERT_NE(effectManager->ShowAttackEffect(glm::vec3(0.0f), "crater", glm::vec3(0.0f), glm::vec3(0.0f), 1.0f), nullptr);
    EXPECT_EQ(effectManager->AttackPool("crater")->LiveCopies(), kAttackEffectCopies);
}
