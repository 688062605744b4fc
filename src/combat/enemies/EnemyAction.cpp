// The enemy unit: hit stun, the death step, obstacle avoidance, the floating gauge and status effects.
#include "combat/enemies/EnemyAction.h"

#include <algorithm>
#include <cmath>

#include "combat/enemies/EnemyRigController.h"
#include "combat/state/MainBattleManager.h"
#include "combat/units/EffectManager.h"
#include "core/events/EventManager.h"
#include "core/state/GameMath.h"
#include "core/state/MainManager.h"
#include "engine/anim/Skeleton.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "items/HeroStats.h"

using engine::GameObject;

namespace {

constexpr float kBindExtraSeconds = 1.0f;     // a bound unit stays still this long after its effect
constexpr float kPoisonTickSeconds = 3.0f;    // times the battle's time scale
constexpr float kHitboxPauseSeconds = 0.2f;   // one swing never hits the same enemy twice
constexpr float kObstacleProbe = 1.0f;        // how far ahead a walking enemy looks for walls
constexpr float kObstacleSeconds = 1.0f;      // how long a sidestep lasts
constexpr float kObstacleNearTarget = 4.0f;   // nearer than this, a sidestep may change side

// The level sets both the length of a bind and the damage of a poison tick; without a HeroStats it
// is 0, so a bind lasts only kBindExtraSeconds and poison takes nothing.
int NormalSkillLevel() {
    HeroStats* hero = HeroStats::Instance();
    return hero ? hero->equipSkillNormalLevel : 0;
}


}  // namespace

// The hit box is found by its place as child 1, so the order of the unit's children matters; it
// stays inactive until SetUp shows it.
void EnemyAction::Awake() {
    hitBoxObj = gameObject->Child(1);
    if (GameObject* box = hitBoxObj.Get()) box->SetActive(false);
}

// The hero's group, child 1 of this unit's grandparent, must be set before FindInitComponent,
// which reads userAction out of it.
void EnemyAction::SetUp() {
    AIAction::SetUp();
    if (GameObject* parent = gameObject->Parent(); parent && parent->Parent()) oppositeGroup = parent->Parent()->Child(1);
    CreateMinimapDot();
    FindInitComponent();
    if (GameObject* box = hitBoxObj.Get()) box->SetActive(true);
    obstacleRoutine = StartRoutine(ObstacleDetectRoutine());
}

void EnemyAction::FindInitComponent() {
    if (unitData.type != "boss") {
        hPGaugeGroup = gameObject->FindChild("HPGauge");
        if (GameObject* gauge = hPGaugeGroup.Get()) {
            hPGaugeRed = gauge->FindChild("hpGaugeRed");
            hPGaugeWhite = gauge->FindChild("hpGaugeWhite");
        }
    }
    hitBoxObj = gameObject->Child(1);
    hitBoxCollider = hitBoxObj ? hitBoxObj->GetComponent<engine::SphereCollider>() : nullptr;
    if (GameObject* group = oppositeGroup.Get(); group && group->Child(0))
        userAction = group->Child(0)->GetComponent<AIAction>();
}

void EnemyAction::EnemyTick() {
    AIAction::Tick();
    // With needHittingDelay at 0.5 the stun ends on the first step whose sum goes past 0.5. A call
    // to ResetHittingTime during the stun starts the count again and so prolongs it.
    if (isHitting) {
        isHittingTime += engine::Time::deltaTime;
        if (isHittingTime > needHittingDelay) {
            ResetHitStatusMethod();
            isHittingTime = 0.0f;
        }
    } else {
        isHittingTime = 0.0f;
    }
    if (unitData.health <= 0 && !check) DeathStep();
    if (unitData.type != "boss") FaceGauge();
}

// A first roll of 29 drops something and 30 drops nothing; the second roll then gives a crystal
// below 10, material from 10 to 19 and cash from 20 up.
const char* EnemyAction::LootForRolls(bool summon, bool tutorial, int r1, int r2) {
    if (summon || tutorial || r1 >= kLootDropPercent) return "";
    if (r2 < 10) return "itemCrystal";
    if (r2 < 20) return "itemMaterial";
    return "itemCash";
}

