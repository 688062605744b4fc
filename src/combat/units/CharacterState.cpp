// The hero's states: their transitions, the combo with its recovery and window, the parry counter,
// the dash, the guard, the skill cast's frame and the knock-down.
#include "combat/units/CharacterState.h"

#include <algorithm>
#include <cmath>

#include "combat/state/MainBattleManager.h"
#include "combat/units/BattleHudView.h"
#include "combat/units/EffectManager.h"
#include "combat/units/RigController.h"
#include "combat/units/UserAction.h"
#include "combat/units/UserController.h"
#include "combat/units/UserHitSourceColliderScript.h"
#include "core/events/RoutineManager.h"
#include "core/services/SoundController.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Visual.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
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

// Each shared state is overwritten in place with a freshly built one, so the objects keep their
// addresses: pointers handed out by KeyInput or held by a queued callback still point at live
// states, while the combo step, the cast and buff fields and the held hero go back to their
// initial values.
void CharacterState::ResetSharedStates() {
    characterMove = CharacterMove{};
    characterAttack = CharacterAttack{};
    characterIdle = CharacterIdle{};
    characterDash = CharacterDash{};
    characterDefense = CharacterDefense{};
    characterSkill = CharacterSkill{};
    characterDown = CharacterDown{};
}

namespace {

constexpr float kGateSlack = 0.1f;         // added to every recovery
constexpr float kComboWindowSlack = 0.2f;  // added to every combo window
constexpr float kHitSourceResetSeconds = 0.1f;
// Local to the hit source's parent. Normal attacks and the power charge slide the source out to
// this x, energySteal and poison set it there at once, and ResetHitSource brings it back to zero.
constexpr float kHitSourceReach = 2.0f;    // local x of the hit source during a normal attack
constexpr float kHitSourceMoveSeconds = 0.1f;
// The resting radius. Energy steal, bind and poison widen the sphere to 1.5, 2.3 and 1.0 for their
// strike, and ResetHitSource puts this value back, so a new skill that changes the radius needs
// that call too.
constexpr float kHitSourceRadius = 0.5f;
constexpr float kLungeTargetDistance = 2.5f;
constexpr float kFinishLungeDistance = 1.0f;
constexpr float kFinishLungeSeconds = 0.5f;
constexpr float kAttackEffectSeconds = 0.5f;
constexpr float kDefaultAttackSpeed = 0.85f;
constexpr float kGuardLeastSp = 0.1f;
constexpr int kExpertSkillLevel = 4;

// finalStat belongs to the HeroStats instance and not to a state, so a value written here outlasts
// the state that wrote it. Whoever changes a stat for a while has to save the old figure first and
// write it back on every way out. Without an instance the write is silently dropped.
void SetHeroStat(std::string_view key, float value) {
    if (HeroStats* stats = HeroStats::Instance()) stats->finalStat.Set(key, value);
}

bool MoveIsZero(const UserAction& user) { return user.MoveVector() == glm::vec3(0.0f); }

// The way the hero faces: right unless the figure is mirrored to the left.
glm::vec3 FacingVector() {
    const MainBattleManager* battle = MainBattleManager::Instance();
    return {battle && battle->vectorAffi < 0 ? -1.0f : 1.0f, 0.0f, 0.0f};
}

// Walks the object's own components and switches every collider type among them, not those on its
// children. A null object is accepted and ignored.
void SetColliderEnabled(GameObject* object, bool enabled) {
    if (!object) return;
    for (const auto& c : object->Components())
        if (auto* collider = dynamic_cast<engine::Collider*>(c.get())) collider->SetEnabled(enabled);
}

}  // namespace

// Queues on the RoutineManager when there is one, else on the hero. The choice matters for a fall:
// CharacterDown::Enter stops the manager's routines, so a step queued here may never run, and
// whatever it was to restore must be restored by the Down state as well.
void BattleDelayCall(UserAction& user, std::function<void()> action, float seconds) {
    if (RoutineManager* routines = RoutineManager::Instance())
        routines->DelayCall(std::move(action), seconds);
    else
        user.ExternalRoutineStarter(std::move(action), seconds);
}

// --- Idle ---

CharacterState* CharacterIdle::KeyInput(UserAction& user) {
    // The tests run in order of priority and the first match wins: attack, dash, skill, guard,
    // then movement. D without a charged level is passed over, so D and W together with
    // chargingLevel 0 give the guard.
    if (user.InputA()) return &characterAttack;
    if (user.InputS()) return &characterIdle;  // no dash from standing
    if (user.InputD() && user.chargingLevel > 0) return &characterSkill;
    if (user.InputW()) return &characterDefense;
    if (!MoveIsZero(user)) return &characterMove;
    return &characterIdle;
}

void CharacterIdle::Enter(UserAction& user) {
    m_userAction = &user;
    // CharacterDefense raises this flag on entry and its KeyInput leaves for Idle alone, so this
    // is where a released guard drops.
    user.nowDefense = false;
    if (user.rigController) user.rigController->IdleCharacter();
}

// --- Move ---

CharacterState* CharacterMove::KeyInput(UserAction& user) {
    if (user.InputA()) return &characterAttack;
    if (user.InputS()) return &characterDash;
    if (user.InputD() && user.chargingLevel > 0) return &characterSkill;
    if (user.InputW()) return &characterDefense;
    // Walking ends on the stick's release flag and not on a zero move vector, which is what Idle
    // tests to start walking.
    if (user.stickReleased) return &characterIdle;
    return &characterMove;
}

void CharacterMove::Enter(UserAction& user) {
    m_userAction = &user;
    if (user.userController) user.userController->Move();
}

// --- Defense ---

CharacterState* CharacterDefense::KeyInput(UserAction& user) {
    // Both answers are taken before ResetButtonState, since the reset would otherwise come between
    // the press and its reading.
    const bool anyKey = user.keyA || user.keyS || user.keyD || user.keyW;
    const bool released = user.keyUpW || user.upW;
    user.ResetButtonState();
    // A press outranks a release seen in the same call: with keyA and keyUpW both set the hero
    // keeps guarding. With neither set the guard holds as well, so a release on its own is the way
    // out.
    if (anyKey) return &characterDefense;
    if (released) return &characterIdle;
    return &characterDefense;
}

void CharacterDefense::Enter(UserAction& user) {
    m_userAction = &user;
    user.defenseTime = 0.0f;
    // The guard counts only with at least 0.1 in totalchargingTime. At 0.05 the hero still takes
    // the pose below, but nowDefense stays false. The test is made once, on entry.
    user.nowDefense = user.totalchargingTime >= kGuardLeastSp;
    if (user.rigController) user.rigController->DefenseReady();
}

