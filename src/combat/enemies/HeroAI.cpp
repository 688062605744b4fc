// The attack AI of "hero" and its clones.
#include "combat/enemies/HeroAI.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "combat/enemies/EnemyAction.h"
#include "combat/state/MainBattleManager.h"
#include "combat/units/AIAction.h"
#include "combat/units/BattleLayers.h"
#include "combat/units/EffectManager.h"
#include "combat/units/EffectSparks.h"
#include "combat/units/UnitData.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/render/BoxVisual.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"

using engine::GameObject;

namespace {

// Goes into BossTemplateKey to form the trail's template name, so Furnish and RegisterTemplates
// agree on it through SlashTemplate().
constexpr const char* kUnitKey = "hero";
constexpr const char* kSlashKey = "heroSlash";  // the glowing trail of each sword swing

// These four values go to SwingHitSource together. Out and hold add up to 0.2 s, as long as the
// close strike burns, while the trail is given 0.3 s.
constexpr float kSwingReach = 2.0f;        // how far toward the hero the swing's zone travels
constexpr float kSwingRadius = 1.0f;
constexpr float kSwingOutSeconds = 0.1f;   // out to its reach...
constexpr float kSwingHoldSeconds = 0.1f;  // ...and hitting there until it is reset
constexpr float kCloseStrikeRadius = 1.0f;
constexpr float kCloseStrikeSeconds = 0.2f;
// Applied to x and z separately, so a clone lands in a square of 2 by 2 units centred on the boss.
constexpr float kCloneSpread = 1.0f;       // a clone appears this far around the boss at most
constexpr float kCloneShowSeconds = 2.0f;  // the "enemyCreate" sparkle on a new clone
constexpr float kSlashSeconds = 0.3f;

// The fallen hero's colours: dark red steel and the red glow of its visor.
const engine::Color kSlashColor{0.85f, 0.05f, 0.08f, 1.0f};
const engine::Color kSlashGlow{1.0f, 0.15f, 0.1f, 1.0f};

std::string SlashTemplate() { return BossTemplateKey(kUnitKey, "slash"); }

// The swing's trail: a flat crescent of glowing red blades at sword height, across the swing's
// direction (+z), with red sparks flying off it. A visual only: it hurts nobody.
GameObject* BuildSlash(GameObject* parent) {
    GameObject* slash = GameObject::Create("heroSlash", parent);
    // The trail is built and handed back switched off; nothing in this builder turns it on.
    slash->SetActive(false);
    constexpr int kBlades = 7;
    constexpr float kArcRadius = 1.0f, kArcDegrees = 130.0f, kHeight = 0.9f, kAhead = 0.2f;
    for (int i = 0; i < kBlades; ++i) {
        // t runs from 0 to 1 over the blades, so kBlades must stay above 1 or this divides by
        // zero. The angle goes from -65 through 0 (i = 3) to +65 degrees, in steps of about 21.7.
        const float t = static_cast<float>(i) / static_cast<float>(kBlades - 1);
        const float a = glm::radians(-kArcDegrees * 0.5f + kArcDegrees * t);
        GameObject* blade = GameObject::Create("blade", slash);
        // The crescent thickest in its middle, tapering to its two tips.
        const float thickness = 0.1f + 0.22f * std::sin(t * glm::pi<float>());
        // Angle 0 points along +z. The middle blade sits at x 0, z 1.2 and is 0.32 thick; the tips
        // sit at x -0.91 and +0.91, z 0.62, and are 0.1 thick.
        blade->transform.localPosition = {kArcRadius * std::sin(a), kHeight, kArcRadius * std::cos(a) + kAhead};
        // Turning a blade by its own arc angle lays its width along the arc and its thickness
        // along the radius. The blades are about 0.38 apart on the arc and 0.42 wide, so they
        // overlap into one crescent.
        blade->transform.localEulerAngles = {0.0f, glm::degrees(a), 0.0f};
        auto* box = blade->AddComponent<engine::BoxVisual>();
        box->size = {0.42f, 0.06f, thickness};
        box->SetColor(kSlashColor);
        box->SetEmission({kSlashGlow.r * 0.6f, kSlashGlow.g * 0.6f, kSlashGlow.b * 0.6f, 1.0f});
    }
    GameObject* sparks = GameObject::Create("sparks", slash);
    sparks->transform.localPosition = {0.0f, kHeight, kArcRadius + kAhead};
    AddSparks(sparks, kSlashGlow, 18, 0.35f, 2.8f, 0.2f);
    // Comes after the blades and the sparks are attached, because a recursive call reaches just
    // the children that exist by then.
    slash->SetLayerRecursive(kEnemyAttackLayer);
    return slash;
}

// Null means either that the object is gone or that it has no sphere, so callers need a single
// check.
engine::SphereCollider* SphereOf(GameObject* object) {
    return object ? object->GetComponent<engine::SphereCollider>() : nullptr;
}

}  // namespace

