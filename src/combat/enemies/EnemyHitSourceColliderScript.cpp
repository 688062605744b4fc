// The enemies' hit rules on the hero and on buildings.
#include "combat/enemies/EnemyHitSourceColliderScript.h"

#include <algorithm>

#include "combat/enemies/EnemyAction.h"
#include "combat/state/MainBattleManager.h"
#include "combat/units/BattleBuilding.h"
#include "combat/units/BattleHudView.h"
#include "combat/units/EffectManager.h"
#include "combat/units/PassiveSkillManager.h"
#include "combat/units/RigController.h"
#include "combat/units/UserAction.h"
#include "core/events/RoutineManager.h"
#include "core/state/GameMath.h"
#include "core/state/MainManager.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "items/HeroStats.h"

using engine::GameObject;

namespace {

// Turns the touch of an enemy attack into damage on the hero or a building. Trigger and collision
// callbacks both pass through AcceptTouch, which sets the receiver, then choose `dmg` and call
// HitProcess. Buildings take a short path; the hero goes through dodge, guard or parry, the hit
// step, special effects, knock-down, display and defeat, in that order. The steps hand results on
// through shared fields such as hp, effDmg, parried and m_userAction, so moving one changes what
// the later ones see.
constexpr float kParryWindowSeconds = 0.3f;  // a guard younger than this parries
constexpr float kGuardSpCost = 0.1f;         // SP a blocked hit costs, and the least SP that guards
constexpr float kKnockBackDistance = 0.5f;
constexpr float kKnockBackSeconds = 0.5f;
constexpr float kCancelEffectSeconds = 0.2f;
constexpr const char* kTutorialRefill = "강력한 상대네요…… 미리 가져온 구급약을 사용하겠습니다.";

// The hit box of the hero back on, with its own colour: the no-hit look ends with the no-hit time.
void RestoreHitBox(const engine::Ref<UserAction>& user) {
    if (UserAction* u = user.Get()) u->ResetHitBoxCollider();
}

}  // namespace

engine::Routine EnemyHitSourceColliderScript::CancelEffect(engine::Ref<GameObject> hero) {
    co_await engine::Wait(kCancelEffectSeconds);
    GameObject* h = hero.Get();
    // The reference may no longer resolve after the wait, so the hero is looked up again by its
    // path in the scene.
    if (!h) h = engine::World::Get().Find("MainBattleScript/userGroup/userUnit", true);
    auto* user = h ? h->GetComponent<UserAction>() : nullptr;
    if (GameObject* effects = user ? user->effectGroup.Get() : nullptr) effects->SetActive(false);
}

// AcceptTouch tests some of these cases again: it drops the pickup and enemy attack layers, and
// its tag comparison drops fellow enemies.
void IgnoreEnemyAttackContacts(engine::PhysicsWorld& physics) {
    physics.IgnoreLayerCollision(kEnemyAttackLayer, kEnemyAttackLayer);
    physics.IgnoreLayerCollision(kEnemyAttackLayer, kEnemyUnitLayer);
    physics.IgnoreLayerCollision(kEnemyAttackLayer, kDeadEnemyLayer);
    physics.IgnoreLayerCollision(kEnemyAttackLayer, kHeroBodyLayer);
    physics.IgnoreLayerCollision(kEnemyAttackLayer, kPickupLayer);
}

// Showing a pooled projectile again re-arms it, which gives it one hit per flight.
void EnemyHitSourceColliderScript::OnEnable() { spent = false; }

bool EnemyHitSourceColliderScript::AcceptTouch(engine::Collider* other) {
    // A projectile hits once per flight, and nothing at all once it is back in its pool.
    if (!other || !gameObject->ActiveInHierarchy() || (isBullet && spent)) return false;
    GameObject* touched = other->gameObject;
    if (!touched || touched->Layer() == kPickupLayer || touched->Layer() == kEnemyAttackLayer) return false;
    // The receiver is the parent of the touched object, because a hit box is a child of its unit.
    // A collider on an object without a parent is therefore ignored.
    GameObject* r = touched->Parent();
    const GameObject* a = attacker.Get();
    // Equal tags mean the same side, so enemies do not hurt each other. A hit whose attacker can
    // no longer be resolved is dropped as well.
    if (!r || !a || a->tag == r->tag) return false;
    // Scenery (walls, the ground, the hero's own parts) stops a shot but is not hurt.
    if (!r->GetComponent<AIAction>() && !r->GetComponent<BattleBuilding>()) return false;
    receiver = engine::Ref<GameObject>(r);
    return true;
}

float EnemyHitSourceColliderScript::AttackerPower() const {
    const GameObject* a = attacker.Get();
    const AIAction* unit = a ? a->GetComponent<AIAction>() : nullptr;
    return unit ? unit->unitData.power : 0.0f;
}