// --- Attack ---

CharacterState* CharacterAttack::KeyInput(UserAction& user) {
    // Movement is not looked at here: without a button the state returns itself and ResetStatus
    // brings the hero back to Idle when the recovery ends. The buttons are reset only when one of
    // them has chosen the next state.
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
    // Must be read before RecoverySeconds, which multiplies by it. It is read afresh on each
    // press, so a speed buff that starts or ends between two presses counts from the next one.
    delayAffi = HeroStats::FinalStatNow("attackSpeed");
    // The target and its direction are copied at the press, and MoveAfterAction aims the lunge by
    // these copies even if the hero picks another target in the meantime.
    target = user->target;
    targetVector = user->targetVector;
    // actionCombo still holds the step of the previous attack here, so that step's delay is what
    // must have passed. After a finishing blow it is 0 and the first entry applies.
    if (user->afterAttackTime > RecoverySeconds()) {
        // A skill leaves 1 or 4 in this field, and AttackAction stops before the strike unless it
        // is 0.
        user->useSkillNum = 0;
        AttackProcess(false);
    } else {
        SetIdle();  // too early: the press is lost
    }
}

// The order matters: the critical roll comes first so the whole strike shares one factor, and the
// clock is cleared last because AttackAction hands its old value to CheckCombo. Cleared earlier,
// every attack would fall inside the combo window.
void CharacterAttack::AttackProcess(bool /*immediateGaugeUse*/) {
    CriticalHit();
    AttackAction();
    if (UserAction* user = m_userAction.Get()) user->afterAttackTime = 0.0f;
}

void CharacterAttack::CriticalHit() {
    UserAction* user = m_userAction.Get();
    if (!user) return;
    // The comparison is strict, so a rate of 0 gives no critical hit. With criticalRate 25 and
    // criticalDamage 0.5, a roll of 10 sets the factor to 1.5 and a roll of 25 leaves it at 1.0.
    const float r = engine::Random::Game().Range(0.0f, 100.0f);
    user->m_criticalAffi = r < HeroStats::FinalStatNow("criticalRate") ? HeroStats::FinalStatNow("criticalDamage") + 1.0f : 1.0f;
}

void CharacterAttack::AttackAction() {
    UserAction* user = m_userAction.Get();
    if (!user) return;
    // A counter starts its combo clock at zero, so CheckCombo finds it inside the window and keeps
    // the last step that ParryingAttack set, however long ago the previous attack was.
    if (user->nowParrying) user->afterAttackTime = 0.0f;
    CheckCombo(user->afterAttackTime);
    if (user->useSkillNum != 0) return;
    NormalAttack();
    if (user->rigController) user->rigController->AttackActionCharacter(actionNum[static_cast<size_t>(actionCombo)]);
    if (engine::SphereCollider* source = user->hitSourceCollider.Get()) source->SetEnabled(true);
    // The finishing blow lunges and restarts the combo. The reset to 0 has to wait until here:
    // NormalAttack has just measured the recovery by actionCombo, and the rig has picked its
    // animation number by it.
    if (actionCombo == kLastComboStep) {
        actionCombo = 0;
        MoveAfterAction(kFinishLungeDistance, kFinishLungeSeconds, engine::Ease::OutQuad);
        user->isFinishAttack = true;
    }
}

// Counts the combo on. Inside the window the step rises by one; outside it a running combo falls
// to 0, and a combo at 0 goes to 1. So step 1 in time becomes 2, step 2 too late becomes 0, and
// from 0 both ways lead to 1.
void CharacterAttack::CheckCombo(float afterAttackTime) {
    const size_t step = static_cast<size_t>(std::clamp(actionCombo, 0, kLastComboStep));
    const float window = comboOKTime[step] * comboOKTimeAffi + kComboWindowSlack;
    if (afterAttackTime < window) actionCombo += 1;
    else actionCombo = actionCombo != 0 ? 0 : 1;
    // A counter enters at the last step and is raised once more above; this brings it back into
    // the range of actionNum.
    actionCombo = std::min(actionCombo, kLastComboStep);
}

// SetIdle changes no state at once. It queues the end of the hit and of the recovery, so the
// strike that AttackAction goes on to set up runs before either takes effect.
void CharacterAttack::NormalAttack() {
    MoveHitSource();
    ShowAttackEffect();
    SetIdle();
}

// SetTarget ties the slide to the source object, which is how TweenSystem::Kill in ResetHitSource
// finds it.
void CharacterAttack::MoveHitSource() {
    UserAction* user = m_userAction.Get();
    GameObject* source = user ? user->hitsourceColliderObj.Get() : nullptr;
    if (source) engine::DOLocalMoveX(source, kHitSourceReach, kHitSourceMoveSeconds).SetTarget(source);
}

// Turns the slash to the hero's last direction. acos yields 0 to 180 degrees from -z, so the side
// comes from the sign of x, and 90 is then added: right (1,0,0) gives -90 + 90 = 0, left gives 90
// + 90 = 180, and no direction at all gives 90.
void CharacterAttack::ShowAttackEffect() {
    UserAction* user = m_userAction.Get();
    EffectManager* effects = EffectManager::Instance();
    const MainBattleManager* battle = MainBattleManager::Instance();
    if (!user || !effects) return;
    const glm::vec3 way = battle ? battle->userUnitVector : glm::vec3(0.0f);
    float angle = 0.0f;
    if (glm::length(way) > 1e-6f) {
        // Rounding can push the dot product of two unit vectors slightly past 1, where acos
        // returns NaN; the clamp prevents that.
        const float cosine = std::clamp(glm::dot(glm::normalize(way), glm::vec3(0.0f, 0.0f, -1.0f)), -1.0f, 1.0f);
        angle = glm::degrees(std::acos(cosine));
    }
    if (way.x > 0.0f) angle = -angle;
    const float y = angle + 90.0f;
    // (Our renderer sorts the slash by depth, so the effect needs no drawing order of its own.)
    effects->ShowEffect("userAttackEffect", false, user->gameObject, {0.0f, y, 0.0f}, kAttackEffectSeconds);
}

