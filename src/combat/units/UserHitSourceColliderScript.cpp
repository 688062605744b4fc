// The hero's hits on enemies and buildings.
#include "combat/units/UserHitSourceColliderScript.h"

#include <algorithm>

#include "combat/state/MainBattleManager.h"
#include "combat/units/AIAction.h"
#include "combat/units/BattleBuilding.h"
#include "combat/units/BattleHudView.h"
#include "combat/units/EffectManager.h"
#include "combat/units/EnemyHitReceiver.h"
#include "combat/units/PassiveSkillManager.h"
#include "combat/units/RigDriver.h"
#include "combat/units/UserAction.h"
#include "core/services/SoundController.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenSystem.h"
#include "items/HeroStats.h"

using engine::GameObject;

namespace {

constexpr float kThrowBackDelay = 0.15f;
constexpr float kThrowBackDistance = 1.5f;
constexpr float kThrowBackSeconds = 1.0f;
constexpr float kHealEffectSeconds = 1.0f;

// Units with these names take a finishing blow without push, stagger or delay. An ordinary blow on
// one that is neither boss nor clone gives only the weaker push.
bool Absorbs(const std::string& key) { return key == "blackBody" || key == "grandOrigin"; }

// A skill level as an index into its table of five.
size_t LevelIndex(int level) { return static_cast<size_t>(std::clamp(level, 1, 5) - 1); }

}  // namespace

void UserHitSourceColliderScript::SetUp() {
    RangeColliderScript::SetUp();
    FindInitComponent();
}

void UserHitSourceColliderScript::FindInitComponent() {
    GameObject* a = attacker.Get();
    userAction = a ? a->GetComponent<UserAction>() : nullptr;
}

// The cached component is tried first. The fallback looks the hero up through the attacker on each
// call without storing it, and the result is null when the attacker is gone or has no UserAction,
// so callers check it.
UserAction* UserHitSourceColliderScript::Hero() const {
    if (UserAction* user = userAction.Get()) return user;
    // A projectile learns its attacker when the skill shoots it.
    GameObject* a = attacker.Get();
    return a ? a->GetComponent<UserAction>() : nullptr;
}

// A hit source with its own factors ignores the hero's current roll. Without either the factor is
// 1, which HitProcess treats as not critical, since only values above 1 count.
float UserHitSourceColliderScript::CriticalAffi(const UserAction* hero) const {
    if (ownFactors) return ownCriticalAffi;
    return hero ? hero->m_criticalAffi : 1.0f;
}

// Filters the touch, then stores the struck unit in enemyAction, enemyReceiver and receiver before
// HitProcess, because the later steps read these members instead of taking the target as a
// parameter. The target is the parent of the touched collider, and a parent with the attacker's
// own tag is skipped.
void UserHitSourceColliderScript::OnTriggerEnter(engine::Collider* other) {
    if (!other || !gameObject->ActiveInHierarchy()) return;
    GameObject* touched = other->gameObject;
    if (!touched || touched->Layer() == kIgnoredHitLayer) return;
    GameObject* r = touched->Parent();
    GameObject* a = attacker.Get();
    if (!r || !a || a->tag == r->tag) return;
    AIAction* unit = r->GetComponent<AIAction>();
    // Scenery is not hurt, and a fallen enemy takes no more hits.
    if (!unit && !r->GetComponent<BattleBuilding>()) return;
    if (unit && unit->unitData.health <= 0.0f) return;
    enemyAction = unit;
    // Stays null for a building or a unit of another class, so each later use tests it.
    enemyReceiver = dynamic_cast<EnemyHitReceiver*>(unit);
    receiver = engine::Ref<GameObject>(r);
    const UserAction* hero = Hero();
    const float factor = ownFactors ? ownDmgAffi : hero ? hero->dmgAffi : 0.0f;
    // Skill factor times critical factor times attack: 2 * 1.5 * 100 gives 300. Without a hero the
    // raw damage is 0, even when the hit source has its own factors.
    dmg = hero ? factor * (CriticalAffi(hero) * HeroStats::FinalStatNow("attack")) : 0.0f;
    HitProcess(touched);
}