const engine::MethodTable<HeroAI>& HeroAI::Methods() {
    // Built once, on the first call. CallMethod and HasMethod look names up here, so a new event
    // method cannot be reached by name until it has an entry.
    static const engine::MethodTable<HeroAI> table{
        {"attack0", &HeroAI::attack0}, {"attack1", &HeroAI::attack1}, {"attack2", &HeroAI::attack2},
        {"attack3", &HeroAI::attack3}, {"attack4", &HeroAI::attack4}, {"attack5", &HeroAI::attack5},
        {"counter", &HeroAI::counter},
    };
    return table;
}

std::vector<std::string> HeroAI::Animations() {
    return {"idle",    "run",     "hit",     "finish",  "hitBlink", "attack0",       "attack1", "attack2",
            "attack3", "attack4", "attack5", "dash",    "counter_ready", "counter"};
}

void HeroAI::Furnish(GameObject* unit) {
    auto* ai = unit->AddComponent<HeroAI>();
    // CircleAttackHitsource asks for the trail by this key; the value is the name under which
    // RegisterTemplates registers its builder.
    ai->attackEffectDic = {{kSlashKey, SlashTemplate()}};
}

void HeroAI::RegisterTemplates() { engine::Prefabs::Register(SlashTemplate(), BuildSlash); }

void HeroAI::attack0() {
    SwordSound();
    CircleAttackHitsource(CalcAngleToTarget());
}

void HeroAI::attack1() {
    SwordSound();
    CircleAttackHitsource(CalcAngleToTarget());
}

void HeroAI::attack2() {
    SwordSound();
    CircleAttackHitsource(CalcAngleToTarget());
}

void HeroAI::attack3() {
    PlaySound("finishAttack");
    // CircleAttackImmedi switches the collider on without sizing it, so the radius has to be set
    // before that call.
    if (auto* sphere = SphereOf(hitSourceObj.Get())) sphere->radius = kCloseStrikeRadius;
    CircleAttackImmedi();
}

void HeroAI::attack4() {
    if (MaySummon(gameObject)) CreateClone();
}

void HeroAI::attack5() { CircleAttackHitsource(CalcAngleToTarget()); }

void HeroAI::counter() {
    // The guard drops before the swing starts. Without a driver there is no guard to lower, and
    // the swing below does nothing either.
    if (AIAction* ai = aIAction.Get()) ai->nowDefense = false;
    CircleAttackHitsource(CalcAngleToTarget());
}

void HeroAI::CircleAttackHitsource(float angle) {
    AIAction* ai = aIAction.Get();
    // Checked before anything is shown, so a missing hit source or driver gives neither a trail
    // nor a blow.
    if (!hitSourceObj.Get() || !ai) return;
    // The hit source and the trail get the same angle, which keeps the visible swing and the zone
    // that hurts facing one way.
    TurnHitSource(angle);
    ShowNormalAttackEffect(ai->targetVector, "enemyAttackHeavy");
    ShowBossEffect(kSlashKey, BossPosition(), angle, glm::vec3(0.0f), kSlashSeconds, false);
    SwingHitSource({kSwingReach, kSwingOutSeconds, kSwingHoldSeconds, kSwingRadius});
}

