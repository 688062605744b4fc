// The attack AI of "soulMaker", and the look of its soul slash, its ground blast and the red aura of
// its strengthened allies.
#include "combat/enemies/SoulMakerAI.h"

#include <cmath>

#include <glm/gtc/constants.hpp>

#include "combat/enemies/AttackParts.h"
#include "combat/enemies/EnemyAction.h"
#include "combat/enemies/EnemyHitSourceColliderScript.h"
#include "combat/enemies/ProjectileMover.h"
#include "combat/state/MainBattleManager.h"
#include "combat/units/AIAction.h"
#include "combat/units/EffectManager.h"
#include "combat/units/EffectSparks.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/render/ShapeVisual.h"
#include "engine/render/SpriteVisual.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"

using engine::Color;
using engine::GameObject;
using namespace attackparts;

namespace {

// The soul colours: ghost green for the souls it commands, deep violet for its robe, and the red of
// the strength it lends.
const Color kSoul{0.35f, 1.0f, 0.55f, 1.0f};
const Color kSoulPale{0.75f, 1.0f, 0.8f, 1.0f};
const Color kSoulDark{0.05f, 0.2f, 0.08f, 1.0f};
const Color kShadow{0.06f, 0.02f, 0.08f, 1.0f};
const Color kViolet{0.55f, 0.25f, 0.9f, 1.0f};
const Color kBuffRed{1.0f, 0.18f, 0.12f, 1.0f};

constexpr float kShotHeight = 1.2f;  // the slash flies at the boss's chest
constexpr float kSlashSpeed = 8.0f;

std::string Key(const char* name) { return BossTemplateKey(SoulMakerAI::kUnitKey, name); }

// The slash: a green crescent of glowing blades across its flight (+z), its horns trailing, with a
// stream of soul sparks behind it.
GameObject* BuildSlash(GameObject* parent) {
    GameObject* shot = MakeAttackRoot("slashAttack", parent, true);
    constexpr int kBlades = 9;
    constexpr float kArcRadius = 0.9f, kArcDegrees = 140.0f;
    for (int i = 0; i < kBlades; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(kBlades - 1);
        const float a = glm::radians(-kArcDegrees * 0.5f + kArcDegrees * t);
        GameObject* blade = GameObject::Create("blade", shot);
        // Thickest in its middle, tapering to the two horns.
        const float thickness = 0.08f + 0.22f * std::sin(t * glm::pi<float>());
        blade->transform.localPosition = {kArcRadius * std::sin(a), kShotHeight, kArcRadius * (std::cos(a) - 1.0f)};
        blade->transform.localEulerAngles = {0.0f, glm::degrees(a), 0.0f};
        AddGlowBox(blade, {0.4f, 0.08f, thickness}, glm::vec3(0.0f), i % 2 == 0 ? kSoul : kSoulPale, kSoul);
    }
    GameObject* trail = GameObject::Create("trail", shot);
    trail->transform.localPosition = {0.0f, kShotHeight, -0.4f};
    AddSparks(trail, kSoul, 14, 0.3f, 0.6f, 0.16f, true);
    auto* sphere = shot->AddComponent<engine::SphereCollider>();
    sphere->isTrigger = true;
    sphere->radius = 0.6f;
    sphere->center = {0.0f, kShotHeight, 0.0f};
    AddBody(shot, false, false);
    auto* mover = shot->AddComponent<ProjectileMover>();
    mover->speed = kSlashSpeed;
    mover->hit = Key("slashHit");
    AddHitSource(shot, true);
    return FinishAttack(shot);
}

// The ground blast: a black pit ringed with green fire, green and black cinders bursting out of it.
// Its collider is off until the attack switches it on.
GameObject* BuildExplosion(GameObject* parent) {
    GameObject* blast = MakeAttackRoot("explosion", parent, true);
    auto* shape = blast->AddComponent<engine::ShapeVisual>();
    shape->Add(Disc(2.0f * SoulMakerAI::kBlastRadius + 0.4f, 0.03f, kSoul, 20));
    shape->Add(Disc(2.0f * SoulMakerAI::kBlastRadius - 0.3f, 0.05f, kShadow, 20));
    shape->Add(Disc(1.0f, 0.07f, kSoulDark, 12));
    shape->SetEmission(Shine(kSoul, 0.3f));
    GameObject* flame = GameObject::Create("flame", blast);
    flame->transform.localPosition = {0.0f, 0.4f, 0.0f};
    AddGlowBox(flame, {0.9f, 0.8f, 0.9f}, glm::vec3(0.0f), kSoulDark, kSoul);
    GameObject* green = GameObject::Create("cinders", blast);
    green->transform.localPosition = {0.0f, 0.5f, 0.0f};
    AddSparks(green, kSoul, 28, 0.6f, 4.0f, 0.3f);
    GameObject* black = GameObject::Create("smoke", blast);
    black->transform.localPosition = {0.0f, 0.5f, 0.0f};
    AddSparks(black, kShadow, 18, 0.8f, 2.5f, 0.45f);
    auto* sphere = blast->AddComponent<engine::SphereCollider>();
    sphere->isTrigger = true;
    sphere->radius = SoulMakerAI::kBlastRadius;
    sphere->center = {0.0f, 0.5f, 0.0f};
    sphere->SetEnabled(false);
    AddBody(blast, true, false);
    AddHitSource(blast, false);
    return FinishAttack(blast);
}

// The strength lent to an ally: a red aura at its feet with red sparks rising off it. Its root is shown
// below the ally's root, so the aura stands that much higher in it. A visual only.
GameObject* BuildPowerBuff(GameObject* parent) {
    GameObject* buff = MakeAttackRoot("powerBuff", parent, true);
    const float feet = SoulMakerAI::kBuffLowered;
    auto* shape = buff->AddComponent<engine::ShapeVisual>();
    shape->Add(Disc(1.6f, feet + 0.04f, kBuffRed, 16));
    shape->SetEmission(Shine(kBuffRed, 0.5f));
    GameObject* glow = GameObject::Create("aura", buff);
    glow->transform.localPosition = {0.0f, feet + 0.9f, 0.0f};
    auto* sprite = glow->AddComponent<engine::SpriteVisual>();
    sprite->spriteKey = "round";
    sprite->label = " ";
    sprite->size = {1.5f, 2.0f};
    sprite->color = {1.0f, 0.2f, 0.12f, 0.45f};
    GameObject* rising = GameObject::Create("rising", buff);
    rising->transform.localPosition = {0.0f, feet + 0.2f, 0.0f};
    auto* sparks = AddSparks(rising, kBuffRed, 24, 0.8f, 0.6f, 0.18f, true);
    sparks->gravity = -3.0f;  // the sparks float upward
    return FinishAttack(buff);
}

// The slash's impact: a puff of soul sparks.
GameObject* BuildSlashHit(GameObject* parent) {
    GameObject* hit = MakeAttackRoot("slashHit", parent, true);
    hit->transform.localPosition = {0.0f, kShotHeight, 0.0f};
    AddSparks(hit, kSoul, 16, 0.35f, 3.0f, 0.22f);
    return FinishAttack(hit);
}

// The swing: a fan of violet and green sparks.
GameObject* BuildSwing(GameObject* parent) {
    GameObject* swing = GameObject::Create("swing", parent);
    AddSparks(swing, kViolet, 18, 0.4f, 2.5f, 0.22f);
    GameObject* souls = GameObject::Create("souls", swing);
    AddSparks(souls, kSoul, 10, 0.4f, 2.0f, 0.18f);
    return swing;
}

}  // namespace