void UserHitSourceColliderScript::HitProcess(GameObject* other) {
    if (!LoadHPData(other)) return;
    const float criticalAffi = CriticalAffi(Hero());
    if (receiverIsBuilding) {
        hitAndReduceHP();
        AttackBuildingAndSetSideEffect(dmg);
    } else {
        // Comes before hitAndReduceHP because it takes hp, defense and dmg by reference and can
        // still change them: a guarding enemy sets dmg to 0 here.
        CheckDefense(attacker.Get(), receiver.Get(), hp, defense, dmg);
        DiableReceiverHitSource();
        hitAndReduceHP();
        // Must come before the hp test below, since the skill side effect it runs can set hp to 0
        // and turn a surviving enemy into a felled one.
        AttackUnitApplyUI(effDmg, criticalAffi);
        // (A one-shot kill of the skill has already felled it.)
        if (hp <= 0.0f) {
            if (!(enemyAction && enemyAction->isFinish)) FinishEnemy();
        } else {
            KnockBackEnemy(attacker.Get(), receiver.Get());
        }
    }
    SideEffectEnemyAttack(criticalAffi > 1.0f);
}

void UserHitSourceColliderScript::AttackBuildingAndSetSideEffect(float rawDmg) {
    RangeColliderScript::AttackBuildingAndSetSideEffect(rawDmg);
}

void UserHitSourceColliderScript::CheckDefense(GameObject* attackerObj, GameObject* receiverObj, float& hpRef,
                                               float& defenseRef, float& dmgRef) {
    RangeColliderScript::CheckDefense(attackerObj, receiverObj, hpRef, defenseRef, dmgRef);
    if (!enemyAction) return;
    if (!enemyAction->nowDefense) {
        // The passive is tried only on an enemy that is not guarding; a guarding one answers a
        // "userUnit" attacker with its counter animation instead.
        if (UserAction* hero = Hero()) PassiveSkillManager::ActiveRedHeroPassive(*hero);
    } else if (attackerObj && attackerObj->tag == "userUnit") {
        if (enemyAction->enemyRigController) enemyAction->enemyRigController->CounterAnimation();
        dmgRef = 0.0f;  // the guard leaves the minimum of 1
    }
}

// Switches off the sphere collider on the first child of the enemy's first child. A missing child
// or collider leaves the enemy as it is.
void UserHitSourceColliderScript::DiableReceiverHitSource() {
    GameObject* r = receiver.Get();
    GameObject* source = r && r->Child(0) ? r->Child(0)->Child(0) : nullptr;
    if (auto* sphere = source ? source->GetComponent<engine::SphereCollider>() : nullptr) sphere->SetEnabled(false);
}

void UserHitSourceColliderScript::AttackUnitApplyUI(float effectiveDmg, float criticalAffi) {
    AIAction* enemy = enemyAction;
    // Read before the base class call so that the health stored at this point can be compared with
    // hp after the blow.
    const float healthBefore = enemy ? enemy->unitData.health : 0.0f;
    RangeColliderScript::AttackUnitApplyUI(effectiveDmg, criticalAffi);
    if (!enemy) return;
    if (enemy->enemyRigController) enemy->enemyRigController->HitBlinkEffect();
    // Runs before the gauge is updated, so a one-shot kill is shown with hp 0.
    SkillSideEffect();
    if (enemy->unitData.name == "blackBody" && enemy->isConsumeDmg) {
        if (SoundController* sound = SoundController::Instance()) sound->PlaySFX("enemyBuff");
        // Twice what the blow really took from it, not what the blow could have dealt; a blow that
        // fells the boss fells it.
        const float taken = std::max(0.0f, healthBefore - hp);
        // With 100 health before and 70 after, 30 was taken and 60 is given back. At hp 0 nothing
        // is recovered.
        if (enemyReceiver && hp > 0.0f) enemyReceiver->RecoverHealthValue(2.0f * taken);
    } else if (battleUIController && battleUIComponent) {
        battleUIController->ChangeEnemyGauge(enemy->unitData.viewName, hp, fullHp, enemy);
    }
    if (MainBattleManager* battle = MainBattleManager::Instance()) {
        battle->ShowComboNum();
        battle->totalDmg += effectiveDmg;
    }
}