void HeroAI::CircleAttackImmedi() {
    GameObject* source = hitSourceObj.Get();
    if (auto* sphere = SphereOf(source)) sphere->SetEnabled(true);
    engine::Ref<HeroAI> self(this);
    // The delay is a tween and not a routine of this AI, so stopping the AI's routines during the
    // strike does not leave the collider on. The callback goes through a Ref because the AI may be
    // destroyed within the 0.2 s.
    auto sequence = engine::Sequence::Create().AppendInterval(kCloseStrikeSeconds).AppendCallback([self] {
        if (self) self->ResetCollider();
    });
    if (source) sequence.SetTarget(source);
}

// Clones carry this AI too; requiring the first place in the group keeps a clone from summoning
// while another living unit stands before it.
bool HeroAI::MaySummon(const GameObject* unit) {
    const GameObject* group = unit ? unit->Parent() : nullptr;
    if (!group) return false;
    // A unit that is being removed has already left the group.
    const GameObject* first = nullptr;
    size_t units = 0;
    for (size_t i = 0; i < group->ChildCount(); ++i) {
        const GameObject* child = group->Child(i);
        if (!child || child->IsDestroying()) continue;
        if (!first) first = child;
        ++units;
    }
    // The limit is tested before the summon: with the boss and two clones (3 units) it still goes
    // ahead and makes a fourth, and with 4 units it is refused. If the first unit goes, the next
    // in order passes the second test.
    return units <= kHeroSummonGroupLimit && first == unit;
}

UnitData HeroAI::CloneStats(const UnitData& boss) {
    UnitData clone;
    clone.name = boss.name;
    clone.type = "clone";
    // std::nearbyint under the default rounding mode sends halves to the even neighbour.
    clone.power = static_cast<float>(std::nearbyint(boss.power / 10.0f));
    // Taken from the maximum health, so a wounded boss makes clones as strong as a fresh one. A
    // maximum of 250 gives 25; a maximum of 4 rounds to 0 and is raised to 1.
    clone.health = clone.health100 = std::max(1.0f, static_cast<float>(std::nearbyint(boss.health100 / 10.0f)));
    clone.speed = boss.speed > 0.0f ? boss.speed : 1.0f;
    return clone;
}

GameObject* HeroAI::CreateClone() {
    AIAction* boss = aIAction.Get();
    GameObject* group = gameObject->Parent();
    if (!boss || !group) return nullptr;
    // Created inside the boss's own group, where MaySummon counts it from the next summon on.
    GameObject* clone = engine::Prefabs::Instantiate(kHeroCloneTemplate, group);
    auto* action = clone ? clone->GetComponent<EnemyAction>() : nullptr;
    if (!action) {
        engine::Log::Error("분신 틀 \"psuedoEgoClone\" 을 만들 수 없어 소환하지 않습니다");
        // An object without an EnemyAction cannot take the stats below, so it is removed again
        // before the enemy count has been touched.
        if (clone) engine::Destroy(clone);
        return nullptr;
    }
    // Counted once here; its death step takes it off again.
    if (MainBattleManager* battle = MainBattleManager::Instance()) battle->netTotalEnemy += 1;
    if (EffectManager* effects = EffectManager::Instance())
        effects->ShowEffect("enemyCreate", false, clone, glm::vec3(0.0f), kCloneShowSeconds);
    engine::Random& random = engine::Random::Game();
    // Two separate statements fix the order of the draws, x before z; as arguments of one call
    // their order would be unspecified.
    const float dx = random.Range(-kCloneSpread, kCloneSpread);
    const float dz = random.Range(-kCloneSpread, kCloneSpread);
    clone->transform.SetPosition(BossPosition() + glm::vec3(dx, 0.0f, dz));
    const UnitData stats = CloneStats(boss->unitData);
    // Four stats are overwritten one by one, so the name and type the clone's own template gave it
    // stay.
    UnitData& data = action->unitData;
    data.power = stats.power;
    data.health = stats.health;
    data.health100 = stats.health100;
    data.speed = stats.speed;
    action->isSummon = true;
    return clone;
}