void EnemyAction::DeathStep() {
    // Set before anything else, because the unit stays in the scene for kEnemyRemoveSeconds with
    // its health at or below zero, and each further tick would otherwise count the death again.
    check = true;
    MainBattleManager* battle = MainBattleManager::Instance();
    if (battle) battle->netTotalEnemy -= 1;
    if (hitSourceCollider) hitSourceCollider->SetEnabled(false);
    if (GameObject* box = gameObject->Child(1)) box->SetActive(false);
    gameObject->SetLayer(kDeadEnemyLayer);
    MainManager* main = MainManager::Instance();
    bool tutorial = main && main->isTutorial;
    int r1 = engine::Random::Game().Range(0, 100);
    if (!isSummon && !tutorial && r1 < kLootDropPercent) {
        int r2 = engine::Random::Game().Range(0, 100);
        if (EffectManager* effects = EffectManager::Instance())
            effects->ShowItem(LootForRolls(isSummon, tutorial, r1, r2), gameObject, kLootShowSeconds);
    }
    EventManager::Instance().Broadcast("mission_f", unitData.name);
    StartRoutine(RemoveRoutine());
}

engine::Routine EnemyAction::RemoveRoutine() {
    co_await engine::Wait(kEnemyRemoveSeconds);
    DeleteMinimapDot();
    engine::Destroy(gameObject);
}

void EnemyAction::FaceGauge() {
    GameObject* gauge = hPGaugeGroup.Get();
    if (!gauge) return;
    if (GameObject* camera = thisCamera.Get()) gauge->transform.SetRotation(camera->transform.Rotation());
    // The red bar shows the share of health left.
    if (GameObject* red = hPGaugeRed.Get()) {
        // Health 30 of 120 gives a bar scale of 0.25. The clamp keeps a health below zero from
        // mirroring the bar, and a maximum of zero gives an empty bar instead of a division by
        // zero.
        float share = unitData.health100 > 0 ? std::clamp(unitData.health / unitData.health100, 0.0f, 1.0f) : 0.0f;
        red->transform.localScale.x = share;
    }
}

void EnemyAction::FindTarget() {
    AIAction::FindTarget();
    if (detectUser) FindTargetNearest(false);
}

// Ends the stun and puts the skeleton back to the rig's initial time scale, so that a speed
// changed during the hit does not stay.
void EnemyAction::ResetHitStatusMethod() {
    isHitting = false;
    StartSetIsEngageFalse();
    nowTargetLock = false;
    auto* rig = gameObject->GetComponent<EnemyRigController>();
    if (rig) {
        rig->IdleAnimation();
        if (engine::Skeleton* skeleton = rig->skelAni.Get()) skeleton->timeScale = rig->initTimeScale;
    }
}

engine::Routine EnemyAction::ObstacleDetectRoutine() {
    for (;;) {
        // A zero direction would give the ray nowhere to point, so a unit without a heading waits
        // here.
        co_await engine::WaitUntil([this] { return targetVector != glm::vec3(0.0f); });
        engine::PhysicsWorld* physics = engine::PhysicsWorld::Find();
        engine::RaycastHit hit;
        glm::vec3 here = transform().Position();
        if (physics && physics->Raycast(engine::Ray{here, targetVector}, kObstacleProbe, 1u << kObstacleLayer, hit)) {
            fixDirection = true;
            checkObstacle = true;
            glm::vec3 n = hit.normal;
            glm::vec3 tp = targetPos - hit.point;
            glm::vec3 d = targetPos - here;
            if (avoidMoveVector == glm::vec3(0.0f) || oldNormalVector != n) fixDirection = false;
            // The larger part of the wall's normal picks the axis to slide along: with normal (1,
            // 0, 0), a hit at z 2 and a target at z 5, tp.z is 3 and the sidestep goes toward +z.
            if (std::fabs(n.x) > std::fabs(n.z)) {
                int s = tp.z < 0 ? -1 : 1;
                avoidAffi = s;
                if (d.z > kObstacleNearTarget) fixDirection = false;
                if (!fixDirection) avoidMoveVector = {0.0f, 0.0f, static_cast<float>(s)};
            } else {
                int s = tp.x < 0 ? -1 : 1;
                avoidAffi = s;
                if (d.x > kObstacleNearTarget) fixDirection = false;
                if (!fixDirection) avoidMoveVector = {static_cast<float>(s), 0.0f, 0.0f};
            }
            oldNormalVector = n;
        } else {
            fixDirection = false;
        }
        // Reached after a hit and a miss alike, so a walking unit probes about once a second, and
        // checkObstacle stays set for that time after a hit.
        co_await engine::Wait(kObstacleSeconds);
        checkObstacle = false;
    }
}