// The normal skill's flag is tested first, so the expert skill's kill is considered only when that
// flag is off. Bind and the one-shot kill spare bosses; energy steal and poison do not.
void UserHitSourceColliderScript::SkillSideEffect() {
    UserAction* hero = Hero();
    const HeroStats* stats = HeroStats::Instance();
    AIAction* enemy = enemyAction;
    if (!hero || !stats || !enemy) return;
    if (hero->isSkillSideEffect) {
        const std::string& normal = stats->equipSkillNormal;
        if (normal == "energySteal") {
            EnergyStealEffect();
        } else if (normal == "bind") {
            if (enemy->unitData.type != "boss" && enemyReceiver) enemyReceiver->SetBind();
        } else if (normal == "poison") {
            if (enemyReceiver) enemyReceiver->SetPoison();
        }
    } else if (hero->isExSkillSideEffect && stats->equipSkillEx == "oneShotOneKill" && enemy->unitData.type != "boss" &&
               totalHitEnemy < oneShotOneKillAffi[LevelIndex(stats->equipSkillExLevel)]) {
        // Counts the kills against the table entry for the skill's level. Once the count reaches
        // that entry, further enemies take just the ordinary damage.
        totalHitEnemy += 1;
        // Both copies must drop to 0: the unit's health makes OnTriggerEnter refuse later touches,
        // while hp sends HitProcess down the felled branch.
        enemy->unitData.health = 0.0f;
        hp = 0.0f;
        FinishEnemy();
    }
}

void UserHitSourceColliderScript::EnergyStealEffect() {
    UserAction* hero = Hero();
    const HeroStats* stats = HeroStats::Instance();
    if (!hero || !stats) return;
    UnitData& unit = hero->unitData;
    const float heal = static_cast<float>(energyStealAffi[LevelIndex(stats->equipSkillNormalLevel)]);
    // Heals a flat amount per enemy struck, up to full health: 90 of 100 plus 20 ends at 100. The
    // inner max keeps the upper bound from falling below 0, as clamp needs ordered bounds.
    unit.health = std::clamp(unit.health + heal, 0.0f, std::max(0.0f, unit.health100));
    if (battleUIController && battleUIComponent) battleUIController->ChangeUserGauge(unit.health, unit.health100);
    // The flag lets one effect stand for several enemies struck while it stays set; the healing
    // itself is not limited by it.
    if (!hero->nowShowEffect) {
        if (EffectManager* effects = EffectManager::Instance())
            effects->ShowEffect("heal", false, hero->effectGroup.Get(), glm::vec3(0.0f), kHealEffectSeconds);
        hero->nowShowEffect = true;
    }
}

void UserHitSourceColliderScript::FinishEnemy() {
    AIAction* enemy = enemyAction;
    if (enemy && enemy->enemyRigController) enemy->enemyRigController->FinishAnimation();
    if (!receiverIsBuilding) StartRoutine(ThrowBack(receiver));
}

engine::Routine UserHitSourceColliderScript::ThrowBack(engine::Ref<GameObject> thrown) {
    co_await engine::Wait(kThrowBackDelay);
    // The enemy felled is thrown, whatever this hit source has touched since.
    GameObject* t = thrown.Get();
    // Looked up after the wait, as either object may be gone by then. The throw therefore starts
    // from where both stand at that moment.
    GameObject* a = attacker.Get();
    if (!t || !a) co_return;
    MoveAfterHit(t, a->transform.Position(), t->transform.Position(), kThrowBackDistance, kThrowBackSeconds,
                 engine::Ease::OutQuad);
}

// Rolls anew on each call, so a "tankerRush" resists only some blows. Call it once per blow and
// keep the answer.
bool UserHitSourceColliderScript::IsTanker() const {
    const AIAction* enemy = enemyAction;
    return enemy && enemy->unitData.name == "tankerRush" && engine::Random::Game().Range(0, 10) > 4;
}

