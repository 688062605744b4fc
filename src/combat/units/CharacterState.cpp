// The hero's states: their transitions, the combo with its recovery and window, the parry counter,
// the dash, the guard, the skill cast's frame and the knock-down.
#include "combat/units/CharacterState.h"

#include <algorithm>
#include <cmath>

#include "combat/state/MainBattleManager.h"
#include "combat/units/EffectManager.h"
#include "combat/units/RigController.h"
#include "combat/units/UserAction.h"
#include "combat/units/UserController.h"
#include "core/events/RoutineManager.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenSystem.h"
#include "items/HeroStats.h"

using engine::GameObject;

// The shared states, in the order the game makes them.
CharacterMove CharacterState::characterMove;
CharacterAttack CharacterState::characterAttack;
CharacterIdle CharacterState::characterIdle;
CharacterDash CharacterState::characterDash;
CharacterDefense CharacterState::characterDefense;
CharacterSkill CharacterState::characterSkill;
CharacterDown CharacterState::characterDown;

namespace {

constexpr float kGateSlack = 0.1f;         // added to every recovery
constexpr float kComboWindowSlack = 0.2f;  // added to every combo window
constexpr float kHitSourceResetSeconds = 0.1f;
constexpr float kHitSourceReach = 2.0f;    // local x of the hit source during a normal attack
constexpr float kHitSourceMoveSeconds = 0.1f;
constexpr float kHitSourceRadius = 0.5f;
constexpr float kLungeTargetDistance = 2.5f;
constexpr float kFinishLungeDistance = 1.0f;
constexpr float kFinishLungeSeconds = 0.5f;
constexpr float kAttackEffectSeconds = 0.5f;
constexpr float kDefaultAttackSpeed = 0.85f;
constexpr float kGuardLeastSp = 0.1f;
constexpr int kExpertSkillLevel = 4;

void SetHeroStat(std::string_view key, float value) {
    if (HeroStats* stats = HeroStats::Instance()) stats->finalStat.Set(key, value);
}

bool MoveIsZero(const UserAction& user) { return user.MoveVector() == glm::vec3(0.0f); }

// The way the hero faces: right unless the figure is mirrored to the left.
glm::vec3 FacingVector() {
    const MainBattleManager* battle = MainBattleManager::Instance();
    return {battle && battle->vectorAffi < 0 ? -1.0f : 1.0f, 0.0f, 0.0f};
}

void SetColliderEnabled(GameObject* object, bool enabled) {
    if (!object) return;
    for (const auto& c : object->Components())
        if (auto* collider = dynamic_cast<engine::Collider*>(c.get())) collider->SetEnabled(enabled);
}

}  // namespace

void BattleDelayCall(UserAction& user, std::function<void()> action, float seconds) {
    if (RoutineManager* routines = RoutineManager::Instance())
        routines->DelayCall(std::move(action), seconds);
    else
        user.ExternalRoutineStarter(std::move(action), seconds);
}

// --- Idle ---

CharacterState* CharacterIdle::KeyInput(UserAction& user) {
    if (user.InputA()) return &characterAttack;
    if (user.InputS()) return &characterIdle;  // no dash from standing
    if (user.InputD() && user.chargingLevel > 0) return &characterSkill;
    if (user.InputW()) return &characterDefense;
    if (!MoveIsZero(user)) return &characterMove;
    return &characterIdle;
}

void CharacterIdle::Enter(UserAction& user) {
    m_userAction = &user;
    user.nowDefense = false;
    if (user.rigController) user.rigController->IdleCharacter();
}

// --- Move ---

CharacterState* CharacterMove::KeyInput(UserAction& user) {
    if (user.InputA()) return &characterAttack;
    if (user.InputS()) return &characterDash;
    if (user.InputD() && user.chargingLevel > 0) return &characterSkill;
    if (user.InputW()) return &characterDefense;
    if (user.stickReleased) return &characterIdle;
    return &characterMove;
}

void CharacterMove::Enter(UserAction& user) {
    m_userAction = &user;
    if (user.userController) user.userController->Move();
}

// --- Defense ---

CharacterState* CharacterDefense::KeyInput(UserAction& user) {
    const bool anyKey = user.keyA || user.keyS || user.keyD || user.keyW;
    const bool released = user.keyUpW || user.upW;
    user.ResetButtonState();
    if (anyKey) return &characterDefense;
    if (released) return &characterIdle;
    return &characterDefense;
}