void EnemyHitSourceColliderScript::OnTriggerEnter(engine::Collider* other) {
    if (!AcceptTouch(other)) return;
    // Zero means "not set": a constDmg of 30 deals 30 whatever the attacker's power is, and 0
    // falls back to that power.
    dmg = constDmg != 0.0f ? constDmg : AttackerPower();
    HitProcess(other->gameObject);
}

void EnemyHitSourceColliderScript::OnCollisionEnter(const engine::Collision& collision) {
    if (!AcceptTouch(collision.collider)) return;
    dmg = AttackerPower();
    HitProcess(collision.gameObject);
}

void EnemyHitSourceColliderScript::HitProcess(GameObject* other) {
    if (!LoadHPData(other)) return;
    // The projectile is spent only once LoadHPData has succeeded, so a touch refused there leaves
    // it able to hit something else.
    if (isBullet) spent = true;
    // Buildings skip the hero's rules: no dodge, guard, knock-back or defeat.
    if (receiverIsBuilding) {
        hitAndReduceHP();
        AttackBuildingAndSetSideEffect(dmg);
        return;
    }
    GameObject* r = receiver.Get();
    m_userAction = engine::Ref<UserAction>(r ? r->GetComponent<UserAction>() : nullptr);
    UserAction* user = m_userAction.Get();
    if (!user) return;  // only the hero is hurt by enemy hits
    // A dodged projectile is already spent. The dodge shows a zero and leaves before guard,
    // knock-back and damage.
    if (DodgeUser()) {
        user->ShowDmgNumber(0.0f, 0.0f);
        return;
    }
    CheckDefense(attacker.Get(), r, hp, defense, dmg);
    // Whether this hit is parried is settled here, before the hit step clears the flag.
    parried = user->nowParrying;
    hitAndReduceHP();
    // This can still lower hp after the hit step, so the knock-down test, the gauge and the defeat
    // test have to follow it.
    CheckSpecialAttack();
    CheckSetDownState();
    AttackUnitApplyUI(effDmg, 1.0f);
    if (hp <= 0.0f) FinishUser();
}

bool EnemyHitSourceColliderScript::DodgeUser() {
    const float r = engine::Random::Game().Value();
    // The two chances add up: 0.05 from the passive and 0.10 from the stat dodge on a roll below
    // 0.15.
    return r < PassiveSkillManager::ActiveSemiHeroPassive() + HeroStats::FinalStatNow("dodgeRate");
}

void EnemyHitSourceColliderScript::CheckDefense(GameObject* attackerObj, GameObject* receiverObj, float& hpRef,
                                                float& defenseRef, float& dmgRef) {
    RangeColliderScript::CheckDefense(attackerObj, receiverObj, hpRef, defenseRef, dmgRef);
    // HitProcess sets m_userAction before it calls this; without a hero only the base rules apply.
    UserAction* user = m_userAction.Get();
    if (!user) return;
    // Too little SP drops the guard before it is tested, so with 0.08 left the hit counts as
    // unguarded and knocks the hero back.
    if (user->totalchargingTime < kGuardSpCost) user->nowDefense = false;
    if (user->nowDefense) {
        // A guard held for 0.2 s parries and costs no SP. At exactly 0.3 s it is a plain block,
        // which costs 0.1 SP and raises the defence.
        if (user->defenseTime < kParryWindowSeconds) {
            user->nowParrying = true;
            m_isBullet = isBullet;
        } else {
            user->totalchargingTime = std::max(0.0f, user->totalchargingTime - kGuardSpCost);
            user->SetChargingTimeToChargingLevel();
            if (battleUIController && battleUIComponent) battleUIController->ChargingGaugeEffectRemove(user->chargingLevel);
            if (user->rigController) user->rigController->DefenseAction();
            // This replaces the defence for the current hit and does not add to it: a stat of 12
            // gives 120.
            defenseRef = HeroStats::FinalStatNow("defense") * 10.0f;
        }
        // Parry and block both switch the hit box off for kGuardHitBoxSeconds. The timer runs on
        // the RoutineManager with a reference to the hero, so it does not depend on this hit
        // source still existing.
        if (GameObject* box = user->hitboxCollider.Get()) box->SetActive(false);
        if (RoutineManager* routines = RoutineManager::Instance()) {
            engine::Ref<UserAction> userRef(user);
            routines->DelayCall([userRef] { RestoreHitBox(userRef); }, kGuardHitBoxSeconds);
        }
        return;
    }
    const GameObject* a = attackerObj;
    // A projectile pushes from its own position, a melee hit from the attacker's. Only an
    // unguarded hit gets this far.
    const glm::vec3 from = isBullet || !a ? transform().Position() : a->transform.Position();
    if (receiverObj)
        MoveAfterHit(receiverObj, from, receiverObj->transform.Position(), kKnockBackDistance, kKnockBackSeconds,
                     engine::Ease::OutQuad);
}