// Queues the two ends of an attack: the hit source goes off after 0.1 seconds, the state and
// factors return after the recovery. The recovery is computed now, because actionCombo and
// delayAffi may have changed by the time the callback runs. Whether a skill is being cast, on the
// other hand, is asked when each callback fires.
void CharacterAttack::SetIdle() {
    UserAction* user = m_userAction.Get();
    if (!user) return;
    const float recovery = RecoverySeconds();
    CharacterAttack* self = this;
    const engine::Ref<UserAction> userRef(user);
    // An attack's recovery leaves a skill cast after it alone: the cast keeps its hit box off and its
    // damage factor, and ends by itself.
    const auto castRuns = [userRef] { return characterSkill.Casting(userRef.Get()); };
    user->ExternalRoutineStarter([self, castRuns] { if (!castRuns()) self->ResetHitSource(); }, kHitSourceResetSeconds);
    user->ExternalRoutineStarter([self, castRuns] { if (!castRuns()) self->ResetStatus(); }, recovery);
}

// Ends a hit for normal attacks and skills alike: the source goes back to its resting radius,
// place and scale, and the strike's flags are cleared. Skills rely on it to undo every change they
// make to the source.
void CharacterAttack::ResetHitSource() {
    UserAction* user = m_userAction.Get();
    if (!user) return;
    if (engine::SphereCollider* source = user->hitSourceCollider.Get()) {
        source->SetEnabled(false);
        source->radius = kHitSourceRadius;
    }
    if (GameObject* source = user->hitsourceColliderObj.Get()) {
        // The tween has to die first, or a slide or growth still running would overwrite the
        // position and scale set below.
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

// The factors are reset whatever the hero does by now, but the switch to Idle happens only while
// this state is still the current one. A hero who dashed out of the attack is therefore not pulled
// back to Idle by the old recovery.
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
    // specialSkill is set while a buff is active. Leaving here keeps the doubled damage or the
    // raised attack speed from being wiped by the recovery of the first attack made under the
    // buff.
    if (!user || user->specialSkill) return;
    user->dmgAffi = 1.0f;
    // Back to the hero's own attack speed of this battle, not a fixed figure: a booster or worn
    // equipment keeps what it gave.
    SetHeroStat("attackSpeed", user->originAttackSpeed > 0.0f ? user->originAttackSpeed : kDefaultAttackSpeed);
}

// Picks the lunge's direction in steps: the stick, overridden by a target nearer than 2.5, then
// the battle's last direction if the result is zero. With none of them there is no lunge.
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
    // way holds x and z, so its y is the world's z. A way of (3, 4) becomes (0.6, 0.8), and a
    // distance of 1 moves the hero by (0.6, 0, 0.8) with the height unchanged.
    way = glm::normalize(way);
    const glm::vec3 direction{way.x, 0.0f, way.y};
    const glm::vec3 destination = here + direction * distance;
    MoveStoppedByWalls(user->gameObject, here, direction, distance, {destination.x, here.y, destination.z}, time, ease);
}

// The counter is a finishing blow: the combo is set to its last step and then runs through the
// normal Action. The recovery gate there still holds, so a parry too soon after an attack strikes
// no blow and just queues the return to Idle.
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
    // Makes the dash untouchable by disabling a collider while leaving the hit box object active.
    // DashEnd enables it again, and CharacterDown does so when a fall removes that call.
    if (GameObject* box = user.hitboxCollider.Get())
        if (auto* collider = box->GetComponent<engine::Collider>()) collider->SetEnabled(false);
}