// --- Status effects ---

void EnemyAction::DisableHitbox() {
    engine::SphereCollider* box = hitBoxCollider.Get();
    if (!box) return;
    box->SetEnabled(false);
    engine::Ref<engine::SphereCollider> ref(box);
    // The collider is a parameter and not a capture, because the lambda object is gone after this
    // statement while the routine lives on. It is tested after the wait since the box may have
    // been destroyed meanwhile.
    StartRoutine([](engine::Ref<engine::SphereCollider> collider) -> engine::Routine {
        co_await engine::Wait(kHitboxPauseSeconds);
        if (collider) collider->SetEnabled(true);
    }(ref));
}

void EnemyAction::SetBind() {
    isBind = true;
    // At level 2 and time scale 1 the effect lasts 2 seconds and the bind 3.
    float t = MainBattleManager::NormalTimeScale() * static_cast<float>(NormalSkillLevel());
    // A missing "bind" effect only leaves the unit without its look: it is still freed in time.
    if (EffectManager* effects = EffectManager::Instance())
        effects->ShowAttackEffectWithSetParent(transform().Position(), effectGroup.Get(), "bind", glm::vec3(0.0f),
                                               glm::vec3(0.0f), t);
    StartRoutine([](EnemyAction* self, float seconds) -> engine::Routine {
        co_await engine::Wait(seconds);
        self->isBind = false;
    }(this, t + kBindExtraSeconds));
}

void EnemyAction::SetPoison() {
    if (EffectManager* effects = EffectManager::Instance())
        effects->ShowAttackEffect(transform().Position(), "poison", glm::vec3(0.0f), glm::vec3(0.0f), 1.0f);
    // A unit already poisoned only shows the effect again; a second routine would double the
    // damage.
    if (isPoison) return;
    isPoison = true;
    poisonRoutine = StartRoutine(PoisonRoutine());
}

engine::Routine EnemyAction::PoisonRoutine() {
    for (;;) {
        // The wait comes first, so the first damage falls one full tick after the poisoning; time
        // scale and level are read anew each round.
        co_await engine::Wait(kPoisonTickSeconds * MainBattleManager::NormalTimeScale());
        float level = static_cast<float>(NormalSkillLevel());
        float before = unitData.health;
        unitData.health -= level;
        ShowDmgNumber(level, 0.0f);
        auto* rig = gameObject->GetComponent<EnemyRigController>();
        if (rig) rig->HitBlinkByPoison();
        // Only the tick that takes health from above zero to zero or below plays the finish: at
        // level 2, health 5 goes to 3, 1 and -1 and the third tick ends the routine. The death
        // step itself is left to EnemyTick.
        if (before > 0 && unitData.health <= 0) {
            if (rig) rig->FinishAnimation();
            co_return;
        }
    }
}

// The rounded value is stored, so a further buff builds on it: 8 becomes 10, and the next buff
// rounds 12.5.
void EnemyAction::PowerBuff() { unitData.power = static_cast<float>(RoundHalfEven(unitData.power * 1.25f)); }

// The percentage is of the current health, not of the maximum: 50 percent at 40 of 100 gives 60,
// and a health of zero stays zero.
void EnemyAction::RecoverHealthRatio(float percent) {
    unitData.health = std::clamp(unitData.health * (1.0f + percent / 100.0f), 0.0f, unitData.health100);
    ShowRecoverEffect();
}

// Adds a flat amount and stops at the maximum: 30 added to 90 of 100 gives 100.
void EnemyAction::RecoverHealthValue(float value) {
    unitData.health = std::clamp(unitData.health + value, 0.0f, unitData.health100);
    ShowRecoverEffect();
}

void EnemyAction::ShowRecoverEffect() {
    if (EffectManager* effects = EffectManager::Instance()) {
        glm::vec3 p = transform().Position();
        effects->ShowAttackEffectWithSetParent({p.x, p.y - 0.8f, p.z}, gameObject, "heal", glm::vec3(0.0f), glm::vec3(0.0f),
                                               2.0f);
    }
}