SoulMakerAI::SoulMakerAI() {
    attackEffectDic = {{"slashAttack", Key("slashAttack")},
                       {"explosion", Key("explosion")},
                       {"powerBuff", Key("powerBuff")}};
}

const engine::MethodTable<SoulMakerAI>& SoulMakerAI::Methods() {
    static const engine::MethodTable<SoulMakerAI> table{
        {"attack0", &SoulMakerAI::attack0}, {"attack1", &SoulMakerAI::attack1}, {"attack2", &SoulMakerAI::attack2},
        {"attack3", &SoulMakerAI::attack3}, {"attack4", &SoulMakerAI::attack4},
    };
    return table;
}

std::vector<std::string> SoulMakerAI::Animations() {
    return {"idle", "run", "hit", "finish", "hitBlink", "attack0", "attack1", "attack2", "attack3", "attack4"};
}

void SoulMakerAI::Furnish(GameObject* unit) { unit->AddComponent<SoulMakerAI>(); }

void SoulMakerAI::RegisterTemplates() {
    engine::Prefabs::Register(Key("slashAttack"), BuildSlash);
    engine::Prefabs::Register(Key("explosion"), BuildExplosion);
    engine::Prefabs::Register(Key("powerBuff"), BuildPowerBuff);
    engine::Prefabs::Register(Key("slashHit"), BuildSlashHit);
    engine::Prefabs::Register(Key("swing"), BuildSwing);
}