void CharacterDefense::Enter(UserAction& user) {
    m_userAction = &user;
    user.defenseTime = 0.0f;
    user.nowDefense = user.totalchargingTime >= kGuardLeastSp;
    if (user.rigController) user.rigController->DefenseReady();
}

// --- Attack ---

CharacterState* CharacterAttack::KeyInput(UserAction& user) {
    CharacterState* next = nullptr;
    if (user.InputA()) next = &characterAttack;
    else if (user.InputS()) next = &characterDash;
    else if (user.InputD() && user.chargingLevel > 0) next = &characterSkill;
    else if (user.InputW()) next = &characterDefense;
    if (!next) return &characterAttack;
    user.ResetButtonState();
    return next;
}

void CharacterAttack::Enter(UserAction& user) {
    m_userAction = &user;
    Action();
}

float CharacterAttack::RecoverySeconds() const {
    const size_t step = static_cast<size_t>(std::clamp(actionCombo, 0, kLastComboStep));
    return attackDelayArr[step] * delayAffi + kGateSlack;
}

void CharacterAttack::Action() {
    UserAction* user = m_userAction.Get();
    if (!user) return;
    delayAffi = HeroStats::FinalStatNow("attackSpeed");
    target = user->target;
    targetVector = user->targetVector;
    if (user->afterAttackTime > RecoverySeconds()) {
        user->useSkillNum = 0;
        AttackProcess(false);
    } else {
        SetIdle();  // too early: the press is lost
    }
}

void CharacterAttack::AttackProcess(bool /*immediateGaugeUse*/) {
    CriticalHit();
    AttackAction();
    if (UserAction* user = m_userAction.Get()) user->afterAttackTime = 0.0f;
}

void CharacterAttack::CriticalHit() {
    UserAction* user = m_userAction.Get();
    if (!user) return;
    const float r = engine::Random::Game().Range(0.0f, 100.0f);
    user->m_criticalAffi = r < HeroStats::FinalStatNow("criticalRate") ? HeroStats::FinalStatNow("criticalDamage") + 1.0f : 1.0f;
}

void CharacterAttack::AttackAction() {
    UserAction* user = m_userAction.Get();
    if (!user) return;
    if (user->nowParrying) user->afterAttackTime = 0.0f;
    CheckCombo(user->afterAttackTime);
    if (user->useSkillNum != 0) return;
    NormalAttack();
    if (user->rigController) user->rigController->AttackActionCharacter(actionNum[static_cast<size_t>(actionCombo)]);
    if (engine::SphereCollider* source = user->hitSourceCollider.Get()) source->SetEnabled(true);
    if (actionCombo == kLastComboStep) {
        actionCombo = 0;
        MoveAfterAction(kFinishLungeDistance, kFinishLungeSeconds, engine::Ease::OutQuad);
        user->isFinishAttack = true;
    }
}

void CharacterAttack::CheckCombo(float afterAttackTime) {
    const size_t step = static_cast<size_t>(std::clamp(actionCombo, 0, kLastComboStep));
    const float window = comboOKTime[step] * comboOKTimeAffi + kComboWindowSlack;
    if (afterAttackTime < window) actionCombo += 1;
    else actionCombo = actionCombo != 0 ? 0 : 1;
    actionCombo = std::min(actionCombo, kLastComboStep);
}

void CharacterAttack::NormalAttack() {
    MoveHitSource();
    ShowAttackEffect();
    SetIdle();
}

void CharacterAttack::MoveHitSource() {
    UserAction* user = m_userAction.Get();
    GameObject* source = user ? user->hitsourceColliderObj.Get() : nullptr;
    if (source) engine::DOLocalMoveX(source, kHitSourceReach, kHitSourceMoveSeconds).SetTarget(source);
}

void CharacterAttack::ShowAttackEffect() {
    UserAction* user = m_userAction.Get();
    EffectManager* effects = EffectManager::Instance();
    const MainBattleManager* battle = MainBattleManager::Instance();
    if (!user || !effects) return;
    const glm::vec3 way = battle ? battle->userUnitVector : glm::vec3(0.0f);
    float angle = 0.0f;
    if (glm::length(way) > 1e-6f) {
        const float cosine = std::clamp(glm::dot(glm::normalize(way), glm::vec3(0.0f, 0.0f, -1.0f)), -1.0f, 1.0f);
        angle = glm::degrees(std::acos(cosine));
    }
    if (way.x > 0.0f) angle = -angle;
    const float y = angle + 90.0f;
    // (Our renderer sorts the slash by depth, so the effect needs no drawing order of its own.)
    effects->ShowEffect("userAttackEffect", false, user->gameObject, {0.0f, y, 0.0f}, kAttackEffectSeconds);
}