void CharacterDash::DashAction(GameObject* characterObject) {
    UserAction* user = m_userAction.Get();
    if (!user || !characterObject) return;
    // Escape raises this stat to 5 for its own dash, so the range has to be read at the moment the
    // dash starts.
    const float range = HeroStats::FinalStatNow("dashRange");
    glm::vec3 way = user->MoveVector();
    way.y = 0.0f;
    if (glm::length(way) < 1e-6f) way = FacingVector();  // no direction: the way the hero faces
    way = glm::normalize(way);
    const glm::vec3 here = characterObject->transform.Position();
    // With range 5 and direction (0.6, 0, 0.8), a hero at x 1, z 1 is sent to x 4, z 5. The height
    // is 0 for now and gets the hero's own further down.
    glm::vec3 destination{here.x + range * way.x, 0.0f, here.z + range * way.z};
    if (engine::PhysicsWorld* physics = engine::PhysicsWorld::Find()) {
        // Layer 30 is asked first and a hit there ends the search. The dash then stops at the hit
        // point, yet still takes the full kDashSeconds, so a shortened dash is slower and DashEnd
        // needs no other timing.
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

// Gives the hero his colliders back and sets the body to kDashMass for a further 0.1 seconds
// before kNormalMass returns. The second step holds its own reference to the body, so it does
// nothing if the body is gone by then.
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

namespace {

constexpr int kSkillLevels = CharacterSkill::kSkillLevels;
constexpr float kCastEffectSeconds = 1.0f;     // "charging", "chargingEx", "heal"
constexpr float kStrikeLungeDistance = 1.0f;
constexpr float kStrikeLungeSeconds = 0.3f;
constexpr float kStrikeResetSeconds = 0.2f;
constexpr float kEscapeDashRange = 5.0f;
constexpr float kEscapeSeconds = 0.3f;
constexpr float kEnergyStealAffi = 0.5f;
constexpr float kBuffBlastScale = 7.0f;
constexpr float kBuffBlastGrowSeconds = 0.2f;
constexpr float kBuffBlastSeconds = 0.3f;
constexpr float kPowerBuffAffi = 2.0f;
constexpr float kSpeedUpAttackSpeed = 0.25f;
constexpr float kStoneBodyFactor = 10.0f;
constexpr float kRangeAlpha = 0.7f;
constexpr float kRangeFadeSeconds = 0.7f;
constexpr float kExplosionBallSeconds = 2.0f;
constexpr float kFinalStrikeSeconds = 1.0f;
constexpr float kSkillBurstSeconds = 0.6f;  // the bind and poison bursts
constexpr float kChainLinkSeconds = 0.35f;

// The keys CharacterSkill::Action can cast. An unlisted key falls back to heroCharge here and to
// powerBuff for the expert skills, so a new skill needs both an entry and a branch in Action.
const char* const kNormalSkills[] = {"heroCharge", "explosionBall", "escape", "energySteal",
                                     "bind", "poison", "chainLightening"};
const char* const kExSkills[] = {"powerBuff", "speedUp", "stoneBody", "emergencyRestore", "finalStrike",
                                 "oneShotOneKill"};

template <size_t N>
bool Known(const std::string& key, const char* const (&keys)[N]) {
    for (const char* k : keys)
        if (key == k) return true;
    return false;
}

int NormalLevel() {
    const HeroStats* stats = HeroStats::Instance();
    return stats ? stats->equipSkillNormalLevel : 1;
}

int ExLevel() {
    const HeroStats* stats = HeroStats::Instance();
    return stats ? stats->equipSkillExLevel : 1;
}

void PlaySkillSound(const char* name) {
    if (SoundController* sound = SoundController::Instance()) sound->PlaySFX(name);
}

void ShowOnHero(UserAction& user, const char* effect, float seconds) {
    if (EffectManager* effects = EffectManager::Instance())
        effects->ShowEffect(effect, false, user.effectGroup.Get(), glm::vec3(0.0f), seconds);
}

// Every hit source of a skill projectile strikes for the hero with the factors of this cast.
void ArmProjectile(GameObject* copy, UserAction& user, float dmgAffi) {
    // The cast's damage and critical factors are copied into each hit source, because the hero's
    // own are reset or rolled anew while the projectile is still on its way.
    if (!copy) return;
    for (auto* source : copy->GetComponentsInChildren<UserHitSourceColliderScript>(true)) {
        source->attacker = engine::Ref<GameObject>(user.gameObject);
        source->userAction = engine::Ref<UserAction>(&user);
        source->ownFactors = true;
        source->ownDmgAffi = dmgAffi;
        source->ownCriticalAffi = user.m_criticalAffi;
    }
}

float FacingSign(const UserAction& user) {
    // Reads the side from the mirrored figure itself, whereas FacingVector asks the battle
    // manager.
    const GameObject* flip = user.thisUnitRig.Get();
    return flip && flip->transform.localScale.x < 0.0f ? -1.0f : 1.0f;
}

}  // namespace

// Turns a level counted from 1 into a table index: 1 gives 0 and 2 gives 1. A level of 0 or less
// is treated as 1, and one above kSkillLevels as the highest, so the skill tables cannot be read
// out of range.
size_t CharacterSkill::LevelIndex(int level) { return static_cast<size_t>(std::clamp(level, 1, kSkillLevels) - 1); }

std::string CharacterSkill::NormalSkillKey() {
    const HeroStats* stats = HeroStats::Instance();
    const std::string key = stats ? stats->equipSkillNormal : "";
    return Known(key, kNormalSkills) ? key : "heroCharge";
}

std::string CharacterSkill::ExSkillKey() {
    const HeroStats* stats = HeroStats::Instance();
    const std::string key = stats ? stats->equipSkillEx : "";
    return Known(key, kExSkills) ? key : "powerBuff";
}

// The skill state is shared, so a cast counts only for the hero that owns it. Null gives false,
// which is why the strike methods can test Casting first and use the pointer afterwards.
bool CharacterSkill::Casting(const UserAction* user) const { return casting && user && owner == user; }

bool CharacterSkill::BuffRunning(const UserAction* user) const { return buffRunning && user && owner == user; }

void CharacterSkill::Enter(UserAction& user) {
    m_userAction = &user;
    // KeyInput already demands a charged level, but this state can also be set directly. Without
    // the level the hero goes back to Idle before any cast field is touched.
    if (user.chargingLevel <= 0) {
        engine::Log::Info("SP 불충분");
        user.SetState(characterIdle);
        return;
    }
    // One roll serves the whole cast. It must precede Action, since projectiles later copy
    // m_criticalAffi from the hero.
    CriticalHit();
    Action();
}

void CharacterSkill::Action() {
    UserAction* u = m_userAction.Get();
    if (!u) return;
    UserAction& user = *u;
    owner = &user;
    casting = true;
    // Each cast gets a new number, so steps still queued by an earlier cast no longer match and do
    // nothing.
    ++castSerial;
    target = user.target;
    targetVector = user.targetVector;
    user.isSkillAttack = true;
    BattleHudView* hud = FindBattleHud();
    // Levels 1 to 3 cast the equipped normal skill, 4 and above the expert one.
    if (user.chargingLevel < kExpertSkillLevel) {
        ShowOnHero(user, "charging", kCastEffectSeconds);
        PlaySkillSound("charging");
        user.isExSkill = false;
        user.useSkillNum = 1;
        AttackProcess(true);
        if (hud) hud->ChargingGaugeEffectRemove(user.chargingLevel);
        const std::string key = NormalSkillKey();
        if (key == "chainLightening") {
            ChainLightening();  // no slow motion
            return;
        }
        // From here the world runs slowly until the skill's own strike method calls
        // ResetTimeScale. A cast cut short misses that call, and EndCast takes its place. A new
        // skill that slows time needs the same pair.
        user.SlowTimeScale();
        if (key == "explosionBall") ExplosionBallAni();
        else if (key == "escape") EscapeAni();
        else if (key == "energySteal") EnergySteal();
        else if (key == "bind") Bind();
        else if (key == "poison") Poison();
        else normalSkillPowerCharge();
        return;
    }
    ShowOnHero(user, "chargingEx", kCastEffectSeconds);
    PlaySkillSound("charging");
    user.isExSkill = true;
    user.useSkillNum = kExpertSkillLevel;
    const std::string key = ExSkillKey();
    if (key == "emergencyRestore") {
        EmergencyRestore();
        AttackProcess(true);
    } else if (key == "finalStrike") {
        user.SlowTimeScale();
        FinalStrike();
        AttackProcess(true);
    } else if (key == "oneShotOneKill") {
        // This skill borrows the power charge's animation and strike. What makes it different is
        // the side-effect flag and the cleared hit count, both set before the charge starts.
        user.SlowTimeScale();
        OneShotOneKillAction();
        normalSkillPowerCharge();
        AttackProcess(true);
    } else {
        // The buff empties the SP by itself, so AttackProcess is told not to spend it again and
        // merely restarts the attack clock.
        ExpertSkillEnergyBuff();  // powerBuff, speedUp, stoneBody
        AttackProcess(false);
    }
}

// Unlike the normal attack's version this strikes nothing: it restarts the attack clock and, if
// asked, spends the SP. useSkillNum must be set before the call, because 4 also clears the whole
// gauge effect on the HUD.
void CharacterSkill::AttackProcess(bool immediateGaugeUse) {
    UserAction* user = m_userAction.Get();
    if (!user) return;
    user->afterAttackTime = 0.0f;
    if (!immediateGaugeUse) return;
    if (user->useSkillNum == kExpertSkillLevel)
        if (BattleHudView* hud = FindBattleHud()) hud->ChargingGaugeEffectRemoveAll();
    user->SPGaugeUse();
}

// Switches the hit box object as a whole. The dash disables a collider on it instead, so the two
// are independent and undoing one does not undo the other.
void CharacterSkill::HitBoxActive(bool active) {
    UserAction* user = m_userAction.Get();
    if (GameObject* box = user ? user->hitboxCollider.Get() : nullptr) box->SetActive(active);
}

// Runs a step only if no newer cast has begun and EndCast has not cut this one off. A step queued
// under serial 7 does nothing once castSerial is 8.
void CharacterSkill::CastDelay(std::function<void()> action, float seconds) {
    UserAction* user = m_userAction.Get();
    if (!user) return;
    const int serial = castSerial;
    CharacterSkill* self = this;
    BattleDelayCall(*user, [self, serial, action] {
        if (serial == self->castSerial) action();
    }, seconds);
}

// Leaves castSerial alone, so the steps this cast has queued, such as turning the hit source off,
// still run after it has ended.
void CharacterSkill::FinishCast() { casting = false; }

// --- Casting steps ---

void CharacterSkill::normalSkillPowerCharge() {
    // The hit box goes off for the wind-up, as in the other normal skills below. The rig receives
    // this state along with the request, and the hit itself is made by the matching strike method,
    // NormalSkillPowerChargeAction.
    HitBoxActive(false);
    if (UserAction* user = m_userAction.Get(); user && user->rigController) user->rigController->SkillPowerChargeAction(*this);
}

void CharacterSkill::ExplosionBallAni() {
    HitBoxActive(false);
    if (UserAction* user = m_userAction.Get(); user && user->rigController) user->rigController->StartExplosionBall(*this);
}

void CharacterSkill::EscapeAni() {
    HitBoxActive(false);
    if (UserAction* user = m_userAction.Get(); user && user->rigController) user->rigController->Escape(*this);
}

void CharacterSkill::EnergySteal() {
    HitBoxActive(false);
    if (UserAction* user = m_userAction.Get(); user && user->rigController) user->rigController->StartEnergySteal(*this);
}

void CharacterSkill::Bind() {
    HitBoxActive(false);
    if (UserAction* user = m_userAction.Get(); user && user->rigController) user->rigController->StartBind(*this);
}

void CharacterSkill::Poison() {
    HitBoxActive(false);
    if (UserAction* user = m_userAction.Get(); user && user->rigController) user->rigController->StartPoison(*this);
}

// This one and FinalStrike leave the hit box on, so the hero can still be hit while casting them.
void CharacterSkill::EmergencyRestore() {
    if (UserAction* user = m_userAction.Get(); user && user->rigController)
        user->rigController->StartEmergencyRestore(*this);
}

void CharacterSkill::FinalStrike() {
    if (UserAction* user = m_userAction.Get(); user && user->rigController) user->rigController->StartFinalStrike(*this);
}

void CharacterSkill::OneShotOneKillAction() {
    UserAction* user = m_userAction.Get();
    if (!user) return;
    user->isExSkillSideEffect = true;
    if (GameObject* source = user->hitsourceColliderObj.Get())
        if (auto* hits = source->GetComponent<UserHitSourceColliderScript>()) hits->totalHitEnemy = 0;
}

void CharacterSkill::ChainLightening() {
    HitBoxActive(false);
    if (UserAction* user = m_userAction.Get(); user && user->rigController)
        user->rigController->StartChainLighteningAni(*this);
}

// Gives the signed turn from axis to the hero's direction on the ground. acos knows no side, so a
// negative x flips the sign: a direction square to the axis gives 90 on one side and -90 on the
// other.
float CharacterSkill::ProjectileAngle() const {
    const MainBattleManager* battle = MainBattleManager::Instance();
    glm::vec3 way = battle ? battle->userUnitVector : glm::vec3(0.0f);
    way.y = 0.0f;
    // A stick never moved gives no direction: the way the hero faces.
    if (glm::length(way) < 1e-6f) way = FacingVector();
    const float cosine = std::clamp(glm::dot(glm::normalize(way), axis), -1.0f, 1.0f);
    const float angle = glm::degrees(std::acos(cosine));
    return way.x < 0.0f ? -angle : angle;
}

void CharacterSkill::ShootProjectileEffect(const std::string& name) {
    UserAction* user = m_userAction.Get();
    EffectManager* effects = EffectManager::Instance();
    if (!user || !effects) return;
    const float angle = ProjectileAngle();
    GameObject* ball = effects->ShowAttackEffect(user->transform().Position(), name, {0.0f, angle, 0.0f}, glm::vec3(0.0f),
                                                 kExplosionBallSeconds);
    // Whatever name is passed in, the shot carries the explosion ball's damage factor for the
    // equipped level.
    ArmProjectile(ball, *user, explosionBallAffiArr[LevelIndex(NormalLevel())]);
}

GameObject* CharacterSkill::FindNearestNewTarget(const glm::vec3& from, const std::vector<GameObject*>& struck) {
    UserAction* user = m_userAction.Get();
    GameObject* group = user ? user->oppositeGroup.Get() : nullptr;
    if (!group) return nullptr;
    GameObject* nearest = nullptr;
    // Starting from the chain's reach makes best the range limit as well as the running minimum.
    // An enemy exactly at the reach still counts, and of two equally near the later child wins.
    float best = kChainReach;
    for (const auto& child : group->Children()) {
        GameObject* enemy = child.get();
        if (!enemy->ActiveInHierarchy() || std::find(struck.begin(), struck.end(), enemy) != struck.end()) continue;
        const auto* unit = enemy->GetComponent<AIAction>();
        if (!unit || unit->unitData.health <= 0.0f) continue;
        const float distance = AIAction::CalcDistance(from, enemy->transform.Position());
        if (distance <= best) nearest = enemy, best = distance;
    }
    return nearest;
}

void CharacterSkill::ResetEscape() {
    UserAction* user = m_userAction.Get();
    // The dash range is a shared stat, so it goes back even if the hero is gone; that is why this
    // comes before the null test.
    if (escaping) {
        SetHeroStat("dashRange", originDash);
        escaping = false;
    }
    if (!user) return;
    ResetHitSource();  // the hit source off, the skill's flags cleared, the hit box on
    user->dmgAffi = user->RestingDmgAffi();
    // ResetHitSource turns the box on only while isSkillAttack is set. This call covers the case
    // where the flag had already been cleared.
    HitBoxActive(true);
    FinishCast();  // the escape ends with its dash
}

void CharacterSkill::ExpertSkillEnergyBuff() {
    UserAction* user = m_userAction.Get();
    if (!user) return;
    // Has to come before everything below: ending the old buff clears specialSkill and refills SP
    // fields, and it restores the stats. Otherwise a second speedUp would save the buffed 0.25 as
    // the figure to return to.
    if (buffRunning) EnergyBuff_SkillDeactive();  // a buff never stacks on another
    user->totalchargingTime = 0.0f;
    user->chargingLevel = 0;
    user->useSkillNum = 0;
    user->specialSkill = true;
    HitBoxActive(false);
    const float emission = user->rigController ? user->rigController->AnimationDuration("emission") : 0.0f;
    // The effect starts when the emission animation ends and the buff stops buffTime later. With
    // an emission of 1.2 and a buffTime of 10, the callbacks come at 1.2 and 11.2.
    const float buffTime = MainBattleManager::NormalTimeScale() * static_cast<float>(buffTimeArr[LevelIndex(ExLevel())]);
    buffRunning = true;
    // The key is kept for the buff's whole life, so EndBuff restores the stat this buff changed
    // even if another skill is equipped by then.
    buffKey = ExSkillKey();
    // A buff outlasts its cast, so its two callbacks are checked against a number of their own and
    // not against castSerial.
    const int serial = ++buffSerial;
    EnergyBuff_EmissionEffect();
    CharacterSkill* self = this;
    user->ExternalRoutineStarter([self, serial, buffTime] {
        if (serial == self->buffSerial && self->buffRunning) self->EnergyBuff_SkillEffect(buffTime);
    }, emission);
    user->ExternalRoutineStarter([self, serial] {
        if (serial == self->buffSerial && self->buffRunning) self->EnergyBuff_SkillDeactive();
    }, emission + buffTime);
}

void CharacterSkill::EnergyBuff_EmissionEffect() {
    UserAction* user = m_userAction.Get();
    if (!user) return;
    ShowOnHero(*user, "charging", kCastEffectSeconds);
    PlaySkillSound("charging");
    if (user->rigController) user->rigController->EmissionAction(*this);
}

void CharacterSkill::EnergyBuff_SkillEffect(float buffTime) {
    UserAction* user = m_userAction.Get();
    if (!user) return;
    HitBoxActive(true);
    // The cast is over once the buff takes hold: the hero returns to Idle, if still in the skill
    // state, and can act while the buff runs on.
    if (Casting(user)) {
        FinishCast();
        if (SameClass(user->characterState)) user->SetState(characterIdle);
    }
    if (BattleHudView* hud = FindBattleHud()) hud->RescaleChargingGauge(0.0f, buffTime);
    if (buffKey == "speedUp") {
        // The old figure is saved before the stat is overwritten; EndBuff writes it back.
        speedUpAttackSpeedOrigin = HeroStats::FinalStatNow("attackSpeed");
        SetHeroStat("attackSpeed", kSpeedUpAttackSpeed);
        user->buffDmgAffi = 1.0f;
    } else if (buffKey == "stoneBody") {
        stoneBodyDefenseOrigin = HeroStats::FinalStatNow("defense");
        // The floor of 1 gives a hero without defense something to multiply: 0 becomes 10, and 12
        // becomes 120.
        SetHeroStat("defense", std::max(stoneBodyDefenseOrigin, 1.0f) * kStoneBodyFactor);
        user->buffDmgAffi = 1.0f;
    } else {
        user->buffDmgAffi = kPowerBuffAffi;
        user->dmgAffi = kPowerBuffAffi;
    }
    // A buff that ends during the emission has changed no stat and saved no old value. This flag
    // keeps EndBuff from writing one back then.
    buffApplied = true;
    ShowOnHero(*user, "powerUp", buffTime);
}

void CharacterSkill::EnergyBuff_SkillDeactive() { EndBuff(m_userAction.Get(), false); }

// Can be called at any time and does nothing without a running buff. With heroGone set, the power,
// SP, HUD and attack settings are left alone, but the flags, factors and raised stats are still
// put back.
void CharacterSkill::EndBuff(UserAction* user, bool heroGone) {
    if (!buffRunning) return;
    buffRunning = false;
    // Makes the buff's pending callbacks stale, so an early end is not followed by a second one.
    ++buffSerial;
    if (MainBattleManager* battle = MainBattleManager::Instance()) battle->oldChargingLevel = 0;
    if (user) {
        // Must be cleared before ResetUnitSetting below, which returns at once while it is set.
        user->specialSkill = false;
        user->buffDmgAffi = 1.0f;
        user->dmgAffi = 1.0f;
    }
    if (!heroGone) {
        if (user) {
            user->unitData.power = HeroStats::FinalStatNow("attack");
            user->SetChargingTimeToChargingLevel();
        }
        if (BattleHudView* hud = FindBattleHud()) hud->ChargingGaugeEffectRemoveAll();
        ResetUnitSetting();
    }
    // What the buff raised goes back to what it was, also when the hero is leaving the scene.
    if (buffApplied && buffKey == "stoneBody") SetHeroStat("defense", stoneBodyDefenseOrigin);
    // Comes after ResetUnitSetting because that writes attackSpeed too: the figure saved at the
    // buff's start has the last word.
    if (buffApplied && buffKey == "speedUp") SetHeroStat("attackSpeed", speedUpAttackSpeedOrigin);
    buffApplied = false;
}

// --- Strikes ---

void CharacterSkill::NormalSkillPowerChargeAction() {
    UserAction* user = m_userAction.Get();
    if (!Casting(user)) return;
    user->ResetTimeScale();
    user->isFinishAttack = true;
    if (engine::SphereCollider* source = user->hitSourceCollider.Get()) source->SetEnabled(true);
    MoveAfterAction(kStrikeLungeDistance, kStrikeLungeSeconds, engine::Ease::OutCubic);
    if (GameObject* source = user->hitsourceColliderObj.Get())
        engine::DOLocalMoveX(source, kHitSourceReach, kHitSourceMoveSeconds).SetTarget(source);
    CharacterSkill* self = this;
    // This ends the hit but not the cast, which lasts until SkillEnd. The same holds for the other
    // strikes that queue ResetHitSource.
    CastDelay([self] { self->ResetHitSource(); }, kStrikeResetSeconds);
    const HeroStats* stats = HeroStats::Instance();
    // An expert cast gets here through oneShotOneKill and keeps the damage factor it has, so
    // heroCharge's level factor is not applied to it.
    if (!user->isExSkill && !(stats && stats->equipSkillEx == "oneShotOneKill"))
        user->dmgAffi = heroChargeAffiArr[LevelIndex(NormalLevel())];
}

void CharacterSkill::ExplosionBall() {
    UserAction* user = m_userAction.Get();
    if (!Casting(user)) return;
    // The ball carries its own hit sources, so the hero's stays off and his hit box can return as
    // soon as the shot leaves.
    HitBoxActive(true);
    ShootProjectileEffect("explosionBall");
    user->ResetTimeScale();
}

void CharacterSkill::EscapeAction() {
    UserAction* user = m_userAction.Get();
    if (!Casting(user)) return;
    user->ResetTimeScale();
    if (engine::SphereCollider* source = user->hitSourceCollider.Get()) source->SetEnabled(true);
    // Saved only on the first run, or a repeated call would store the raised 5 as the range to go
    // back to.
    if (!escaping) originDash = HeroStats::FinalStatNow("dashRange");
    escaping = true;
    SetHeroStat("dashRange", kEscapeDashRange);
    user->dmgAffi = escapeAffiArr[LevelIndex(NormalLevel())];
    // The range and damage factor have to be set before this, since the dash reads dashRange when
    // it moves. The hero leaves the skill state here while the cast stays open until ResetEscape
    // closes it 0.3 seconds later.
    user->SetState(characterDash);
    CharacterSkill* self = this;
    CastDelay([self] { self->ResetEscape(); }, kEscapeSeconds);
}

void CharacterSkill::EnergyStealAction() {
    UserAction* user = m_userAction.Get();
    if (!Casting(user)) return;
    user->ResetTimeScale();
    user->dmgAffi = kEnergyStealAffi;
    if (GameObject* source = user->hitsourceColliderObj.Get()) source->transform.localPosition = {kHitSourceReach, 0.0f, 0.0f};
    if (engine::SphereCollider* source = user->hitSourceCollider.Get()) {
        source->radius = 1.5f;
        source->SetEnabled(true);
    }
    user->isSkillSideEffect = true;
    CharacterSkill* self = this;
    CastDelay([self] { self->ResetHitSource(); }, kStrikeResetSeconds);
}

void CharacterSkill::BindAction() {
    UserAction* user = m_userAction.Get();
    if (!Casting(user)) return;
    user->ResetTimeScale();
    user->dmgAffi = 0.0f;  // each hit still costs the enemy the least of 1 HP
    // The source is not moved, so the wide sphere lies around the hero himself, as the circle from
    // ShowBindRange does. That relies on ResetHitSource having returned it to zero.
    if (engine::SphereCollider* source = user->hitSourceCollider.Get()) {
        source->radius = 2.3f;
        source->SetEnabled(true);
    }
    user->isSkillSideEffect = true;
    if (EffectManager* effects = EffectManager::Instance())
        effects->ShowAttackEffect(user->transform().Position(), "bind", glm::vec3(0.0f), glm::vec3(0.0f),
                                  kSkillBurstSeconds, "skill/bind");
    CharacterSkill* self = this;
    CastDelay([self] { self->ResetHitSource(); }, kStrikeResetSeconds);
}

void CharacterSkill::PoisonAction() {
    UserAction* user = m_userAction.Get();
    if (!Casting(user)) return;
    user->ResetTimeScale();
    GameObject* sourceObject = user->hitsourceColliderObj.Get();
    if (sourceObject) sourceObject->transform.localPosition = {kHitSourceReach, 0.0f, 0.0f};
    if (engine::SphereCollider* source = user->hitSourceCollider.Get()) {
        source->radius = 1.0f;
        source->SetEnabled(true);
    }
    user->isSkillSideEffect = true;
    // Subtracting the source's own height puts the burst at y 0: a source at (4, 1.2, 3) places it
    // at (4, 0, 3).
    if (EffectManager* effects = EffectManager::Instance(); effects && sourceObject)
        effects->ShowAttackEffect(sourceObject->transform.Position() - glm::vec3(0.0f, sourceObject->transform.Position().y, 0.0f),
                                  "poison", glm::vec3(0.0f), glm::vec3(0.0f), kSkillBurstSeconds, "skill/poison");
    CharacterSkill* self = this;
    CastDelay([self] { self->ResetHitSource(); }, kStrikeResetSeconds);
}

void CharacterSkill::EmergencyRestoreAction() {
    UserAction* user = m_userAction.Get();
    if (!Casting(user)) return;
    ShowOnHero(*user, "heal", kCastEffectSeconds);
    user->RestoreHP(emergencyRestoreAffi[LevelIndex(ExLevel())], false);
}

void CharacterSkill::FinalStrikeAction() {
    UserAction* user = m_userAction.Get();
    if (!Casting(user)) return;
    // Time comes back before the effect manager is tested, so a missing manager cannot leave the
    // world in slow motion.
    user->ResetTimeScale();
    PlaySkillSound("energyExplosion");
    EffectManager* effects = EffectManager::Instance();
    if (!effects) return;
    const float angle = ProjectileAngle();
    // Sine and cosine turn the angle into an offset of length 1: 0 degrees gives (0, 0, 1) and 90
    // gives (1, 0, 0).
    const float radians = glm::radians(angle);
    GameObject* strike = effects->ShowAttackEffectWithSetParent(
        user->transform().Position(), user->directionObj.Get(), "finalStrike", {0.0f, angle, 0.0f},
        {std::sin(radians), 0.0f, std::cos(radians)}, kFinalStrikeSeconds);
    ArmProjectile(strike, *user, finalStrikeAffi[LevelIndex(ExLevel())]);
}

void CharacterSkill::ChainLighteningAction() {
    UserAction* user = m_userAction.Get();
    if (!Casting(user)) return;
    HitBoxActive(true);
    user->dmgAffi = chainLighteningAffiArr[LevelIndex(NormalLevel())];
    GameObject* sourceObject = user->hitsourceColliderObj.Get();
    auto* hits = sourceObject ? sourceObject->GetComponent<UserHitSourceColliderScript>() : nullptr;
    EffectManager* effects = EffectManager::Instance();
    std::vector<GameObject*> struck;
    glm::vec3 from = user->transform().Position();
    // The first bolt takes the hero's target when it is in reach, then each leaps to the nearest new one.
    GameObject* next = user->target.Get();
    if (next) {
        // A target that is dead, out of reach or no AIAction unit is dropped, and the search below
        // picks the first link instead.
        const auto* unit = next->GetComponent<AIAction>();
        if (!unit || unit->unitData.health <= 0.0f || AIAction::CalcDistance(from, next->transform.Position()) > kChainReach)
            next = nullptr;
    }
    if (!next) next = FindNearestNewTarget(from, struck);
    // Each round strikes one enemy and then searches from that enemy's position, so the reach
    // applies to each leap and the chain can stretch well beyond it. Struck enemies are listed
    // before the search, which keeps the bolt from going back.
    while (next && static_cast<int>(struck.size()) < kChainTargets) {
        struck.push_back(next);
        const glm::vec3 to = next->transform.Position();
        if (effects) {
            const glm::vec3 way = to - from;
            // The bolt is stretched along its z axis to the next enemy and turned by the yaw: a
            // way along +z gives 0, along +x 90. The floor of 0.1 keeps it from being scaled to
            // nothing when both stand on the same spot.
            const float length = std::hypot(way.x, way.z);
            const float yaw = glm::degrees(std::atan2(way.x, way.z));
            if (GameObject* bolt = effects->ShowAttackEffect(from, "chainLightening", {0.0f, yaw, 0.0f}, glm::vec3(0.0f),
                                                             kChainLinkSeconds))
                bolt->transform.localScale = {1.0f, 1.0f, std::max(length, 0.1f)};
        }
        // The bolt strikes through the hero's own hit source, by the rules of every hero hit.
        GameObject* box = next->Child(1);
        // The enemy's second child must carry a SphereCollider to be hit. Without one the bolt is
        // still drawn and the enemy still uses up a link, but no hit is made.
        auto* collider = box ? box->GetComponent<engine::SphereCollider>() : nullptr;
        if (hits && collider) hits->OnTriggerEnter(collider);
        from = to;
        next = FindNearestNewTarget(from, struck);
    }
}

void CharacterSkill::EnergyBuff_SkillSideEffect() {
    UserAction* user = m_userAction.Get();
    // Both must hold, which limits the blast to the emission: once EnergyBuff_SkillEffect takes
    // over, the cast is finished.
    if (!Casting(user) || !buffRunning) return;
    user->isFinishAttack = true;
    if (engine::SphereCollider* source = user->hitSourceCollider.Get()) source->SetEnabled(true);
    if (GameObject* source = user->hitsourceColliderObj.Get())
        engine::DOScale(source, kBuffBlastScale, kBuffBlastGrowSeconds).SetTarget(source);
    CharacterSkill* self = this;
    CastDelay([self] { self->ResetHitSource(); }, kBuffBlastSeconds);
}

void CharacterSkill::ShowRange(const glm::vec3& localPosition, float scale) {
    UserAction* user = m_userAction.Get();
    GameObject* circle = user ? user->attackRangeCircle.Get() : nullptr;
    if (!circle) return;
    // The fade below is tied to the circle, so this stops an earlier one that would otherwise
    // fight the new one over the alpha.
    engine::TweenSystem::Kill(circle);
    circle->SetActive(true);
    // The circle lies ahead of the hero, on the side the figure faces.
    circle->transform.localPosition = {localPosition.x * FacingSign(*user), localPosition.y, localPosition.z};
    circle->transform.localScale = glm::vec3(scale);
    for (auto* visual : circle->GetComponents<engine::Visual>()) {
        SetVisualAlpha(*visual, 0.0f);
        // The tween may outlive the visual, so its callbacks hold a reference and test it on each
        // use.
        const engine::Ref<engine::Visual> ref(visual);
        engine::TweenFloat(
            engine::Ref<engine::Object>(circle), [ref] { return ref ? VisualAlpha(*ref) : 0.0f; },
            [ref](const float& a) {
                if (engine::Visual* v = ref.Get()) SetVisualAlpha(*v, a);
            },
            kRangeAlpha, kRangeFadeSeconds);
    }
}

void CharacterSkill::ShowEnergyStealRange() {
    if (UserAction* user = m_userAction.Get()) user->dmgAffi = kEnergyStealAffi;
    ShowRange({2.5f, -1.0f, 0.0f}, 0.7f);
}

void CharacterSkill::ShowBindRange() { ShowRange({0.0f, -1.0f, 0.0f}, 1.0f); }

void CharacterSkill::ShowPoisonRange() { ShowRange({2.5f, -1.0f, 0.0f}, 0.5f); }

void CharacterSkill::SkillEnd() {
    UserAction* user = m_userAction.Get();
    if (!Casting(user)) return;  // an event of a cast that has already ended
    // The order counts. The cast is closed before ResetStatus changes the state to Idle, and the
    // resting damage factor is set last because ResetStatus may have put dmgAffi to 1.
    ResetHitSource();
    FinishCast();
    ResetStatus();
    user->dmgAffi = user->RestingDmgAffi();
}

// Breaks a cast off from outside for the owning hero; for another hero it does nothing. The reason
// decides how much is restored: a hero leaving the scene gets back the time, the dash range and
// the buffed stats, but his hit source, rig and state are not touched.
void CharacterSkill::EndCast(UserAction& user, EndReason reason) {
    if (owner != &user) return;
    const bool gone = reason == EndReason::HeroGone;
    if (casting) {
        casting = false;
        ++castSerial;  // the cast's pending steps do nothing now
        if (user.nowSkillCameraAction) {
            const MainBattleManager* battle = MainBattleManager::Instance();
            const bool fallen = user.unitData.health <= 0.0f || (battle && battle->isEscape);
            // A hero who fell, ran out of health or escaped gets the full ResetTimeScale. In the
            // other cases only the flag and the world's time are restored.
            if (reason == EndReason::KnockedDown || (reason == EndReason::BattleOver && fallen)) {
                user.ResetTimeScale();
            } else {
                // A won battle takes the camera for its close-up; the world's time only comes back here.
                user.nowSkillCameraAction = false;
                MainBattleManager::RestoreTimeScale();
            }
        }
        if (escaping) {
            SetHeroStat("dashRange", originDash);
            escaping = false;
        }
        if (!gone) {
            // After the battle the hit box stays as the battle's end left it (a hero that gave up
            // is out of reach); after a fall the Down state takes it.
            if (reason == EndReason::BattleOver) user.isSkillAttack = false;
            ResetHitSource();
            if (user.rigController) user.rigController->ResetAttackRangeCircle();
            user.nowParrying = false;
            user.dmgAffi = user.RestingDmgAffi();
            if (reason == EndReason::BattleOver && SameClass(user.characterState)) user.SetState(characterIdle);
        }
    }
    // Stands outside the cast block because a buff can run with no cast open. A knock-down leaves
    // it running; the battle's end or the hero's leaving stops it.
    if (reason != EndReason::KnockedDown) EndBuff(&user, gone);
}

// --- Down ---

void CharacterDown::Enter(UserAction& user) {
    m_userAction = &user;
    // A cast cut short by the fall ends here: its slow motion, factor and hit source come back.
    characterSkill.EndCast(user, CharacterSkill::EndReason::KnockedDown);
    if (user.nowSkillCameraAction) user.ResetTimeScale();
    // Comes before the new delays are queued, or the hero's getting up and the return of his hit
    // box would be stopped with the rest.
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
    // Follows EndCast on purpose: its ResetHitSource may just have turned the box on.
    if (GameObject* box = user.hitboxCollider.Get()) box->SetActive(false);
    // The box returns on its own timer, separate from getting up. The reference makes both
    // callbacks harmless if the hero is gone by then.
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