void SoulMakerAI::SetUp() {
    // The swing's sparks are a character effect of this boss's own.
    if (EffectManager* effects = EffectManager::Instance(); effects && !effects->CharacterPool("swing")) {
        effects->effectDictionary.emplace_back("swing", Key("swing"));
        effects->SetInit();
    }
    BossAI::SetUp();
}

SoulMakerAI::Choice SoulMakerAI::ChooseAttack(float d, int n, int a, int b) {
    if (d < kCloseDistance) {
        if (a <= 29 && n <= kCrowdedGroup) return {"attack1", false};
        if (a >= 30 && a <= 64) return {"attack0", false};
        return {"attack4", false};
    }
    if (d < kSlashDistance && b >= 51) return {"attack3", false};
    if (n <= 1) return {"attack1", false};
    if (a <= 10) return {"attack3", true};
    if (a <= 50) return {"attack2", true};
    return {n > kCrowdedGroup ? "attack3" : "attack1", true};
}

int SoulMakerAI::GroupCount() const {
    const GameObject* group = gameObject->Parent();
    if (!group) return 1;
    int units = 0;
    for (size_t i = 0; i < group->ChildCount(); ++i) {
        const GameObject* child = group->Child(i);
        // A unit whose removal has begun has left the group.
        if (child && !child->IsDestroying()) ++units;
    }
    return units;
}

std::string SoulMakerAI::SoulMakerRestrict() {
    engine::Random& random = engine::Random::Game();
    const int a = random.Range(0, 100);
    const int b = random.Range(0, 100);
    const AIAction* ai = aIAction.Get();
    const float d = ai ? ai->targetDistance : 0.0f;
    const Choice choice = ChooseAttack(d, GroupCount(), a, b);
    if (choice.drawsUnused) static_cast<void>(random.Range(0, 100));
    return choice.key;
}

std::string SoulMakerAI::RestrictPattern(const std::string& /*drawn*/, const AttackPatternTable& /*table*/) {
    return SoulMakerRestrict();
}

GameObject* SoulMakerAI::SetAttackerBullet(const std::string& bulletName, float fireRotation, const glm::vec3& offset,
                                           float resetTime) {
    return ShowBossEffect(bulletName, BossPosition(), fireRotation, offset, resetTime, true);
}

void SoulMakerAI::attack0() {
    CircleAttackHitsource(CalcAngleToTarget(), "swing", {kSwingReach, kSwingStep, kSwingStep, kSwingRadius});
}

void SoulMakerAI::attack1() {
    const int index = engine::Random::Game().Range(0, static_cast<int>(attack1SummonEnemyArr.size()));
    const std::string& key = attack1SummonEnemyArr[static_cast<size_t>(index)];
    // The group's bound holds at the summon itself too: units may have joined since the choice.
    if (GroupCount() > kCrowdedGroup) {
        engine::Log::Infof("적 그룹이 가득 차 {} 소환을 건너뜀", key);
        return;
    }
    MainBattleManager* battle = MainBattleManager::Instance();
    if (!battle || !battle->createEnemyOnTile) {
        engine::Log::Warningf("전투 맵이 없어 {} 을(를) 소환할 수 없음", key);
        return;
    }
    battle->createEnemyOnTile(key, true);
}