void CharacterAttack::SetIdle() {
    UserAction* user = m_userAction.Get();
    if (!user) return;
    const float recovery = RecoverySeconds();
    CharacterAttack* self = this;
    user->ExternalRoutineStarter([self] { self->ResetHitSource(); }, kHitSourceResetSeconds);
    user->ExternalRoutineStarter([self] { self->ResetStatus(); }, recovery);
}

void CharacterAttack::ResetHitSource() {
    UserAction* user = m_userAction.Get();
    if (!user) return;
    if (engine::SphereCollider* source = user->hitSourceCollider.Get()) {
        source->SetEnabled(false);
        source->radius = kHitSourceRadius;
    }
    if (GameObject* source = user->hitsourceColliderObj.Get()) {
        engine::TweenSystem::Kill(source);
        source->transform.localPosition = glm::vec3(0.0f);
        source->transform.localScale = glm::vec3(1.0f);
    }
    // Only a skill's cast turns the hit box off; after a normal attack it stays as the hits left it,
    // so the attack never cuts short the no-hit time of a parry, a guarded hit or a fall.
    const bool afterSkill = user->isSkillAttack;
    user->isFinishAttack = false;
    user->isSkillSideEffect = false;
    user->isExSkillSideEffect = false;
    user->nowShowEffect = false;
    user->isSkillAttack = false;
    if (GameObject* box = user->hitboxCollider.Get(); box && afterSkill) box->SetActive(true);
}

void CharacterAttack::ResetStatus() {
    UserAction* user = m_userAction.Get();
    if (!user) return;
    user->nowParrying = false;
    ResetUnitSetting();
    if (SameClass(user->characterState)) {
        if (user->rigController) user->rigController->AfterAction();
        user->SetState(characterIdle);
    }
}

void CharacterAttack::ResetUnitSetting() {
    UserAction* user = m_userAction.Get();
    if (!user || user->specialSkill) return;
    user->dmgAffi = 1.0f;
    // Back to the hero's own attack speed of this battle, not a fixed figure: a booster or worn
    // equipment keeps what it gave.
    SetHeroStat("attackSpeed", user->originAttackSpeed > 0.0f ? user->originAttackSpeed : kDefaultAttackSpeed);
}

void CharacterAttack::MoveAfterAction(float distance, float time, engine::Ease ease) {
    UserAction* user = m_userAction.Get();
    if (!user) return;
    const glm::vec3 move = user->MoveVector();
    glm::vec2 way{move.x, move.z};
    const glm::vec3 here = user->transform().Position();
    // A near target draws the lunge (measured on the ground, as every distance between units).
    if (GameObject* t = target.Get(); t && AIAction::CalcDistance(here, t->transform.Position()) < kLungeTargetDistance)
        way = {targetVector.x, targetVector.z};
    if (glm::length(way) < 1e-6f) {
        const MainBattleManager* battle = MainBattleManager::Instance();
        const glm::vec3 last = battle ? battle->userUnitVector : glm::vec3(0.0f);
        way = {last.x, last.z};
    }
    if (glm::length(way) < 1e-6f) return;
    way = glm::normalize(way);
    const glm::vec3 direction{way.x, 0.0f, way.y};
    const glm::vec3 destination = here + direction * distance;
    MoveStoppedByWalls(user->gameObject, here, direction, distance, {destination.x, here.y, destination.z}, time, ease);
}

void CharacterAttack::ParryingAttack(UserAction& user) {
    m_userAction = &user;
    actionCombo = kLastComboStep;
    user.nowParrying = true;
    Action();
    // The flag only starts the counter's combo clock afresh; left on, every enemy hit until the
    // recovery ends would count as parried, guard or no guard.
    user.nowParrying = false;
}

// --- Dash ---

void CharacterDash::Enter(UserAction& user) {
    m_userAction = &user;
    if (user.rigController) user.rigController->DashCharacter(*this);
    if (GameObject* box = user.hitboxCollider.Get())
        if (auto* collider = box->GetComponent<engine::Collider>()) collider->SetEnabled(false);
}