// Used only for blows that stagger: it breaks off the enemy's running engage routine, drops the
// handle and marks the unit as being hit.
void UserHitSourceColliderScript::StopEnemyEngageRoutine() {
    AIAction* enemy = enemyAction;
    if (!enemy) return;
    if (enemy->engageRoutine.Running()) enemy->engageRoutine.Stop();
    enemy->isHitting = true;
    enemy->engageRoutine = engine::RoutineHandle();
    if (enemyReceiver) enemyReceiver->ResetHittingTime();
}

// Picks push distance, push time and extra delay from the blow and the enemy's kind, then applies
// them together. A finishing blow moves a boss 2 units in 0.6 s with a delay of 0.5 + 0.6 = 1.1 s;
// other units wait 2.1 s. Ordinary blows push bosses and clones 0.2 without a stagger.
void UserHitSourceColliderScript::KnockBackEnemy(GameObject* attackerObj, GameObject* receiverObj) {
    if (!receiverObj) return;
    enemyAction = receiverObj->GetComponent<AIAction>();
    enemyReceiver = dynamic_cast<EnemyHitReceiver*>(enemyAction);
    AIAction* enemy = enemyAction;
    if (!enemy) return;
    if (enemyReceiver) enemyReceiver->DisableHitbox();
    const AIAction* hero = attackerObj ? attackerObj->GetComponent<AIAction>() : nullptr;
    const bool finishing = hero && hero->isFinishAttack;
    const std::string& key = enemy->unitData.name;
    const std::string& type = enemy->unitData.type;
    float distance = 0.0f, time = 0.0f, extra = 0.0f;
    bool killTweens = false, stagger = false;
    if (finishing) {
        if (!Absorbs(key)) {
            distance = 2.0f, time = 0.6f, extra = type == "boss" ? 0.5f : 1.5f;
            killTweens = stagger = true;
        }
    } else if (type == "boss" || type == "clone") {
        distance = 0.2f, time = 0.1f, extra = 0.5f;
        killTweens = true;
    } else {
        // The passive is asked only after the resistance roll succeeds, and it cancels that
        // resistance.
        const bool resists = IsTanker() && !PassiveSkillManager::ActivePowerSuitPassive();
        killTweens = true;
        if (!resists && !Absorbs(key)) {
            distance = 0.2f, time = 0.1f, extra = 1.0f;
            stagger = true;
        } else {
            distance = 0.1f, time = 0.1f, extra = 0.5f;
        }
    }
    // Must precede MoveAfterHit, so that an older movement does not compete with the new push and
    // the new push is not killed with it.
    if (killTweens) engine::TweenSystem::Kill(receiverObj);
    if (stagger) {
        StopEnemyEngageRoutine();
        if (enemy->enemyRigController) enemy->enemyRigController->HitAnimation();
    }
    if (enemyReceiver) enemyReceiver->SetNeedHittingDelay(extra + time);
    if (distance > 0.0f && attackerObj)
        MoveAfterHit(receiverObj, attackerObj->transform.Position(), receiverObj->transform.Position(), distance, time,
                     engine::Ease::OutCubic);
}

// The camera reacts to hits on units and buildings alike. SP comes only from the hero's plain
// blows: projectiles, skills and a running expert buff give none.
void UserHitSourceColliderScript::SideEffectEnemyAttack(bool isCritical) {
    if (MainBattleManager* battle = MainBattleManager::Instance())
        battle->ExternalItenticalRoutineStarter(CameraAction(isCritical));
    UserAction* hero = Hero();
    if (!hero || hero->specialSkill || hero->totalchargingTime > kMaxSpGauge || isBullet || hero->isSkillAttack) return;
    // A gauge exactly at the maximum passes the test above, and min holds it there.
    hero->totalchargingTime =
        std::min(kMaxSpGauge, hero->totalchargingTime + kSpPerHit * PassiveSkillManager::ActiveMagicalFrillPassive());
    // The level is derived from the gauge, so it has to be refreshed after the gain.
    hero->SetChargingTimeToChargingLevel();
}