void SoulMakerAI::attack2() {
    const int a = engine::Random::Game().Range(0, 100);
    PlaySound("enemyBuff");
    GameObject* group = gameObject->Parent();
    if (!group) return;
    EffectManager* effects = EffectManager::Instance();
    // The group's units from the second on; the boss lends nothing to itself wherever it stands.
    std::vector<engine::Ref<EnemyAction>> allies;
    for (size_t i = 1; i < group->ChildCount(); ++i) {
        GameObject* child = group->Child(i);
        if (!child || child == gameObject || child->IsDestroying()) continue;
        if (auto* unit = child->GetComponent<EnemyAction>()) allies.emplace_back(unit);
    }
    for (const auto& ally : allies) {
        EnemyAction* unit = ally.Get();
        if (!unit) continue;
        if (a <= kHealLastDraw) {
            unit->RecoverHealthRatio(kHealPercent);
            continue;
        }
        unit->PowerBuff();
        if (effects) {
            const glm::vec3 feet = unit->transform().Position() - glm::vec3(0.0f, kBuffLowered, 0.0f);
            effects->ShowAttackEffectWithSetParent(feet, unit->gameObject, "powerBuff", glm::vec3(0.0f), glm::vec3(0.0f),
                                                   kBuffSeconds, Key("powerBuff"));
        }
    }
}

void SoulMakerAI::attack3() {
    PlaySound("rangeMini");
    const float fireRotation = CalcAngleToTarget();
    const float a = glm::radians(fireRotation);
    SetAttackerBullet("slashAttack", fireRotation, {std::sin(a) * kSlashAhead, 0.0f, std::cos(a) * kSlashAhead},
                      kSlashSeconds);
}

glm::vec3 SoulMakerAI::LeapDirection(const glm::vec3& boss, const glm::vec3& hero, const glm::vec3& facing) {
    const glm::vec3 away = Normalize(boss - hero);
    if (away != glm::vec3(0.0f)) return away;
    const glm::vec3 back = Normalize(-facing);
    return back != glm::vec3(0.0f) ? back : glm::vec3(0.0f, 0.0f, -1.0f);
}

engine::Routine SoulMakerAI::DisableCollider(engine::Ref<engine::Collider> collider, float time) {
    co_await engine::Wait(time);
    if (engine::Collider* c = collider.Get()) c->SetEnabled(false);
}

void SoulMakerAI::attack4() {
    PlaySound("moratoriumRange");
    AIAction* ai = aIAction.Get();
    if (ai) ai->CheckTargetAndMirrorUnit(false);
    // The blast is placed before the leap moves the boss: it stays where the boss stood.
    const glm::vec3 here = BossPosition();
    const glm::vec3 heroAt = ai ? ai->targetPos : here;
    MoveAfterAction(false, LeapDirection(here, heroAt, transform().Forward()), kLeapDistance, kLeapSeconds,
                    engine::Ease::OutQuint);
    GameObject* blast = ShowBossEffect("explosion", here, 0.0f, glm::vec3(0.0f), kBlastSeconds, false);
    if (!blast) return;
    auto* collider = blast->GetComponent<engine::Collider>();
    if (!collider) return;
    collider->SetEnabled(true);
    const engine::Ref<engine::Collider> ref(collider);
    // The switch-off runs on the battle, not on this AI: a hit that stops the boss's routines must not
    // leave the blast hurting until it goes back to its pool.
    if (MainBattleManager* battle = MainBattleManager::Instance())
        battle->ExternalRoutineStarter(
            [ref] {
                if (engine::Collider* c = ref.Get()) c->SetEnabled(false);
            },
            kBlastHurts);
    else
        StartRoutine(DisableCollider(ref, kBlastHurts));
}