void EnemyHitSourceColliderScript::SetColliderDefenseAction() { RestoreHitBox(m_userAction); }

void EnemyHitSourceColliderScript::CheckSpecialAttack() {
    UserAction* user = m_userAction.Get();
    GameObject* a = attacker.Get();
    AIAction* attackerUnit = a ? a->GetComponent<AIAction>() : nullptr;
    if (!user) return;
    // At most one of these effects applies per hit. Drain comes first, but a draining hit that
    // dealt 1 or less falls through to bind or one shot one kill.
    if (effDmg > 1.0f && isConsume) {
        if (auto* enemy = dynamic_cast<EnemyAction*>(attackerUnit)) enemy->RecoverHealthValue(effDmg);
    } else if (isBindAttack) {
        user->SetBind();
    } else if (attackerUnit && attackerUnit->isOneShotOneKill) {
        if (EffectManager* effects = EffectManager::Instance())
            effects->ShowAttackEffect(user->transform().Position(), "oneShotOneKill", glm::vec3(0.0f), glm::vec3(0.0f),
                                      1.0f);
        // A clone shows the effect but takes no extra health.
        if (attackerUnit->unitData.type == "clone") return;
        if (!user->nowDefense) {
            hp = 0.0f;
        } else if (!parried) {
            // A block costs a tenth of health100, rounded: 234 takes 23, so an hp of 20 ends at 0.
            // A parry takes nothing here. The upper bound uses max(hp, 0) because std::clamp needs
            // its low bound not above its high one, and hp may already be negative.
            const float a10 = static_cast<float>(RoundHalfEven(user->unitData.health100 * 0.1f));
            hp = std::clamp(hp - a10, 0.0f, std::max(hp, 0.0f));
        }
    }
}

void EnemyHitSourceColliderScript::CheckSetDownState() {
    UserAction* user = m_userAction.Get();
    if (!user) return;
    // With this passive a projectile does not knock the hero down; the hit box goes off for a
    // while instead. The battle state runs the timer that turns it back on, since the projectile
    // may be gone by then.
    if (PassiveSkillManager::ActiveTacticalPassive() && isBullet) {
        if (GameObject* box = user->hitboxCollider.Get()) box->SetActive(false);
        if (MainBattleManager* battle = MainBattleManager::Instance()) {
            engine::Ref<GameObject> boxRef = user->hitboxCollider;
            battle->ExternalRoutineStarter(
                [boxRef] {
                    if (GameObject* box = boxRef.Get()) box->SetActive(true);
                },
                kGuardHitBoxSeconds);
        }
        return;
    }
    // Only a hero who survives without guarding is knocked down. At zero health HitProcess goes on
    // to FinishUser.
    if (hp > 0.0f && !user->nowDefense) user->SetState(CharacterDownState());
}

void EnemyHitSourceColliderScript::AttackUnitApplyUI(float effectiveDmg, float /*criticalAffi*/) {
    RangeColliderScript::AttackUnitApplyUI(effectiveDmg, 1.0f);
    UserAction* user = m_userAction.Get();
    if (user && user->rigController) user->rigController->HitBlinkEffect();
    // The gauge takes the hp field, which by now includes what CheckSpecialAttack took off.
    if (battleUIController && battleUIComponent) battleUIController->ChangeUserGauge(hp, fullHp);
    if (MainBattleManager* battle = MainBattleManager::Instance()) battle->ResetComboNum();
}

void EnemyHitSourceColliderScript::FinishUser() {
    UserAction* user = m_userAction.Get();
    if (!user) return;
    const MainManager* main = MainManager::Instance();
    if (main && main->isTutorial) {
        // In the tutorial the hero is refilled to full health and the battle goes on, so nothing
        // below runs.
        user->unitData.health = HeroStats::FinalStatNow("health");
        if (battleUIController && battleUIComponent)
            battleUIController->ChangeUserGauge(user->unitData.health, HeroStats::FinalStatNow("health"));
        if (tutorialScript && tutorialComponent) tutorialScript->SetMessage(kTutorialRefill);
        return;
    }
    // The hero falls once: blows that land together, or after the fall, end nothing again.
    if (user->isFinish) return;
    if (user->rigController) user->rigController->FinishAnimation();
    MainBattleManager* battle = MainBattleManager::Instance();
    // The fading of the hero's effects outlives this hit source (a bullet is gone at once).
    if (battle) battle->ExternalItenticalRoutineStarter(CancelEffect(receiver));
    if (GameObject* arrow = user->directionObj.Get()) arrow->SetActive(false);
    // The colliders are found by casting each component, so every collider type on this child is
    // switched off.
    if (GameObject* box = user->gameObject->Child(1))
        for (const auto& c : box->Components())
            if (auto* collider = dynamic_cast<engine::Collider*>(c.get())) collider->SetEnabled(false);
    if (battle) {
        battle->isMissionEnd = true;
        battle->BattleEndCommon();
    }
}