void CharacterDash::DashAction(GameObject* characterObject) {
    UserAction* user = m_userAction.Get();
    if (!user || !characterObject) return;
    const float range = HeroStats::FinalStatNow("dashRange");
    glm::vec3 way = user->MoveVector();
    way.y = 0.0f;
    if (glm::length(way) < 1e-6f) way = FacingVector();  // no direction: the way the hero faces
    way = glm::normalize(way);
    const glm::vec3 here = characterObject->transform.Position();
    glm::vec3 destination{here.x + range * way.x, 0.0f, here.z + range * way.z};
    if (engine::PhysicsWorld* physics = engine::PhysicsWorld::Find()) {
        for (int layer : {30, 31}) {
            engine::RaycastHit hit;
            if (physics->Raycast(engine::Ray{here, way}, range, 1u << layer, hit)) {
                destination = {hit.point.x, 0.0f, hit.point.z};
                break;
            }
        }
    }
    destination.y = here.y;
    engine::DOMove(characterObject, destination, kDashSeconds)
        .SetEase(engine::Ease::OutQuad)
        .SetFixed(true)
        .SetTarget(characterObject);
    CharacterDash* self = this;
    BattleDelayCall(*user, [self] { self->DashEnd(); }, kDashSeconds);
}

void CharacterDash::DashEnd() {
    UserAction* user = m_userAction.Get();
    if (!user) return;
    if (engine::Rigidbody* body = user->rb.Get()) body->mass = kDashMass;
    SetColliderEnabled(user->hitboxCollider.Get(), true);
    if (engine::Collider* body = user->bodyCollider.Get()) body->SetEnabled(true);
    if (user->rigController) user->rigController->DashEndCharacter();
    engine::Ref<engine::Rigidbody> body = user->rb;
    BattleDelayCall(*user, [body] {
        if (engine::Rigidbody* b = body.Get()) b->mass = kNormalMass;
    }, 0.1f);
}

// --- Skill ---

void CharacterSkill::Enter(UserAction& user) {
    m_userAction = &user;
    if (user.chargingLevel <= 0) {
        engine::Log::Info("SP 불충분");
        user.SetState(characterIdle);
        return;
    }
    CriticalHit();
    user.isSkillAttack = true;
    user.isExSkill = user.chargingLevel >= kExpertSkillLevel;
    user.useSkillNum = user.isExSkill ? kExpertSkillLevel : 1;
    AttackProcess(false);
    // The cast itself: the charge pose, then the strike whose end returns the hero to Idle.
    if (user.rigController) user.rigController->SkillPowerChargeAction(*this);
}

void CharacterSkill::AttackProcess(bool immediateGaugeUse) {
    UserAction* user = m_userAction.Get();
    if (!user) return;
    user->afterAttackTime = 0.0f;
    if (immediateGaugeUse) user->SPGaugeUse();
}

// --- Down ---

void CharacterDown::Enter(UserAction& user) {
    m_userAction = &user;
    if (user.nowSkillCameraAction) user.ResetTimeScale();
    if (RoutineManager* routines = RoutineManager::Instance()) routines->StopAllRoutineInManager();
    if (user.rigController) {
        // A pending switch to Idle (the end of a dash, of the landing) would stand the hero up early.
        user.rigController->CancelInvoke();
        user.rigController->HitAnimation();
    }
    engine::Ref<UserAction> userRef(&user);
    const auto getUp = [userRef] {
        if (UserAction* u = userRef.Get()) u->SetState(characterIdle);
    };
    if (RoutineManager* routines = RoutineManager::Instance())
        routines->DelatCallWithWait(getUp, kGetUpSeconds, &user, false);
    else
        user.ExternalRoutineStarter(getUp, kGetUpSeconds);
    if (GameObject* box = user.hitboxCollider.Get()) box->SetActive(false);
    BattleDelayCall(user, [userRef] {
        UserAction* u = userRef.Get();
        if (!u) return;
        u->ResetHitBoxCollider();
        // A dash cut short by the fall never ended: its hit box and weight come back here.
        SetColliderEnabled(u->hitboxCollider.Get(), true);
        if (engine::Collider* body = u->bodyCollider.Get()) body->SetEnabled(true);
        if (engine::Rigidbody* b = u->rb.Get()) b->mass = CharacterDash::kNormalMass;
    }, kHitBoxOffSeconds);
    user.hitCount += 1;
}
